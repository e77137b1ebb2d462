#pragma once
// A small, strict XML reader for the tests: enough of XML 1.0 to decide
// whether a document the picture writes is well-formed (one root, nested
// tags that match, quoted attributes without duplicates, only the five
// predefined entities and character references, UTF-8 text, no characters
// XML forbids), and to hand back its elements for the checks that follow.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace picturetest {

struct XmlElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;  // values with entities replaced
  std::string Text;                               // the direct text, entities replaced
  std::vector<std::unique_ptr<XmlElement>> Children;

  std::string Attribute(const std::string& name) const {
    const auto found = Attributes.find(name);
    return found == Attributes.end() ? std::string() : found->second;
  }
  // Every element below this one (itself included) with that name, in
  // document order.
  std::vector<const XmlElement*> All(std::string_view name) const;
};

// The root element; throws std::runtime_error naming the first fault and
// its byte offset when the document is not well-formed.
std::unique_ptr<XmlElement> ParseXml(std::string_view document);

}  // namespace picturetest
