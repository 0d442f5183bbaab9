#pragma once
// Finding a base in the working index by a text in its long name or its file name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// The hit of one search, chosen as the index goes by once in file order, so that no entry is
// kept but the few that may still be the hit. The search starts after the entry `From` names,
// in the options' direction, and wraps once, so that that entry itself is the last one tried;
// without it, at the first entry (the last going up). `Found` is what the caller keeps of a
// matching entry.
template <typename Found>
class HitChooser {
 public:
  struct Hit {
    std::size_t entry;  // position in the index
    bool wrapped;       // the search went past the end (or the start, going up) to find it
    Found found;
  };

  explicit HitChooser(bool up) : up_(up) {}
  // Entry `i` is the one the search starts from; called before Match of the same entry.
  void From(std::size_t i) {
    from_ = i;
    lastBefore_ = last_;
  }
  // Entry `i`, later in the index than every entry passed before, matches.
  void Match(std::size_t i, const Found& found) {
    if (!first_) first_ = Hit{i, false, found};
    last_ = Hit{i, false, found};
    if (from_ && i > *from_ && !firstAfter_) firstAfter_ = Hit{i, false, found};
  }
  // Once every entry has been passed.
  std::optional<Hit> Result() const {
    const std::optional<Hit>& straight = up_ ? lastBefore_ : firstAfter_;
    const std::optional<Hit>& around = up_ ? last_ : first_;
    if (!from_ || straight) return from_ ? straight : around;
    if (!around) return std::nullopt;
    Hit hit = *around;
    hit.wrapped = true;
    return hit;
  }

 private:
  bool up_;
  std::optional<std::size_t> from_;
  std::optional<Hit> first_, last_, firstAfter_, lastBefore_;
};

}  // namespace brix::mainwindow
