#pragma once
// The whole registry stand-in below a root as lines
// "<key path>" for a key and "<key path>|<value name>=<type>:<data>" for a
// value (texts shown without their final NUL), in enumeration order.

#include <string>
#include <vector>

#include "platform/registry.h"

namespace plenzor_test {

inline void DumpKey(platform::registry::Key key, const std::string& path, std::vector<std::string>* lines) {
  namespace reg = platform::registry;
  lines->push_back(path);
  std::string name;
  std::uint32_t type = 0;
  std::string data;
  for (std::uint32_t i = 0; reg::EnumValue(key, i, &name, &type, &data) == 0; ++i) {
    if (type == reg::REG_SZ && !data.empty() && data.back() == '\0') data.pop_back();
    lines->push_back(path + "|" + name + "=" + std::to_string(type) + ":" + data);
  }
  std::vector<std::string> children;
  for (std::uint32_t i = 0; reg::EnumKey(key, i, &name) == 0; ++i) children.push_back(name);
  for (const std::string& child : children) {
    reg::Key sub = nullptr;
    if (reg::OpenKey(key, child, reg::KEY_READ, &sub) != 0) continue;
    DumpKey(sub, path + "\\" + child, lines);
    reg::CloseKey(sub);
  }
}

inline std::vector<std::string> DumpRegistry(platform::registry::Key root, const std::string& rootName) {
  std::vector<std::string> lines;
  DumpKey(root, rootName, &lines);
  return lines;
}

}  // namespace plenzor_test
