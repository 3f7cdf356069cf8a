/*
 * Turns city and ZIP5 records into their bytes and pairs each with its key for the record and
 * index files. The two Bytes functions lay out a record, with flag bits announcing which optional
 * parts follow, and the two Key functions derive the index key from the same record.
 * WriteAmsCityFiles and WriteAmsZip5Files join both and hand the pairs to WriteAmsRecordFiles in
 * the order given. The key lengths in the index specs have to match the keys built here.
 */
#include "testing/ams_city.h"

#include <stdexcept>
#include <utility>

#include "testing/ams_text.h"
#include "testing/bytes.h"

namespace testkit {

namespace {

void AmsAppendPacked(ByteWriter& out, std::uint64_t value, std::size_t size) {
  out.Bytes(AmsPackedDigits(value, size));
}

void AmsAppendExact(ByteWriter& out, const std::string& text, std::size_t n) {
  if (text.size() != n) throw std::invalid_argument("field of " + std::to_string(n) + " characters: " + text);
  out.Bytes(text);
}

}  // namespace

std::vector<std::uint8_t> AmsCityRecordBytes(const AmsCityRecord& r) {
  ByteWriter out;
  AmsAppendExact(out, r.state, 2);
  out.Bytes(r.soundCode);
  // The short form without a count exists only for exactly one ZIP, so none or several force the
  // list.
  const bool list = r.zipList || r.zips.size() != 1;
  const bool countByte = r.financeCountByte || r.finances.size() != 1;
  int layout = r.classCode & 3;
  // A finance count implies the ZIP list form, even for one ZIP. With one ZIP and two finance
  // numbers the layout is 40 hex plus the class, then come the count 1, the ZIP, the count 2 and
  // the finance numbers.
  if (countByte) {
    layout |= 0x40;
  } else if (list) {
    layout |= 0x20;
  }
  out.U8(static_cast<std::uint8_t>(layout));
  if (list || countByte) {
    // A given zipCountField replaces the real count, but the ZIPs written are still those in the
    // list.
    AmsAppendPacked(out, static_cast<std::uint64_t>(r.zipCountField.value_or(static_cast<int>(r.zips.size()))), 2);
    for (std::uint32_t zip : r.zips) AmsAppendPacked(out, zip, 3);
  } else {
    AmsAppendPacked(out, r.zips.at(0), 3);
  }
  if (countByte) out.U8(static_cast<std::uint8_t>(r.finances.size()));
  for (std::uint32_t finance : r.finances) AmsAppendPacked(out, finance, 3);
  AmsAppendExact(out, r.cityKey, 6);
  const std::vector<std::uint8_t> packed = AmsNibbleBytes(r.name);
  // A first byte of 0 marks a plain name, so an empty packed form cannot be written as packed. The
  // packed length must also fit one byte.
  if (r.plainName || packed.empty() || packed.size() > 255) {
    out.U8(0).U8(static_cast<std::uint8_t>(r.name.size())).Bytes(r.name);
  } else {
    out.U8(static_cast<std::uint8_t>(packed.size())).Bytes(packed);
  }
  return out.Take();
}

// The same bytes that open the record: the state and then the sound code. The key length of 6 in
// AmsCityIndexSpec leaves four bytes for the sound code.
std::vector<std::uint8_t> AmsCityKey(const AmsCityRecord& r) {
  std::vector<std::uint8_t> key(r.state.begin(), r.state.end());
  key.insert(key.end(), r.soundCode.begin(), r.soundCode.end());
  return key;
}

AmsCityRecord AmsUrbanizationRecord(const std::string& name, std::vector<std::uint8_t> soundCode,
                                    const std::string& cityKey) {
  AmsCityRecord r;
  r.state = kAmsUrbanizationState;
  r.soundCode = std::move(soundCode);
  r.name = name;
  r.cityKey = cityKey;
  return r;
}

AmsZip5Entry AmsUrbanizationEntry(const std::string& name, const std::string& lastLineKey) {
  AmsZip5Entry e;
  e.name = name;
  e.facility = 'U';
  e.lastLineKey = lastLineKey;
  return e;
}

std::vector<std::uint8_t> AmsZip5Key(std::uint32_t zip) { return AmsPackedDigits(zip, 3); }

std::vector<std::uint8_t> AmsZip5RecordBytes(const AmsZip5Record& r) {
  ByteWriter out;
  AmsAppendPacked(out, r.zip, 3);
  AmsAppendPacked(out, r.finance, 3);
  out.U8(static_cast<std::uint8_t>((r.zipClass & 7) | (r.yes ? 0x80 : 0)));
  out.U8(r.extraCode);
  // FFFFFFFF stands for a missing offset, so the field keeps its four bytes.
  out.U32BE(r.xrefOffset.value_or(0xFFFFFFFFu));
  out.I32BE(r.elotOffset);
  out.U16BE(static_cast<std::uint16_t>(r.elotLength));
  AmsAppendExact(out, r.countyNo, 3);
  out.Text(r.countyName, 25);
  out.U8(static_cast<std::uint8_t>(r.entryCountField.value_or(static_cast<int>(r.entries.size()))));
  for (const AmsZip5Entry& e : r.entries) {
    const std::vector<std::uint8_t> packed = AmsNibbleBytes(e.name);
    // The length shares its byte with the state and zone bits and has only five bits.
    if (packed.size() > 31) throw std::invalid_argument("ZIP5 name takes more than 31 bytes: " + e.name);
    // The bits announce the optional fields, which must follow in the order written below. The
    // mailing name bit has no bytes of its own.
    const int d = (e.refIndex ? 0x80 : 0) | (e.zipLow ? 0x40 : 0) | (e.zipHigh ? 0x20 : 0) |
                  (e.lastLineKey ? 0x10 : 0) | (e.mailingName ? 0x08 : 0) | (e.lastLineIndex ? 0x04 : 0);
    // A packed name of 6 bytes with a state and zone 1 gives A6 hex. The state bit sits here,
    // although its two characters come after the last line key.
    const int f = static_cast<int>(packed.size()) | (e.state ? 0x80 : 0) | (e.autoZone & 3) << 5;
    out.U8(static_cast<std::uint8_t>(d)).U8(static_cast<std::uint8_t>(f)).Bytes(packed);
    if (e.refIndex) out.U8(*e.refIndex);
    if (e.zipLow) AmsAppendPacked(out, *e.zipLow, 3);
    if (e.zipHigh) AmsAppendPacked(out, *e.zipHigh, 3);
    if (e.lastLineKey) AmsAppendExact(out, *e.lastLineKey, 6);
    if (e.state) AmsAppendExact(out, *e.state, 2);
    out.U8(static_cast<std::uint8_t>(e.facility));
    if (e.lastLineIndex) out.U8(*e.lastLineIndex);
  }
  return out.Take();
}

AmsIndexSpec AmsCityIndexSpec() {
  AmsIndexSpec spec;
  spec.keyLength = 6;
  spec.blockSize = 256;
  spec.lengthPrefixed = true;
  spec.values = {{"FILECOMPAT", "12/2003"}, {"RELDATE", "202401"}, {"RELDATE_C", "202401"}, {"PRODDATE_C", "20240115"}};
  return spec;
}

AmsIndexSpec AmsZip5IndexSpec() {
  AmsIndexSpec spec;
  // Matches the three bytes of AmsZip5Key.
  spec.keyLength = 3;
  spec.blockSize = 256;
  spec.lengthPrefixed = true;
  spec.values = {{"FILECOMPAT", "12/2003"}, {"RELDATE", "202401"}};
  return spec;
}

AmsRecordFiles WriteAmsCityFiles(const std::vector<AmsCityRecord>& records, const AmsIndexSpec& spec) {
  std::vector<AmsKeyedRecord> keyed;
  for (const AmsCityRecord& r : records) keyed.push_back(AmsKeyedRecord{AmsCityKey(r), AmsCityRecordBytes(r)});
  return WriteAmsRecordFiles(spec, keyed);
}

AmsRecordFiles WriteAmsZip5Files(const std::vector<AmsZip5Record>& records, const AmsIndexSpec& spec) {
  std::vector<AmsKeyedRecord> keyed;
  for (const AmsZip5Record& r : records) keyed.push_back(AmsKeyedRecord{AmsZip5Key(r.zip), AmsZip5RecordBytes(r)});
  return WriteAmsRecordFiles(spec, keyed);
}

}  // namespace testkit
