/*
 * Writes a SuiteLink data set as one binary file and supplies a small sample of it.
 * WriteSuiteLinkCas puts a fixed header before five bit-packed tables: corrections, ZIP+4 codes,
 * noise words, substitutions and the suite records grouped by prefix. Records hold a hash of
 * address key and firm name, not the texts themselves. The returned regions give the offsets at
 * which the header, the body and each table start.
 */
#include "testing/suitelink_cas.h"

#include <algorithm>
#include <map>

#include "testing/bytes.h"
#include "testing/sha256.h"
#include "testing/sofl_writer.h"

namespace testkit {

namespace {

constexpr std::size_t kSuiteFirmWidth = 40;
// The sum of the fields SuiteCasHeader writes: 4 + 4 + 4 + 4 + 4 + 1 + 2 + 4 + 4. A change there
// must change this too, or the regions point to the wrong places.
constexpr std::size_t kSuiteHeaderSize = 31;

void SuiteCasDate(ByteWriter& out, const SuiteLinkCasDate& date) {
  out.U16LE(date.year).U8(date.month).U8(date.day);
}

void SuiteCasHeader(ByteWriter& out, const SuiteLinkCas& file) {
  out.U32LE(file.version).Text(file.signature, 4, '\0');
  SuiteCasDate(out, file.dataDate);
  // Stands at offset 12, after version, signature and date. WriteSuiteLinkCas patches it once the
  // file size is known.
  out.U32LE(file.commonWord.value_or(0));
  SuiteCasDate(out, file.releaseDate);
  out.U8(static_cast<std::uint8_t>(file.dataType)).U16BE(file.suiteLinkWord);
  SuiteCasDate(out, file.firstDate);
  SuiteCasDate(out, file.secondDate);
}

SoflWriter SuiteCasRecords(const std::vector<const SuiteLinkCasRecord*>& records) {
  std::vector<std::pair<std::vector<std::uint8_t>, const SuiteLinkCasRecord*>> hashed;
  for (const SuiteLinkCasRecord* record : records) {
    hashed.emplace_back(SuiteLinkRecordHash(record->addressKey, record->firm), record);
  }
  // Records go out in ascending order of their hash bytes; equal hashes keep their given order.
  std::stable_sort(hashed.begin(), hashed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  SoflWriter out(false);
  out.Count(hashed.size());
  for (const auto& [hash, record] : hashed) {
    // Each record takes 20 bytes: 8 of hash, 4 of designator and 8 of number.
    for (const std::uint8_t byte : hash) out.Int(byte, 8);
    ByteWriter texts;
    texts.Text(record->designator, 4, '\0').Text(record->number, 8, '\0');
    for (const std::uint8_t byte : texts.bytes()) out.Int(byte, 8);
  }
  return out;
}

}  // namespace

// The first 8 bytes of a SHA-256 over the big-endian key and the firm name in its blank-padded
// field.
std::vector<std::uint8_t> SuiteLinkRecordHash(std::uint64_t addressKey, const std::string& firm) {
  ByteWriter message;
  message.U64BE(addressKey).Text(firm, kSuiteFirmWidth, ' ');
  const Sha256Digest digest = Sha256(message.bytes().data(), message.size());
  return std::vector<std::uint8_t>(digest.begin(), digest.begin() + 8);
}

WrittenSuiteLinkCas WriteSuiteLinkCas(const SuiteLinkCas& file) {
  std::vector<SoflWriter> tables(5, SoflWriter(false));
  auto corrections = file.corrections;
  std::sort(corrections.begin(), corrections.end());
  tables[0].Count(corrections.size());
  // 30 bits hold any nine-digit ZIP+4 (up to 1,073,741,823), and 14 bits any four-digit add-on (up
  // to 16,383).
  for (const auto& [zip4, addOn] : corrections) tables[0].Int(zip4, 30).Int(addOn, 14);
  auto zip4s = file.zip4s;
  std::sort(zip4s.begin(), zip4s.end());
  tables[1].Count(zip4s.size());
  for (const std::uint32_t zip4 : zip4s) tables[1].Int(zip4, 30);
  tables[2].Count(file.noiseWords.size());
  for (const std::string& word : file.noiseWords) tables[2].ByteString(word);
  tables[3].Count(file.substitutions.size());
  for (const auto& [from, to] : file.substitutions) tables[3].ByteString(from).ByteString(to);

  std::map<int, std::vector<const SuiteLinkCasRecord*>> byPrefix;
  // Naming the key is enough to create an empty list, so a prefix without records still gets its
  // map entry.
  for (const int prefix : file.emptyPrefixes) byPrefix[prefix];
  for (const SuiteLinkCasRecord& record : file.records) byPrefix[record.prefix].push_back(&record);
  std::vector<SoflMapEntry> entries;
  for (const auto& [prefix, records] : byPrefix) {
    entries.push_back({static_cast<std::uint64_t>(prefix), SuiteCasRecords(records)});
  }
  WriteSoflMap(tables[4], 32, 7, entries);

  WrittenSuiteLinkCas written;
  ByteWriter out;
  SuiteCasHeader(out, file);
  written.regions.push_back(0);
  written.regions.push_back(kSuiteHeaderSize);
  SoflWriter body(false);
  WriteSoflConcat(body, tables);
  // Five 8-byte entries lie between the header and the first table, which therefore starts at 31 +
  // 40 = 71.
  std::size_t at = kSuiteHeaderSize + 5 * 8;
  for (const SoflWriter& table : tables) {
    written.regions.push_back(at);
    at += table.bytes().size();
  }
  out.Bytes(body.bytes());
  // Without a value of its own, the field takes the size of the whole file, so the patch has to
  // follow the body.
  out.PatchU32LE(12, file.commonWord.value_or(static_cast<std::uint32_t>(out.size())));
  written.bytes = out.Take();
  return written;
}

// ZIP 62704, add-on 2000 and primary 200 give 6270420000000200, then three zeros in the place
// where SuiteLinkAddressValue puts letters. The primary may have at most seven digits.
std::uint64_t SampleSuiteKey(const std::string& zip, const std::string& addOn, const std::string& primary) {
  return std::stoull(zip + addOn + std::string(7 - primary.size(), '0') + primary) * 1000;
}

const std::vector<SampleSuiteFirm>& SampleSuiteFirms() {
  // The second text is the name as hashed: upper case, without noise words, the rest in
  // alphabetical order. Nothing here derives it, so a new firm needs it worked out by hand.
  static const std::vector<SampleSuiteFirm> firms = {
      {"Acme Widgets, Inc.", "ACME WIDGETS", "62704", "2000", "200", "STE", "410"},
      {"The Harbor Group", "GROUP HARBOR", "62704", "2000", "200", "FL", "3"},
      {"Baker & Sons Law", "BAKER LAW SONS", "62704", "1001", "150", "STE", "5"},
  };
  return firms;
}

SuiteLinkCas SampleSuiteLinkCas() {
  SuiteLinkCas file;
  file.dataDate = {2024, 5, 1};
  file.releaseDate = {2024, 5, 15};
  file.noiseWords = {"AND", "INC", "OF", "THE"};
  file.substitutions = {{"COMPANY", "CO"}};
  for (const SampleSuiteFirm& firm : SampleSuiteFirms()) {
    const auto zip4 = static_cast<std::uint32_t>(std::stoul(std::string(firm.zip) + firm.addOn));
    // The first two firms share 627042000, so three records lead to two ZIP+4 codes.
    if (std::find(file.zip4s.begin(), file.zip4s.end(), zip4) == file.zip4s.end()) file.zip4s.push_back(zip4);
    // The prefix is the first two digits of the ZIP Code, 62 for all the sample firms.
    file.records.push_back({std::stoi(std::string(firm.zip).substr(0, 2)),
                            SampleSuiteKey(firm.zip, firm.addOn, firm.primary), firm.hashed, firm.designator,
                            firm.number});
  }
  return file;
}

}  // namespace testkit
