#pragma once
// A namespace-aware element tree of a whole answer, read with expat. No
// document type declaration is accepted; depth and size are limited.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plenzor::ws {

struct XmlElement {
  std::string ns;
  std::string name;
  bool nil = false;   // xsi:nil="true"
  std::string text;   // the character data directly inside
  std::vector<XmlElement> children;

  // The first child so named, or nullptr.
  const XmlElement* Child(std::string_view childNs, std::string_view childName) const;
};

// An answer that is no well-formed XML or breaks a limit.
class MalformedAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

XmlElement ParseXml(std::string_view document, std::size_t maxDepth);

}  // namespace plenzor::ws
