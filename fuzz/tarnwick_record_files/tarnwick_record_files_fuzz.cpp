// The record library's files, written from their layouts and damaged by the
// input, then read. The first byte picks the file (its value modulo 9):
//   0-6  a LACSLink table (urbanizations, ZIP translations, ZIP+4 codes,
//        street names, hashed bits, hints, sides of the street); the second
//        byte holds the access mode, whether to stay on a hit and whether
//        memory is short; the third picks the key field, the fourth a
//        record whose key is searched for (even values) or the counted text
//        that follows as the key. Records read by number and in sequence must be the file's
//        bytes; a search must leave a record of its key in the image, and in
//        a sorted file find every key it holds, settling on its first record.
//   7    the counts and indexes texts of the ZIP Code index lists; a load
//        either succeeds with whole groups or fails leaving nothing.
//   8    a hint list; every record of the hint file is 8 characters and LF.
// The rest of the input damages the written file (testkit::DamageFile).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "addons/lacslink/record_tables.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/hint_list.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/data_files/zip_index_lists.h"
#include "fuzz_setup.h"
#include "lacslink_fuzz_folder.h"
#include "platform/memory_status.h"
#include "support/fixed_record_file.h"
#include "testing/damage.h"
#include "testing/fuzz_blocks.h"
#include "testing/tarnwick_record_files.h"
#include "testing/tempdir.h"

namespace {

constexpr int kKinds = 9;
constexpr std::size_t kKeyRoom = 64;

using fuzzing::Check;

const tarnwicktest::LacsLinkFuzzFolder& LacsLinkFolder() {
  static const tarnwicktest::LacsLinkFuzzFolder folder;
  return folder;
}

const testkit::TempDir& FuzzFolder() { return LacsLinkFolder().Files(); }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The written file damaged by the rest of the input, the record starts
// serving as the damage's regions.
std::string Damaged(const std::string& written, std::size_t width, testkit::FuzzInput& input) {
  const std::string rest = input.Rest();
  std::vector<std::size_t> regions;
  // The damage reaches 64 regions.
  for (std::size_t at = 0; at < written.size() && regions.size() < 64; at += width) regions.push_back(at);
  if (regions.empty()) regions.push_back(0);
  const auto bytes = testkit::DamageFile(Bytes(written), regions, reinterpret_cast<const std::uint8_t*>(rest.data()),
                                         rest.size());
  return std::string(bytes.begin(), bytes.end());
}

struct TableOrders {
  std::int32_t mode;
  bool stay;
  bool shortMemory;
  std::size_t slot;
  std::uint8_t keyChoice;
  std::string keyBytes;
};

// The file's records against the table's reads, and its searches.
template <class Table>
void ExerciseTable(std::uint32_t number, const std::string& file, const TableOrders& orders) {
  ncla::ClearFileImages();
  platform::SetAvailablePhysicalMemory(orders.shortMemory ? file.size() : UINT32_MAX);
  Table table(number, orders.mode);
  platform::ClearAvailablePhysicalMemory();
  Check(table.IsOpen());
  const std::size_t width = static_cast<std::size_t>(table.GetWidth());
  const std::size_t count = file.size() / width;
  Check(table.GetFileSize() == file.size());
  // Every record by number, and one past the last.
  for (std::size_t n = 1; n <= count + 1 && n <= 64; ++n) {
    const std::uint32_t read = table.ReadRecord(static_cast<std::uint32_t>(n), nullptr);
    Check(read == (n <= count ? width : 0));
    if (read != 0) Check(std::memcmp(table.Image(), file.data() + (n - 1) * width, width) == 0);
  }
  // In sequence from the first.
  if (count > 0) {
    Check(table.SeekRecord(1));
    std::size_t seen = 0;
    std::vector<std::uint8_t> record(width);
    while (table.ReadNext(record.data()) == width) {
      Check(seen < count && std::memcmp(record.data(), file.data() + seen * width, width) == 0);
      ++seen;
    }
    Check(seen == count);
  }
  // A short tail is no record, but it can be sought.
  Check(!table.SeekRecord(0));
  Check(table.SeekRecord(static_cast<std::uint32_t>(count + 1)) == (count * width < file.size()));
  if (!table.SelectKeyField(std::string(Table::kNames[orders.slot % Table::kNames.size()]))) return;
  const std::size_t keyOffset = static_cast<std::size_t>(table.GetKeyOffset());
  const std::size_t keyLength = static_cast<std::size_t>(table.GetKeyLength());
  // The key of a record of the file, or bytes of the input.
  std::vector<std::uint8_t> key(kKeyRoom, 0);
  if (count > 0 && (orders.keyChoice & 1) == 0) {
    std::memcpy(key.data(), file.data() + (orders.keyChoice / 2 % count) * width + keyOffset, keyLength);
  } else {
    std::memcpy(key.data(), orders.keyBytes.data(), std::min(orders.keyBytes.size(), keyLength));
  }
  const auto keyOf = [&](std::size_t index) { return file.data() + index * width + keyOffset; };
  bool sorted = true;
  std::size_t first = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) sorted = sorted && std::memcmp(keyOf(i - 1), keyOf(i), keyLength) <= 0;
    if (first == count && std::memcmp(keyOf(i), key.data(), keyLength) == 0) first = i;
  }
  const bool found = table.Find(static_cast<const void*>(key.data()), orders.stay);
  Check(table.CurrentRecord() <= count);
  if (found) Check(table.CompareKey(key.data()) == 0 && table.CurrentRecord() > 0);
  if (!sorted) return;
  Check(found == (first < count));
  if (found && !orders.stay) Check(std::memcmp(table.Image(), file.data() + first * width, width) == 0);
  // The same file searched by the bisection over an open file.
  FixedRecordFile records;
  std::FILE* stream = std::fopen((FuzzFolder().path() + "/bisected").c_str(), "wb+");
  if (stream == nullptr || keyOffset != 0) {
    if (stream != nullptr) std::fclose(stream);
    return;
  }
  std::fwrite(file.data(), 1, file.size(), stream);
  std::fflush(stream);
  records.Attach(stream, static_cast<std::uint32_t>(width));
  std::vector<std::uint8_t> record(width);
  std::uint32_t index = 0;
  const bool bisected = records.FindRecord(key.data(), keyLength, record.data(), index);
  Check(bisected == (first < count));
  if (bisected) {
    Check(index < count && std::memcmp(record.data(), key.data(), keyLength) == 0);
    Check(std::memcmp(record.data(), file.data() + index * width, width) == 0);
  }
  std::fclose(stream);
}

std::string Urbanizations() {
  return testkit::SortedTable({testkit::UrbanizationRecord("000000001", "ALTURAS"),
                               testkit::UrbanizationRecord("000000003", "BRISAS"),
                               testkit::UrbanizationRecord("000000003", "CAMPO"),
                               testkit::UrbanizationRecord("000000007", "DORADO")},
                              0, 9);
}

std::string Translations() {
  return testkit::SortedTable({testkit::X11Record("12345678901", 'A', "12345678999"),
                               testkit::X11Record("22345678901", 'B', "22345678999"),
                               testkit::X11Record("32345678901", 'C', "32345678999")},
                              0, 11);
}

std::string ZipCodes() {
  return testkit::SortedTable({testkit::LcdRecord(123456789, 1), testkit::LcdRecord(223456789, 2),
                               testkit::LcdRecord(0x80000000u, 3), testkit::LcdRecord(0xFFFFFFFFu, 4)},
                              0, 4);
}

std::string Streets() {
  return testkit::SortedTable({testkit::StreetNameRecord("00601", "N", "MAIN", "ST", ""),
                               testkit::StreetNameRecord("00602", "", "OAK", "AVE", "SW"),
                               testkit::StreetNameRecord("00602", "E", "PINE", "RD", "")},
                              0, 5);
}

std::string Hints() {
  return testkit::HintRecord("APT") + testkit::HintRecord("REAR") + testkit::HintRecord("STE 100");
}

std::string Sides() {
  return testkit::SortedTable({testkit::LeftRightRecord("006011234", 'L'), testkit::LeftRightRecord("006021234", 'R')},
                              0, 9);
}

void FuzzTable(int kind, testkit::FuzzInput& input) {
  const std::int32_t modes[] = {ncla::FileMapper::kMemoryImage, ncla::FileMapper::kStreamReads,
                                ncla::FileMapper::kProcessDefault, 3};
  const std::uint8_t flags = input.Unsigned();
  TableOrders orders{modes[flags & 3], (flags & 4) != 0, (flags & 8) != 0, input.Unsigned(), input.Unsigned(), {}};
  orders.keyBytes = input.CountedText();
  const auto write = [&](const char* name, const std::string& written, std::size_t width) {
    const std::string file = Damaged(written, width, input);
    FuzzFolder().WriteFile(name, file);
    return file;
  };
  switch (kind) {
    case 0:
      ExerciseTable<ncla::Urbanization>(30, write("llk_urbx.lst", Urbanizations(), 38), orders);
      break;
    case 1:
      ExerciseTable<ncla::ElevenDigitZipTranslation>(9, write("llk_x11", Translations(), 24), orders);
      break;
    case 2:
      ExerciseTable<ncla::Lcd>(16, write("llk_lcd", ZipCodes(), 6), orders);
      break;
    case 3:
      ExerciseTable<lacs::StreetName>(36, write("llk_strname.txt", Streets(), 42), orders);
      break;
    case 4:
      ExerciseTable<lacs::LlkHsl>(51, write("llk.hsl", "\x01\x02\x02\x7F\x80\xFF", 1), orders);
      break;
    case 5:
      ExerciseTable<lacs::Hint>(12, write("llk_hint.dat", Hints(), 9), orders);
      break;
    default:
      ExerciseTable<ncla::LeftRight>(15, write("llk_leftrite.txt", Sides(), 11), orders);
      break;
  }
}

void FuzzZipIndexLists(testkit::FuzzInput& input) {
  testkit::ZipIndexData data;
  data.zips[0] = {{{7, 100}}, {{3, 200}, {4, 300}}};
  data.zips[501] = {{}, {{1, 10}}};
  data.zips[99999] = {{{65535, 4294967295u}}};
  data.separator = "\r\n";
  static const auto crlfTexts = testkit::WriteZipIndexTexts(data);
  data.separator = " ";
  static const auto blankTexts = testkit::WriteZipIndexTexts(data);
  const auto& [counts, indexes] = (input.Unsigned() & 1) != 0 ? crlfTexts : blankTexts;
  const bool damageCounts = (input.Unsigned() & 1) != 0;
  const std::string countsFile = damageCounts ? Damaged(counts, 2, input) : counts;
  const std::string indexesFile = damageCounts ? indexes : Damaged(indexes, 2, input);
  RecordIndexNumberMap numbers{{5, 5}};
  const ZipIndexLists lists(FuzzFolder().WriteFile("counts.txt", countsFile),
                            FuzzFolder().WriteFile("indexes.txt", indexesFile), numbers);
  if (!lists.Loaded()) {
    Check(lists.Lists().empty() && numbers == RecordIndexNumberMap{{5, 5}});
    return;
  }
  for (const auto& [zip, groups] : lists.Lists()) {
    Check(zip >= 0 && zip < ZipIndexLists::kZipCodes && !groups.empty());
    for (const IndexGroup& group : groups) {
      Check(group.Count() == group.Indexes().size());
      for (const std::uint32_t index : group.Indexes()) Check(numbers.count(index) == 1);
    }
  }
}

void FuzzHintList(testkit::FuzzInput& input) {
  const std::string list = input.Rest();
  const std::string source = FuzzFolder().WriteFile("llk_hint.lst", list);
  const std::string destination = FuzzFolder().Join("llk_hint.dat");
  Check(ConvertHintList(source, destination));
  const std::string hints = testkit::ReadFile(destination);
  Check(hints.size() % 9 == 0 && hints.size() <= 9 * (list.size() + 1));
  for (std::size_t at = 8; at < hints.size(); at += 9) Check(hints[at] == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testkit::FuzzInput input(data, size);
  LacsLinkFolder().Use();
  const int kind = input.Unsigned() % kKinds;
  if (kind < 7) {
    FuzzTable(kind, input);
  } else if (kind == 7) {
    FuzzZipIndexLists(input);
  } else {
    FuzzHintList(input);
  }
  return 0;
}
