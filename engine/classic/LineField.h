#pragma once
// A single-line field: a text that is set, read and cleared unchanged.

#include <string>
#include <string_view>

namespace vellicor {

class LineField {
 public:
  LineField() = default;
  explicit LineField(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { text_.assign(text); }
  void Clear() { text_.clear(); }

  // The text, emptied, to be written in place: a field rewritten for every
  // line keeps its memory instead of taking a new string each time.
  std::string& Rewrite() {
    text_.clear();
    return text_;
  }

  // Characters 5 to 10 (counted from 1), as many as exist.
  std::string_view Chars5To10() const {
    const std::string_view t = text_;
    return t.size() <= 4 ? std::string_view{} : t.substr(4, 6);
  }

 private:
  std::string text_;
};

}  // namespace vellicor
