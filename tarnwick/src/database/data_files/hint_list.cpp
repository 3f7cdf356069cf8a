#include "database/data_files/hint_list.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "support/read_whole_file.h"

namespace {

constexpr std::size_t kLineBuffer = 500;
constexpr std::size_t kHintWidth = 8;

// The record of one piece of a line: its text up to a NUL or its line end.
std::string HintRecord(std::string_view piece) {
  piece = piece.substr(0, piece.find('\0'));
  if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
  std::string record(piece.substr(0, kHintWidth));
  record.resize(kHintWidth, ' ');
  record += '\n';
  return record;
}

}  // namespace

bool ConvertHintList(const std::string& sourcePath, const std::string& destinationPath) {
  const std::optional<std::string> text = ReadTextFile(sourcePath);
  if (!text) return false;
  std::FILE* destination = std::fopen(platform::ResolvePath(destinationPath).c_str(), "wb");
  if (destination == nullptr) return false;
  bool written = true;
  std::size_t at = 0;
  while (at < text->size()) {
    // A piece ends after its line end or when the line buffer is full.
    const std::size_t lineEnd = text->find('\n', at);
    std::size_t length = lineEnd == std::string::npos ? text->size() - at : lineEnd + 1 - at;
    if (length > kLineBuffer - 1) length = kLineBuffer - 1;
    const std::string record = HintRecord(std::string_view(*text).substr(at, length));
    written = std::fwrite(record.data(), 1, record.size(), destination) == record.size() && written;
    at += length;
  }
  return std::fclose(destination) == 0 && written;
}
