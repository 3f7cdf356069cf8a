// NCOALink product files of any content, opened and queried. The first input
// byte picks the file (its value modulo 8), the rest is the file:
//   0  rv9.esd, looked up by the keys it holds and its neighbours; when the
//      records are sorted every answer is checked against a scan, and only
//      when they are not may a lookup be refused
//   1  RETURN.LST, read over the built-in table
//   2  rules.lst up to the first zero byte; the lines after it are texts to
//      rewrite
//   3  DVDHDR01.DAT    4  DHDR.TXT
//   5  a segment series FLT.1 ... split at each "|#", opened by both kinds of
//      segmented table; 6  one flat file, opened by the file and the
//      in-memory table; both asked for bits and ranges, checked against
//      the bytes
//   7  a file of 48-byte keyed records, searched for the keys it holds
// Every outcome must be an answer or the error the interface defines (a
// returned or raised CGenericError, or the class library's exception for a
// bad date); nothing may read outside the data, hang or raise otherwise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "flat_table_checks.h"
#include "fuzz_setup.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "ncoalinkserver/NcoaLinkRulesTable.h"
#include "ncoalinkserver/NcoaLinkVersionInfo.h"
#include "platform/byteorder.h"
#include "platform/libexception.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
using ncoalinkfuzz::Check;
using ncoalinkfuzz::CheckFlatTable;

const testkit::TempDir& FuzzFolder() {
  static const testkit::TempDir dir;
  return dir;
}

std::string WriteInput(const char* name, std::string_view bytes) { return FuzzFolder().WriteFile(name, bytes); }

void FuzzReverse9(std::string_view file) {
  CNcoaLinkReverse9Table table;
  if (table.Open(WriteInput("rv9.esd", file)).IsError()) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  const std::size_t count = file.size() / 26;
  bool sorted = true;
  for (std::size_t i = 1; i < count; ++i) {
    sorted = sorted && platform::LoadU32BE(bytes + 26 * (i - 1)) <= platform::LoadU32BE(bytes + 26 * i);
  }
  std::vector<std::uint32_t> keys = {0, 1, 0xFFFFFFFFu};
  for (std::size_t i = 0; i < count && i < 64; ++i) {
    const std::uint32_t key = platform::LoadU32BE(bytes + 26 * i);
    keys.insert(keys.end(), {key, key - 1, key + 1});
  }
  for (const std::uint32_t key : keys) {
    std::deque<CNcoaLinkReverse9Entry> entries;
    const bool refused = table.Lookup(key, entries).IsError();
    if (!sorted) continue;
    Check(!refused);
    std::deque<std::uint64_t> expected;
    for (std::size_t i = 0; i < count; ++i) {
      if (platform::LoadU32BE(bytes + 26 * i) == key) expected.push_back(platform::LoadU64BE(bytes + 26 * i + 4));
    }
    Check(entries.size() == expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) Check(entries[i].first == expected[i]);
  }
}

void FuzzReturnCodes(std::string_view file) {
  auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  if (table->Open(WriteInput("RETURN.LST", file)).IsError()) return;
  Check(table->GetRows().size() <= file.size() / CNcoaLinkReturnCodeTable::kRowLength);
}

void FuzzRules(std::string_view input) {
  const std::size_t split = input.find('\0');
  CNcoaLinkRulesTable table;
  table.Open(WriteInput("rules.lst", input.substr(0, split)));
  std::string_view texts = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  for (int n = 0; n < 8 && !texts.empty(); ++n) {
    const std::string_view text = fuzzing::NextLine(texts);
    platform::CString out;
    Check(table.Find(platform::CString(std::string(text.substr(0, 64))), out));
  }
}

void FuzzHeaders(std::string_view file, bool product) {
  if (product) {
    CNcoaLinkDataFileVersionInfo info;
    info.Load(WriteInput("DVDHDR01.DAT", file));
  } else {
    CNcoaLinkDailyDeleteFileVersionInfo info;
    info.Load(WriteInput("DHDR.TXT", file));
  }
}

void FuzzSegments(std::string_view input) {
  for (int n = 1; n <= 8; ++n) std::filesystem::remove(FuzzFolder().Join("FLT." + std::to_string(n)));
  std::vector<std::string> parts;
  for (std::string_view rest = input; parts.size() < 8;) {
    const std::size_t end = rest.find("|#");
    parts.emplace_back(rest.substr(0, end));
    WriteInput(("FLT." + std::to_string(parts.size())).c_str(), parts.back());
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 2);
  }
  for (const bool inMemory : {false, true}) {
    CNcoaLinkSegmentedTable table(inMemory);
    if (table.Open(platform::CString(FuzzFolder().Join("FLT.%d"))).IsError()) continue;
    // An empty file cannot be mapped, which ends a mapped series there.
    std::string joined;
    for (const std::string& part : parts) {
      if (inMemory && part.empty()) break;
      joined += part;
    }
    CheckFlatTable(table, joined);
  }
}

void FuzzFlatFile(std::string_view file) {
  const std::string path = WriteInput("CLK.HSB", file);
  CNcoaLinkFileTable onDisk;
  CNcoaLinkInMemoryTable inMemory;
  if (!onDisk.Open(path).IsError()) CheckFlatTable(onDisk, std::string(file));
  if (!inMemory.Open(path).IsError()) CheckFlatTable(inMemory, std::string(file));
}

void FuzzKeyedRecords(std::string_view file) {
  CNcoaFastFile reader;
  if (reader.Open(WriteInput("BUSINESS.LST", file)).IsError()) return;
  const std::uint32_t count = reader.GetSize() / 48;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  for (std::uint32_t i = 0; i < count && i < 16; ++i) {
    const std::uint64_t key = platform::LoadU64BE(bytes + 48 * i);
    const auto range =
        FindKeyedRecordRange(CKeyedRecordIterator(&reader, 0), CKeyedRecordIterator(&reader, count), key);
    Check(range.first.GetIndex() <= range.second.GetIndex() && range.second.GetIndex() <= count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 8) {
      case 0: FuzzReverse9(file); break;
      case 1: FuzzReturnCodes(file); break;
      case 2: FuzzRules(file); break;
      case 3: FuzzHeaders(file, true); break;
      case 4: FuzzHeaders(file, false); break;
      case 5: FuzzSegments(file); break;
      case 6: FuzzFlatFile(file); break;
      default: FuzzKeyedRecords(file); break;
    }
  } catch (const CGenericError&) {
  } catch (platform::CLibException* e) {
    e->Delete();
  }
  return 0;
}
