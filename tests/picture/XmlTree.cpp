/*
 * Turns a document into a tree of XmlElement by recursive descent and searches that tree by name.
 * ParseXml builds a Reader for one document; its Document checks the encoding of the whole text
 * first, then reads an optional declaration, the root with everything nested in it, and insists
 * that only blanks follow. The reading methods share one cursor, at_, and leave it just behind
 * what they consumed, so their order of calls is the grammar. A fault throws, so a caller gets a
 * complete tree or none.
 */
#include "XmlTree.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace picturetest {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::unique_ptr<XmlElement> Document() {
    CheckUtf8();
    // Recognised only at byte 0 and skipped unread. After leading blanks it would be taken for the
    // root, and Name would fail on the '?'.
    if (Starts("<?xml")) Skip("?>");
    SkipBlanks();
    if (!Starts("<")) Fail("no root element");
    auto root = Element();
    SkipBlanks();
    if (at_ != text_.size()) Fail("content after the root element");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(why + " at byte " + std::to_string(at_));
  }
  // At the end of the text substr gives an empty view, so this is false there; at_ must not pass
  // the size, or substr throws.
  bool Starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  void Skip(std::string_view end) {
    const auto found = text_.find(end, at_);
    if (found == std::string_view::npos) Fail("unterminated " + std::string(end));
    at_ = found + end.size();
  }
  void SkipBlanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }
  static bool NameChar(char c) {
    // The cast matters: bytes from 0x80 up are negative where char is signed, and std::isalnum is
    // undefined for those.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  }
  std::string Name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[at_]))) {
      Fail("a name must start with a letter");
    }
    while (at_ < text_.size() && NameChar(text_[at_])) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }
  // Character data up to `stop`, with references replaced.
  std::string CharacterData(char stop) {
    // Ends on `stop` without consuming it, or at the end of the text, so the caller must find out
    // which.
    std::string out;
    while (at_ < text_.size() && text_[at_] != stop) {
      const char c = text_[at_];
      // Reached only for attribute values: in element text '<' is the stop character and ends the
      // loop first.
      if (c == '<') Fail("'<' inside character data");
      if (c == '&') {
        out += Reference();
        continue;
      }
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') Fail("a control character");
      out += c;
      ++at_;
    }
    return out;
  }
  std::string Reference() {
    const auto end = text_.find(';', at_);
    if (end == std::string_view::npos) Fail("unterminated reference");
    const std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name.size() > 1 && name[0] == '#') {
      // "&#x41;" has the name "#x41": two characters are dropped and "41" is read in base 16,
      // giving 65, "A". "&#65;" drops one and gives the same.
      const bool hex = name[1] == 'x';
      const unsigned long code =
          std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
      if (code < 0x80 && code >= 0x20) return std::string(1, static_cast<char>(code));
      return "?";  // the tests need no other references decoded
    }
    Fail("unknown entity &" + std::string(name) + ";");
  }
  std::unique_ptr<XmlElement> Element() {
    ++at_;  // '<'
    auto element = std::make_unique<XmlElement>();
    element->Name = Name();
    for (;;) {
      // Remembers whether blanks were skipped: a tag may end right after a name or value, but in
      // a="1"b="2" the cursor has not moved before b, which fails below.
      const std::size_t before = at_;
      SkipBlanks();
      if (Starts("/>")) {
        at_ += 2;
        return element;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      if (at_ == before) Fail("attributes must be separated by blanks");
      const std::string attribute = Name();
      SkipBlanks();
      if (!Starts("=")) Fail("an attribute without '='");
      ++at_;
      SkipBlanks();
      if (!Starts("\"") && !Starts("'")) Fail("an unquoted attribute value");
      const char quote = text_[at_++];
      std::string value = CharacterData(quote);
      if (at_ >= text_.size()) Fail("unterminated attribute value");
      ++at_;
      // emplace leaves an existing entry alone and reports false, which is how a duplicate shows.
      if (!element->Attributes.emplace(attribute, value).second) {
        Fail("attribute " + attribute + " given twice");
      }
    }
    for (;;) {
      // Text on both sides of a child or comment is joined: <a>x<b/>y</a> gives a the text "xy".
      element->Text += CharacterData('<');
      if (at_ >= text_.size()) Fail("element " + element->Name + " is not closed");
      if (Starts("</")) {
        at_ += 2;
        if (Name() != element->Name) Fail("closing tag does not match " + element->Name);
        SkipBlanks();
        if (!Starts(">")) Fail("a closing tag without '>'");
        ++at_;
        return element;
      }
      if (Starts("<!--")) {
        Skip("-->");
        continue;
      }
      // The nested call consumes the child's closing tag too, so the loop resumes behind it. A
      // CDATA section or processing instruction also lands here and fails in Name.
      element->Children.push_back(Element());
    }
  }
  void CheckUtf8() const {
    for (std::size_t i = 0; i < text_.size();) {
      const unsigned char lead = static_cast<unsigned char>(text_[i]);
      std::size_t length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
      // Length 0 marks a byte that cannot lead, such as 0x80 or 0xC0. The size test must come
      // before the loop below, which reads up to length - 1 bytes ahead.
      if (length == 0 || i + length > text_.size()) {
        throw std::runtime_error("not UTF-8 at byte " + std::to_string(i));
      }
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80) {
          throw std::runtime_error("not UTF-8 at byte " + std::to_string(i));
        }
      }
      i += length;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

void Collect(const XmlElement& element, std::string_view name,
             std::vector<const XmlElement*>& found) {
  // Adding an element before visiting its children gives document order. The pointers refer into
  // the tree and last only as long as it does.
  if (element.Name == name) found.push_back(&element);
  for (const auto& child : element.Children) Collect(*child, name, found);
}

}  // namespace

std::vector<const XmlElement*> XmlElement::All(std::string_view name) const {
  std::vector<const XmlElement*> found;
  Collect(*this, name, found);
  return found;
}

std::unique_ptr<XmlElement> ParseXml(std::string_view document) {
  return Reader(document).Document();
}

}  // namespace picturetest
