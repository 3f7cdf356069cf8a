#include "result_blocks.h"

#include <algorithm>

namespace z4compare {

std::map<int, Block> ReadBlocks(const std::string& text) {
  std::map<int, Block> blocks;
  Block* current = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("inquiry ", 0) == 0) {
      std::size_t digits = 8;
      while (digits < line.size() && digits < 17 && line[digits] >= '0' && line[digits] <= '9') ++digits;
      if (digits == 8) continue;
      Block& block = blocks[std::stoi(line.substr(8, digits - 8))];
      if (digits == line.size()) {
        current = &block;
      } else if (line[digits] == ':') {
        block["failure"] = "failed";
      }
      continue;
    }
    if (current == nullptr || line.rfind("  ", 0) != 0) continue;
    const std::size_t nameEnd = line.find(' ', 2);
    const std::string name = line.substr(2, nameEnd == std::string::npos ? std::string::npos : nameEnd - 2);
    (*current)[name] = nameEnd == std::string::npos ? std::string() : line.substr(nameEnd + 1);
  }
  return blocks;
}

std::string ComparedForm(const std::string& name, const std::string& value) {
  if (name == "footnotes") {
    std::string letters;
    for (char c : value) {
      if (c != '#' && c != ' ' && c != '\0' && c != '-') letters += c;
    }
    std::sort(letters.begin(), letters.end());
    return letters;
  }
  std::string form, word;
  auto endWord = [&] {
    if (!word.empty() && word != "-") form += (form.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : value) {
    if (c == ' ' || c == '\0') {
      endWord();
    } else {
      word += c;
    }
  }
  endWord();
  return form;
}

std::string ClassOf(const Block& block) {
  const auto it = block.find("retcc");
  if (it == block.end()) return "none";
  const std::size_t open = it->second.find('('), close = it->second.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return it->second;
  return it->second.substr(open + 1, close - open - 1);
}

}  // namespace z4compare
