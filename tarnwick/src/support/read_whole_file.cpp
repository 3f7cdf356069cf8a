/*
 * Reads a regular file in binary pieces, joins them, and only then turns CR LF into LF.
 * ReadWholeFile builds on ReadTextFile and copies the result into a block the caller owns.
 */
#include "support/read_whole_file.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/regular_file.h"

namespace {

constexpr std::size_t kReadPiece = 65536;

// Drops each CR that an LF follows.
void DropCarriageReturns(std::string& text) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the CR next to the LF goes: "a\r\r\n" becomes "a\r\n", and a CR at the very end stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
  struct stat status {};
  std::FILE* file = OpenRegularFile(path, status);
  if (file == nullptr) return std::nullopt;
  std::string text;
  std::vector<char> piece(kReadPiece);
  std::size_t got = 0;
  while ((got = std::fread(piece.data(), 1, piece.size(), file)) > 0) text.append(piece.data(), got);
  std::fclose(file);
  // Done on the joined text, since a CR and its LF may fall into different pieces.
  DropCarriageReturns(text);
  return text;
}

std::unique_ptr<char[]> ReadWholeFile(const std::string& path) {
  const std::optional<std::string> text = ReadTextFile(path);
  // An empty file gives null here, while ReadTextFile gives an empty text.
  if (!text || text->empty()) return nullptr;
  auto block = std::make_unique<char[]>(text->size() + 1);
  std::memcpy(block.get(), text->data(), text->size());
  block[text->size()] = '\0';
  return block;
}
