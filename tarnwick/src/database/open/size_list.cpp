/*
 * Finds, compares and rewrites expected file sizes in a text list kept on disk. A lookup settles
 * which file holds the list, reads its text, finds the line by its first token and parses the
 * number after it; the text is read again for each lookup, so an update shows in the next one. An
 * update voids the old line in place and adds a new one. The settled choice is one atomic shared
 * by all callers and not tied to a folder, so ForgetSizeListSource has to run before another
 * directory is used.
 */
#include "database/open/size_list.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "database/open/directory_path.h"
#include "support/regular_file.h"

namespace {

std::atomic<SizeListSource> source{SizeListSource::kUnsettled};

constexpr std::string_view kOutBinName = "\\out\\out.bin";
constexpr std::string_view kCodirListName = "\\codir.csm";

// The bytes of a regular file from an offset to its end, or the last bytes
// when the offset is negative; nothing when the file cannot be read.
std::optional<std::string> ReadFileTail(const std::string& path, long long fromEnd) {
  struct stat status {};
  std::FILE* file = OpenRegularFile(path, status);
  if (file == nullptr) return std::nullopt;
  const long long size = status.st_size;
  // A negative count, or one beyond the file's size, takes the whole file. With 50,000, a file of
  // 120,000 bytes is read from offset 70,000 and one of 300 bytes from 0. A count of 0 gives an
  // empty text, which still shows that the file opens.
  const long long start = fromEnd < 0 || fromEnd > size ? 0 : size - fromEnd;
  std::string bytes(static_cast<std::size_t>(size - start), '\0');
  const bool read = std::fseek(file, static_cast<long>(start), SEEK_SET) == 0 &&
                    std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!read) return std::nullopt;
  return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view FirstToken(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  // The carriage return counts as an end because lines are split at the newline alone; a blank
  // line gives an empty token.
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '\r' && line[end] != '\n' && line[end] != '\0') ++end;
  return line.substr(start, end - start);
}

// The start of the first line of the text whose first token is the name.
std::optional<std::size_t> FindListedLine(std::string_view text, std::string_view name) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The match is exact and respects case, so a line voided to "_ut.chr" no longer answers for
    // "out.chr".
    if (FirstToken(text.substr(start, end - start)) == name) return start;
    start = end + 1;
  }
  return std::nullopt;
}

// The size given by the line at the position: the token after the name.
std::optional<long long> ListedSize(std::string_view text, std::size_t line, std::string_view name) {
  // The position must come from FindListedLine with the same name: then the search succeeds at the
  // line's first token.
  std::size_t at = text.find(name, line) + name.size();
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
  long long value = 0;
  // The bound stops the loop once the value reaches 2 to the 40th, so a long run of digits cannot
  // overflow the 64-bit value.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < (1LL << 40); ++at) {
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The list's text as the reader sees it.
std::optional<std::string> ReadListText(const std::string& folder, SizeListSource from) {
  // A source other than the out.bin tail, the unsettled one included, reads codir.csm whole.
  if (from == SizeListSource::kOutBinTail) {
    return ReadFileTail(MakeDirectoryPath(folder, kOutBinName), static_cast<long long>(kSizeListTail));
  }
  return ReadFileTail(MakeDirectoryPath(folder, kCodirListName), -1);
}

bool WriteAt(std::FILE* file, long long offset, std::string_view bytes) {
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// An empty span counts as free, so the caller checks the length itself.
bool IsFreeRoom(std::string_view bytes) {
  for (char c : bytes) {
    if (c != '\0' && c != ' ' && c != '\r' && c != '\n') return false;
  }
  return true;
}

// Voids the name's old line and writes the new line into the list's file.
bool RewriteList(const std::string& listPath, SizeListSource from, std::string_view name, std::uint32_t size) {
  const long long window = from == SizeListSource::kOutBinTail ? static_cast<long long>(kSizeListTail) : -1;
  const std::optional<std::string> tail = ReadFileTail(listPath, window);
  if (!tail) return false;
  struct stat status {};
  if (::stat(listPath.c_str(), &status) != 0) return false;
  // Turns positions in the text into file offsets: 70,000 for an out.bin of 120,000 bytes, 0 for
  // codir.csm, which is read whole.
  const long long base = status.st_size - static_cast<long long>(tail->size());
  // Only the list's own text is searched and written: in out.bin, the tail
  // up to its closing mark.
  std::string_view text(*tail);
  std::string line = std::string(name) + " " + std::to_string(size) + "\r\n";
  long long newLineAt = status.st_size;
  if (from == SizeListSource::kOutBinTail) {
    // The mark is checked again on the bytes just read, before anything is written.
    if (text.size() < kSizeListMark.size() || text.substr(text.size() - kSizeListMark.size()) != kSizeListMark) {
      return false;
    }
    text.remove_suffix(kSizeListMark.size());
    // The free room runs from the last newline to the mark. If that newline is at 1199 of the
    // 49,994 bytes left, the room starts at 1200 and holds 48,794 bytes.
    const std::size_t lastEnd = text.rfind('\n');
    const std::size_t freeAt = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    // The line has to fit in the room, so the mark is not overwritten; leftover text after the
    // last newline also refuses the update, with the file still unchanged.
    if (text.size() - freeAt < line.size() || !IsFreeRoom(text.substr(freeAt))) return false;
    newLineAt = base + static_cast<long long>(freeAt);
  } else if (!text.empty() && text.back() != '\n') {
    // Without this break the new entry would run on from an unfinished last line.
    line.insert(0, "\r\n");
  }
  // This mode edits in place without truncating, and binary keeps the offsets and line ends exact.
  std::FILE* file = std::fopen(listPath.c_str(), "r+b");
  if (file == nullptr) return false;
  bool written = true;
  if (const std::optional<std::size_t> old = FindListedLine(text, name)) {
    // One byte replaces one byte, so nothing moves and newLineAt stays right: "out.chr 100"
    // becomes "_ut.chr 100".
    written = WriteAt(file, base + static_cast<long long>(*old + text.substr(*old).find(name)), "_");
  }
  written = written && WriteAt(file, newLineAt, line);
  // The close comes first in the expression so that it runs even after a failed write; it also
  // flushes buffered bytes, so its result counts.
  written = std::fclose(file) == 0 && written;
  return written;
}

}  // namespace

SizeListSource SettleSizeListSource(const std::string& folder) {
  const SizeListSource settled = source.load();
  if (settled != SizeListSource::kUnsettled) return settled;
  // Six bytes are enough to decide; a shorter out.bin cannot equal the mark and selects codir.csm.
  const std::optional<std::string> end =
      ReadFileTail(MakeDirectoryPath(folder, kOutBinName), static_cast<long long>(kSizeListMark.size()));
  // The failure is not stored, so a later call tries again.
  if (!end) return SizeListSource::kUnsettled;
  const SizeListSource chosen = *end == kSizeListMark ? SizeListSource::kOutBinTail : SizeListSource::kCodirList;
  source.store(chosen);
  return chosen;
}

SizeListSource CurrentSizeListSource() { return source.load(); }

void ForgetSizeListSource() { source.store(SizeListSource::kUnsettled); }

std::string UnreadableSizeList(const std::string& folder) {
  const SizeListSource from = SettleSizeListSource(folder);
  if (from != SizeListSource::kUnsettled && ReadListText(folder, from)) return {};
  // A zero-byte read tests whether codir.csm opens at all: if it does, its content was what
  // failed; if not, out.bin is named.
  if (from == SizeListSource::kCodirList && ReadFileTail(MakeDirectoryPath(folder, kCodirListName), 0)) {
    return std::string(kCodirListName);
  }
  return std::string(kOutBinName);
}

namespace {

// The size the list gives the path's file; none when the list cannot be
// read or names no such file.
std::optional<long long> ExpectedSize(const std::string& folder, const std::string& path) {
  const std::string_view name = EntryNameOfPath(path);
  if (name.empty()) return std::nullopt;
  const SizeListSource from = SettleSizeListSource(folder);
  const std::optional<std::string> text = ReadListText(folder, from);
  if (!text) return std::nullopt;
  const std::optional<std::size_t> line = FindListedLine(*text, name);
  if (!line) return std::nullopt;
  std::optional<long long> expected = ListedSize(*text, *line, name);
  // out.bin is listed without its tail, so a listed 1,000,000 means 1,050,000 bytes on disk.
  if (expected && from == SizeListSource::kOutBinTail && EqualsIgnoringCase(name, "out.bin")) {
    *expected += static_cast<long long>(kSizeListTail);
  }
  return expected;
}

}  // namespace

bool VerifyListedSize(const std::string& folder, const std::string& path) {
  const std::optional<long long> expected = ExpectedSize(folder, path);
  return expected && *expected == static_cast<long long>(DirectoryFileSize(path));
}

bool ListedSizeDiffers(const std::string& folder, const std::string& path) {
  const std::optional<long long> expected = ExpectedSize(folder, path);
  // Not the negation of VerifyListedSize: both answer false when the list gives no size.
  return expected && *expected != static_cast<long long>(DirectoryFileSize(path));
}

bool UpdateSizeTableEntry(const std::string& folder, const std::string& path) {
  const std::string_view name = EntryNameOfPath(path);
  if (name.empty()) return false;
  const SizeListSource from = SettleSizeListSource(folder);
  const std::string listPath =
      MakeDirectoryPath(folder, from == SizeListSource::kOutBinTail ? kOutBinName : kCodirListName);
  const bool madeWritable = MakeFileWritable(listPath);
  const bool updated = RewriteList(listPath, from, name, DirectoryFileSize(path));
  // The read-only state is put back whether or not the rewrite worked, but not when
  // MakeFileWritable returned false.
  if (madeWritable) MakeFileReadOnly(listPath);
  return updated;
}
