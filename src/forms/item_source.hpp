#pragma once
// Items a list shows without holding them: the list asks for the count and for the texts of
// the rows it draws, searches or hands out, so that a list of a hundred thousand items costs
// it nothing beside what already keeps them.

#include <string_view>

namespace brix::forms {

class ItemSource {
 public:
  virtual ~ItemSource() = default;
  virtual int Count() const = 0;
  // `index` lies in 0..Count()-1. The text need hold only until the source is next asked.
  virtual std::string_view At(int index) const = 0;
};

}  // namespace brix::forms
