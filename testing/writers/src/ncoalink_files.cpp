/*
 * Builds the bytes of the lookup files, binary ones through ByteWriter with the high byte first
 * and text ones as strings. Most functions only return the bytes; WriteReverse9File and
 * WriteSegmentSeries put them on disk. Reverse-nine records have one layout, WriteReverse9Record,
 * used both by the in-memory writer, which sorts for itself, and by the streaming writer, which
 * takes records in key order from a callback such as the one Reverse9SpreadGenerator makes.
 */
#include "testing/ncoalink_files.h"

#include <cstdio>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace testkit {

namespace {

constexpr std::uint64_t kNcoaU48Limit = 1ull << 48;
constexpr std::size_t kHeaderLineWidth = 80;
constexpr std::size_t kHeaderLabelWidth = 18;

// One header line: a label, the value from column 18, blanks to 80
// characters, a line feed.
void NcoaHeaderLine(ByteWriter& out, const std::string& label, const std::string& value) {
  out.Text(label, kHeaderLabelWidth).Text(value, kHeaderLineWidth - kHeaderLabelWidth).U8('\n');
}

}  // namespace

void NcoaU48BE(ByteWriter& out, std::uint64_t value) {
  // Bits above 48 are dropped by the casts, so the caller checks the range first. 0x123456789ABC
  // goes out as 0x1234 and then 0x56789ABC.
  out.U16BE(static_cast<std::uint16_t>(value >> 32)).U32BE(static_cast<std::uint32_t>(value));
}

void NcoaFixedText(ByteWriter& out, const std::string& text, std::size_t width) { out.Text(text, width, '\0'); }

std::string WriteNcoaLineFile(const NcoaLineFile& file) {
  std::string text;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    text += file.lines[i];
    if (i + 1 < file.lines.size() || file.finalLineFeed) text += file.crlf ? "\r\n" : "\n";
  }
  return text;
}

void WriteReverse9Record(ByteWriter& out, const Reverse9Record& record) {
  // Checked before the first byte goes out, so a refused record leaves the writer as it was. A
  // record is 4 + 8 + 8 + 6 = 26 bytes.
  if (record.third >= kNcoaU48Limit) throw std::invalid_argument("the third reverse-nine value has 48 bits");
  out.U32BE(record.key).U64BE(record.first).U64BE(record.second);
  NcoaU48BE(out, record.third);
}

std::vector<std::uint8_t> WriteReverse9Bytes(std::vector<Reverse9Record> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const Reverse9Record& a, const Reverse9Record& b) { return a.key < b.key; });
  ByteWriter out;
  for (const Reverse9Record& record : records) WriteReverse9Record(out, record);
  return out.Take();
}

// Streams the records so that a large file need not sit in memory whole. An old file is emptied
// first, and an exception midway leaves behind what was written so far.
std::uint64_t WriteReverse9File(const std::string& path, const std::function<bool(Reverse9Record&)>& next) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write " + path);
  constexpr std::size_t kChunkRecords = 4096;
  ByteWriter chunk;
  std::uint64_t count = 0;
  std::uint32_t lastKey = 0;
  Reverse9Record record;
  while (next(record)) {
    // Equal keys are allowed; only a step down is refused, as earlier chunks have already gone to
    // the file and cannot be sorted any more.
    if (count > 0 && record.key < lastKey) throw std::invalid_argument("reverse-nine records out of key order");
    lastKey = record.key;
    WriteReverse9Record(chunk, record);
    // A full chunk is 4096 * 26 = 106496 bytes. The loop counts on Take leaving the writer empty,
    // or records would be written twice.
    if (++count % kChunkRecords == 0) {
      const std::vector<std::uint8_t> bytes = chunk.Take();
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  const std::vector<std::uint8_t> rest = chunk.Take();
  file.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
  return count;
}

Reverse9Record Reverse9SpreadRecord(std::uint32_t key, std::uint32_t ordinal) {
  Reverse9Record record;
  record.key = key;
  // Ordinals below 16 keep this value unique across keys; key 1 with ordinal 16 would equal key 2
  // with ordinal 0, both 32.
  record.first = static_cast<std::uint64_t>(key) * 16 + ordinal;
  record.second = ~record.first;
  record.third = (static_cast<std::uint64_t>(key) * 7 + ordinal) % kNcoaU48Limit;
  return record;
}

std::function<bool(Reverse9Record&)> Reverse9SpreadGenerator(const Reverse9Spread& spread) {
  if (spread.perKey == 0) throw std::invalid_argument("a spread has at least one record per key");
  std::uint32_t written = 0;
  // The position is held by value, so a copy of the function counts on its own from where it was
  // copied.
  return [spread, written](Reverse9Record& record) mutable {
    if (written == spread.recordCount) return false;
    // With firstKey 100, keyStep 10 and perKey 3, a written count of 4 has 4 / 3 = 1 and 4 % 3 =
    // 1, so key 110 and ordinal 1.
    const std::uint32_t key = spread.firstKey + (written / spread.perKey) * spread.keyStep;
    record = Reverse9SpreadRecord(key, written % spread.perKey);
    ++written;
    return true;
  };
}

std::vector<std::uint8_t> WriteFlatTable(const FlatTableBits& table) {
  std::vector<std::uint8_t> bytes(table.size, table.fill);
  for (const auto& [offset, bit] : table.setBits) {
    if (offset >= table.size || bit < 0 || bit > 7) throw std::invalid_argument("a set bit outside the table");
    // Bit 0 is the highest of the byte, 0x80, and bit 7 the lowest. Bits are added to the fill, so
    // a fill of 0xFF hides them.
    bytes[offset] |= static_cast<std::uint8_t>(0x80u >> bit);
  }
  return bytes;
}

std::string WriteReturnCodeRow(const ReturnCodeRow& row) {
  // columns must be exactly 19 characters, the others may be shorter. The row is 2 + 19 + 31 + 50
  // + 196 = 298 characters and a line end byte.
  if (row.code.size() > 2 || row.columns.size() != 19 || row.shortText.size() > 50 || row.longText.size() > 196) {
    throw std::invalid_argument("a return code row does not fit its columns");
  }
  ByteWriter out;
  out.Text(row.code, 2).Text(row.columns, 19).Text("", 31).Text(row.shortText, 50).Text(row.longText, 196);
  out.U8(static_cast<std::uint8_t>(row.lineEnd));
  return out.str();
}

std::string WriteReturnCodeFile(const std::vector<ReturnCodeRow>& rows) {
  std::string text;
  for (const ReturnCodeRow& row : rows) text += WriteReturnCodeRow(row);
  return text;
}

std::string WriteRuleLine(const RewriteRule& rule) {
  // The limits keep each length to one digit and let from end before column 13, where to starts.
  if (rule.from.size() > 8 || rule.to.size() > 9) throw std::invalid_argument("a rule text does not fit its columns");
  std::string line;
  line += rule.atStart ? 'Y' : 'N';
  line += rule.inMiddle ? 'Y' : 'N';
  line += rule.atEnd ? 'Y' : 'N';
  line += static_cast<char>('0' + rule.from.size());
  line += static_cast<char>('0' + rule.to.size());
  line += rule.from;
  line.resize(13, ' ');
  line += rule.to;
  line.resize(std::max<std::size_t>(line.size(), 21), ' ');
  return line;
}

std::string WriteProductHeader(const ProductHeader& header) {
  ByteWriter out;
  std::string first = header.description;
  // Null bytes fill the description to 50, which puts the two header characters at value offsets
  // 50 and 51, columns 68 and 69 of the line.
  first.resize(50, '\0');
  first += header.firstHeaderCharacter;
  first += header.secondHeaderCharacter;
  NcoaHeaderLine(out, "DESCRIPTION", first);
  NcoaHeaderLine(out, "RESERVED", "");
  NcoaHeaderLine(out, "FIRST DATE", header.firstDate);
  NcoaHeaderLine(out, "PRODUCT NUMBER", header.productNumber);
  NcoaHeaderLine(out, "SECOND DATE", header.secondDate);
  NcoaHeaderLine(out, "THIRD DATE", header.thirdDate);
  return out.str();
}

std::string WriteDailyDeleteHeader(const DailyDeleteHeader& header) {
  ByteWriter out;
  out.Text(header.date, 8).Text(header.number, 4).Text("", kDailyDeleteHeaderLength - 12);
  return out.str();
}

std::vector<std::uint8_t> WriteKeyedNameRecords(const std::vector<KeyedNameRecord>& records) {
  ByteWriter out;
  for (const KeyedNameRecord& record : records) {
    out.U64BE(record.key);
    NcoaFixedText(out, record.name, 40);
  }
  return out.Take();
}

std::vector<std::string> WriteSegmentSeries(const TempDir& dir, const std::string& pattern,
                                            const std::vector<std::vector<std::uint8_t>>& segments) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    std::string name = pattern;
    const std::size_t at = name.find("%d");
    if (at == std::string::npos) throw std::invalid_argument("a segment pattern holds %d");
    // Segments are numbered from 1, so a pattern of part%d.dat gives part1.dat, part2.dat and so
    // on; only the first %d is replaced.
    name.replace(at, 2, std::to_string(i + 1));
    paths.push_back(dir.WriteFile(name, segments[i]));
  }
  return paths;
}

namespace {
// Cuts as well as pads, without an error, so that a long text cannot shift the columns after it.
std::string NcoaPaddedWithBlanks(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}
}  // namespace

std::string WriteUrbanizationList(const std::vector<UrbanizationEntry>& entries) {
  std::string bytes;
  for (const UrbanizationEntry& entry : entries) {
    bytes += NcoaPaddedWithBlanks(entry.key, 9) + NcoaPaddedWithBlanks(entry.name, 28) + "\n";
  }
  return bytes;
}

std::string WriteZipToCityStateRecords(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += NcoaPaddedWithBlanks(record, kZipToCityStateRecordLength);
  return bytes;
}

std::string WriteGenderFile(const std::vector<GenderEntry>& entries) {
  std::string bytes;
  for (const GenderEntry& entry : entries) bytes += NcoaPaddedWithBlanks(entry.name, 10) + entry.code + "\n";
  return bytes;
}

std::string WriteHintFile(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) bytes += NcoaPaddedWithBlanks(text, kHintRecordLength);
  return bytes;
}

std::string WriteBlankPaddedRecords(const std::vector<std::size_t>& widths,
                                    const std::vector<std::vector<std::string>>& rows) {
  std::string bytes;
  for (const auto& row : rows) {
    // A short row gets blank fields for what it lacks; cells beyond the widths are left out.
    for (std::size_t i = 0; i < widths.size(); ++i) bytes += NcoaPaddedWithBlanks(i < row.size() ? row[i] : "", widths[i]);
  }
  return bytes;
}

std::vector<std::uint8_t> WriteLcdRecords(const std::vector<NcoaLcdRecord>& records) {
  ByteWriter out;
  for (const NcoaLcdRecord& record : records) out.U32BE(static_cast<std::uint32_t>(record.key)).U16BE(record.value);
  return out.bytes();
}

std::vector<std::uint8_t> WriteAlternateElevenRecords(
    const std::vector<std::pair<std::string, std::string>>& records) {
  ByteWriter out;
  for (const auto& [key, value] : records) {
    NcoaFixedText(out, key, 12);
    NcoaFixedText(out, value, 12);
  }
  return out.bytes();
}

std::string WriteLeftRightRecords(const std::vector<std::pair<std::string, char>>& records) {
  std::string bytes;
  for (const auto& [key, value] : records) bytes += NcoaPaddedWithBlanks(key, 9) + value + "\n";
  return bytes;
}

std::vector<std::uint8_t> WriteDailyDeleteRecords(const std::vector<DailyDeleteRecord>& records) {
  ByteWriter out;
  for (const DailyDeleteRecord& record : records) {
    if (record.key.size() != 8) throw std::invalid_argument("a daily delete key has 8 bytes");
    for (std::uint8_t byte : record.key) out.U8(byte);
    char digits[8];
    // A number below 1000 gets leading zeros, 42 becoming 0042; the record is then 8 + 4 = 12
    // bytes.
    std::snprintf(digits, sizeof digits, "%04d", record.number);
    NcoaFixedText(out, digits, 4);
  }
  return out.bytes();
}

std::string WriteIniFile(const std::vector<IniSection>& sections) {
  std::string text;
  for (const IniSection& section : sections) {
    text += "[" + section.name + "]\n";
    for (const auto& [key, value] : section.keys) text += key + "=" + value + "\n";
  }
  return text;
}

}  // namespace testkit
