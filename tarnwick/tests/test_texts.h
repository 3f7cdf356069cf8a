#pragma once
// Texts the tests share: a support-library string as a standard one, a text
// cut into its lines, and the library's registry key of the profile.

#include <string>
#include <vector>

#include "support/dx_string.h"

namespace tarnwicktest {

// The registry key the option profile reads, below HKEY_LOCAL_MACHINE.
constexpr const char* kLookupPath = "SOFTWARE\\Dunmere\\Lookup";

inline std::string Text(const dx::String& s) { return std::string(s.Data(), s.Length()); }

// The lines of a text without their line feeds; a last line without one
// counts too (an empty one for a text ending in a line feed).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace tarnwicktest
