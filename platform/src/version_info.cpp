/*
 * Reads a version record from a named section of an ELF file and serves it through calls in the
 * style of the Windows version API. FileRecord finds the file, RecordSection pulls out the
 * section's bytes and ParseRecord turns its lines into a VersionRecord, which Serialize lays out
 * as one flat block. A caller asks GetFileVersionInfoSize for the size, lets GetFileVersionInfo
 * fill a buffer and passes that to VerQueryValue. The answers point into the buffer itself, so
 * they last only as long as it does. Nothing is cached: the first two calls each read and parse
 * the file again.
 */
#include "platform/version_info.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/byteorder.h"
#include "platform/errors.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr const char* kSectionName = ".ostrel_version";
constexpr std::uint64_t kLargestRecord = 64 * 1024;
constexpr std::uint32_t kBlockMagic = 0x4256534F;  // "OSVB"

struct VersionRecord {
  // ParseRecordLine overwrites only the file version, the product version and the flags; the other
  // fields reach the block with these values.
  VS_FIXEDFILEINFO fixed{VS_FFI_SIGNATURE, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x00040004, 1, 0, 0, 0};
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
  std::vector<std::pair<std::string, std::string>> strings;  // "llllcccc\name", text
};

// Starts the block; the fixed info, four bytes for each translation and the name and text pairs
// follow in that order. The size counts the whole block, this header included.
struct BlockHeader {
  std::uint32_t magic;
  std::uint32_t size;
  std::uint32_t translationCount;
  std::uint32_t stringCount;
};

// --- The section in the file ------------------------------------------------

std::optional<std::string> ReadFileRange(std::ifstream& in, std::uint64_t offset, std::uint64_t size,
                                         std::uint64_t fileSize) {
  // Compares by subtraction, since offset + size could wrap. In a file of 100 bytes, offset 90
  // with size 20 fails as 20 > 10.
  if (offset > fileSize || size > fileSize - offset) return std::nullopt;
  std::string bytes(size, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

template <typename T>
T SectionField(const std::string& bytes, std::size_t at) {
  // Copied because the field may not be aligned for T. The caller must have checked that at +
  // sizeof(T) lies within the bytes.
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

// The bytes of the record's section of a 64-bit little-endian ELF file.
std::optional<std::string> RecordSection(const std::string& path) {
  // Opened at its end so that tellg gives the file's size, the limit for each range read below.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  const auto header = ReadFileRange(in, 0, 64, fileSize);
  // Index 4 holds the ELF class, 2 for 64-bit, and index 5 the byte order, 1 for little-endian.
  // The magic is split in two literals because the E would otherwise be read as a further hex
  // digit of \x7f.
  if (!header ||
      header->compare(0, 4,
                      "\x7f"
                      "ELF") != 0 ||
      (*header)[4] != 2 || (*header)[5] != 1) {
    return std::nullopt;
  }
  // The ELF header's e_shoff, e_shentsize, e_shnum and e_shstrndx.
  const auto tableOffset = SectionField<std::uint64_t>(*header, 0x28);
  const auto entrySize = SectionField<std::uint16_t>(*header, 0x3A);
  const auto count = SectionField<std::uint16_t>(*header, 0x3C);
  const auto namesIndex = SectionField<std::uint16_t>(*header, 0x3E);
  // With at least 64 bytes to an entry, the field reads below, which end at byte 40, stay inside
  // the table. The index test also refuses a count of 0.
  if (entrySize < 64 || namesIndex >= count) return std::nullopt;
  const auto table = ReadFileRange(in, tableOffset, std::uint64_t{entrySize} * count, fileSize);
  if (!table) return std::nullopt;
  const std::size_t namesAt = std::size_t{entrySize} * namesIndex;
  const auto names = ReadFileRange(in, SectionField<std::uint64_t>(*table, namesAt + 24),
                                   SectionField<std::uint64_t>(*table, namesAt + 32), fileSize);
  if (!names) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = std::size_t{entrySize} * i;
    const auto nameOffset = SectionField<std::uint32_t>(*table, at);
    // The string's own closing zero stops strcmp even where the last name in the table has none.
    if (nameOffset >= names->size() || std::strcmp(names->c_str() + nameOffset, kSectionName) != 0) continue;
    const auto size = SectionField<std::uint64_t>(*table, at + 32);
    // Checked before ReadFileRange allocates a string of that size.
    if (size > kLargestRecord) return std::nullopt;
    return ReadFileRange(in, SectionField<std::uint64_t>(*table, at + 24), size, fileSize);
  }
  return std::nullopt;
}

// --- The record's text --------------------------------------------------------

std::optional<std::uint32_t> HexNumber(std::string_view text, std::size_t digits) {
  std::uint32_t value = 0;
  if (text.size() != digits) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "a.b.c.d" as the two words of a fixed version.
bool ParseVersionNumbers(std::string_view text, std::uint32_t* ms, std::uint32_t* ls) {
  std::uint32_t parts[4];
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    if (error != std::errc() || parts[i] > 0xFFFF) return false;
    at = next;
    if (i < 3) {
      if (at == end || *at != '.') return false;
      ++at;
    }
  }
  if (at != end) return false;
  *ms = parts[0] << 16 | parts[1];
  *ls = parts[2] << 16 | parts[3];
  return true;
}

// A line is a word, one blank and the rest. A word that is no keyword must be eight hex digits,
// language then code page, followed by name=text: "040904b0 Comments=x" is stored under
// 040904B0\Comments. One false return makes ParseRecord refuse the whole record.
bool ParseRecordLine(std::string_view line, VersionRecord* record) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view word = line.substr(0, blank);
  const std::string_view rest = line.substr(blank + 1);
  if (word == "FileVersion")
    return ParseVersionNumbers(rest, &record->fixed.dwFileVersionMS, &record->fixed.dwFileVersionLS);
  if (word == "ProductVersion") {
    return ParseVersionNumbers(rest, &record->fixed.dwProductVersionMS, &record->fixed.dwProductVersionLS);
  }
  if (word == "FileFlags") {
    // Read as decimal: "0x1" stops after the 0 and is refused.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), record->fixed.dwFileFlags);
    return error == std::errc() && end == rest.data() + rest.size();
  }
  if (word == "Translation") {
    const auto language = HexNumber(rest.substr(0, 4), 4);
    // Only the form "0409 04b0" passes. The length test comes first and keeps index 4 and
    // substr(5) in range.
    const auto codePage = rest.size() == 9 && rest[4] == ' ' ? HexNumber(rest.substr(5), 4) : std::nullopt;
    if (!language || !codePage) return false;
    record->translations.emplace_back(static_cast<std::uint16_t>(*language), static_cast<std::uint16_t>(*codePage));
    return true;
  }
  // The first '=' splits, so the text may hold more of them. An empty name is refused, an empty
  // text kept.
  const std::size_t equals = rest.find('=');
  if (!HexNumber(word, 8) || equals == std::string_view::npos || equals == 0) return false;
  record->strings.emplace_back(ToUpperAscii(word) + "\\" + std::string(rest.substr(0, equals)),
                               std::string(rest.substr(equals + 1)));
  return true;
}

std::optional<VersionRecord> ParseRecord(const std::string& section) {
  // Padding after the first zero byte is cut off; with no zero byte, find gives npos and the whole
  // section is taken.
  const std::string text = section.substr(0, section.find('\0'));
  VersionRecord record;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (!line.empty() && !ParseRecordLine(line, &record)) return std::nullopt;
    start = end + 1;
  }
  return record;
}

// An empty name means the running program. A missing file and one without a usable record leave
// different last errors, which the public calls pass on by returning 0.
std::optional<VersionRecord> FileRecord(const std::string& file) {
  const std::string path = file.empty() ? ExecutablePath() : ResolvePath(file);
  if (!PathExists(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::optional<VersionRecord> record;
  if (const auto section = RecordSection(path)) record = ParseRecord(*section);
  if (!record) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return record;
}

// --- The block ------------------------------------------------------------------

void AppendBytes(std::string* block, const void* data, std::size_t size) {
  block->append(static_cast<const char*>(data), size);
}

// Writes the length without the closing zero, the bytes, the zero, then zeros up to a multiple of
// four. "abc" takes 4 + 3 + 1 = 8 bytes; "abcd" takes 9 and is padded to 12.
void AppendBlockText(std::string* block, const std::string& text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  AppendBytes(block, &length, sizeof(length));
  block->append(text);
  block->push_back('\0');
  block->resize((block->size() + 3) & ~std::size_t{3}, '\0');
}

std::string Serialize(const VersionRecord& record) {
  std::string block;
  const BlockHeader header{kBlockMagic, 0, static_cast<std::uint32_t>(record.translations.size()),
                           static_cast<std::uint32_t>(record.strings.size())};
  AppendBytes(&block, &header, sizeof(header));
  AppendBytes(&block, &record.fixed, sizeof(record.fixed));
  for (const auto& [language, codePage] : record.translations) {
    AppendBytes(&block, &language, 2);
    AppendBytes(&block, &codePage, 2);
  }
  for (const auto& [name, text] : record.strings) {
    AppendBlockText(&block, name);
    AppendBlockText(&block, text);
  }
  // Known only once the last text is in, so it is written over the 0 left in the header.
  const auto size = static_cast<std::uint32_t>(block.size());
  std::memcpy(block.data() + offsetof(BlockHeader, size), &size, sizeof(size));
  return block;
}

// A text of the block at an offset: its bytes and the offset after it.
std::optional<std::pair<std::size_t, std::size_t>> BlockTextAt(const char* block, std::size_t size, std::size_t at) {
  if (at + 4 > size) return std::nullopt;
  std::uint32_t length = 0;
  std::memcpy(&length, block + at, 4);
  // Equal is refused too, since the closing zero needs a byte of its own. The test above keeps
  // this subtraction from wrapping.
  if (length >= size - at - 4) return std::nullopt;
  const std::size_t next = (at + 4 + length + 1 + 3) & ~std::size_t{3};
  return std::make_pair(at + 4, next);
}

BOOL FoundValue(void* data, std::uint32_t length, void** buffer, UINT* length_out) {
  *buffer = data;
  *length_out = length;
  return 1;
}

}  // namespace

std::uint32_t GetFileVersionInfoSize(const std::string& file, std::uint32_t* handle) {
  if (handle != nullptr) *handle = 0;
  const auto record = FileRecord(file);
  if (!record) return 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<std::uint32_t>(Serialize(*record).size());
}

// The block is built anew, so a file changed since GetFileVersionInfoSize may need more room than
// was asked for. Nothing is written unless all of it fits.
BOOL GetFileVersionInfo(const std::string& file, std::uint32_t, std::uint32_t size, void* block) {
  if (block == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto record = FileRecord(file);
  if (!record) return 0;
  const std::string bytes = Serialize(*record);
  if (size < bytes.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(block, bytes.data(), bytes.size());
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// The block must come from GetFileVersionInfo: its size is not passed in, and the header is read
// before the magic can refuse it. A return of 0 leaves the last error as it was.
BOOL VerQueryValue(const void* block, const std::string& subBlock, void** buffer, UINT* length) {
  if (block == nullptr || buffer == nullptr || length == nullptr) return 0;
  BlockHeader header;
  std::memcpy(&header, block, sizeof(header));
  if (header.magic != kBlockMagic) return 0;
  const auto* bytes = static_cast<const char*>(block);
  auto* writable = const_cast<char*>(bytes);
  std::size_t at = sizeof(header);
  if (subBlock == "\\") return FoundValue(writable + at, sizeof(VS_FIXEDFILEINFO), buffer, length);
  at += sizeof(VS_FIXEDFILEINFO);
  if (EqualsNoCaseAscii(subBlock, "\\VarFileInfo\\Translation")) {
    if (header.translationCount == 0) return 0;
    return FoundValue(writable + at, header.translationCount * 4, buffer, length);
  }
  const std::string prefix = "\\StringFileInfo\\";
  if (subBlock.size() <= prefix.size() || !EqualsNoCaseAscii(subBlock.substr(0, prefix.size()), prefix)) return 0;
  const std::string wanted = subBlock.substr(prefix.size());
  at += std::size_t{header.translationCount} * 4;
  for (std::uint32_t i = 0; i < header.stringCount; ++i) {
    const auto name = BlockTextAt(bytes, header.size, at);
    if (!name) return 0;
    const auto text = BlockTextAt(bytes, header.size, name->second);
    if (!text) return 0;
    // Key and name are compared as one, such as 040904B0\Comments, without regard to ASCII case.
    // Of two equal names the first wins.
    if (EqualsNoCaseAscii(std::string_view(bytes + name->first), wanted)) {
      // The length counts the closing zero: "1.0" gives 4.
      return FoundValue(writable + text->first, static_cast<std::uint32_t>(std::strlen(bytes + text->first) + 1),
                        buffer, length);
    }
    at = text->second;
  }
  return 0;
}

}  // namespace platform
