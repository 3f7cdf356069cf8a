#pragma once
// Address lines cut from a fuzz input: the bytes up to each '\n', at most
// the given number of lines (the rest of the input after the last of them
// is left out). For fuzz targets that hand lines to the input scanner.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwicktest {

inline std::vector<std::string> InputLinesOfBytes(const std::uint8_t* text, std::size_t size, std::size_t maxLines) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n') {
      if (lines.size() == maxLines) break;
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(text[i]));
    }
  }
  return lines;
}

}  // namespace tarnwicktest
