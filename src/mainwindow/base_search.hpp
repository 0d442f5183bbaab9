#pragma once
// Finding a base in the working index by a text in its long name or its file name.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/index_entry.hpp"

namespace brix::mainwindow {

struct SearchOptions {
  std::string text;  // code page bytes
  bool matchCase = false;
  bool wholeWord = false;
  bool up = false;  // towards the start of the index
};

// Whether `field` holds the text: without Match case, letters compare without case (ASCII and
// the code page's accented pairs); Whole word: the text is not preceded or followed by a
// letter or digit. An empty text is in no field.
bool Matches(std::string_view field, const SearchOptions& options);

struct SearchHit {
  std::size_t entry;  // position in the index
  bool wrapped;       // the search went past the end (or the start, going up) to find it
};

// The next entry, from `from` on in the options' direction, whose long name or file name
// matches; `fileNames[i]` is the file name of entry i's base ("" when unknown). Without
// `from`, the search starts at the first entry (the last going up); with it, at the entry after
// it, and wraps once, so that `from` itself is the last one tried.
std::optional<SearchHit> FindBase(std::span<const records::IndexEntry> entries,
                                  std::span<const std::string> fileNames,
                                  std::optional<std::size_t> from, const SearchOptions& options);

}  // namespace brix::mainwindow
