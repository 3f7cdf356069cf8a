/*
 * Turns the street records of a text file into three linked byte images, kept in memory or written
 * out as files. ReadStreets numbers and sorts, ParseEwsRecords groups the records into entries and
 * ZIP Codes that refer to each other by number, and BuildEwsTable replaces those numbers with byte
 * offsets. LoadEwsTable stops there, while RebuildEwsFiles writes the images and then the
 * modification time that lets later calls skip the work. ParseEwsRecords answers true on success,
 * but LoadEwsTable and RebuildEwsFiles answer false.
 */
#include "database/data_files/ews_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/open/directory_errors.h"
#include "database/open/directory_file.h"
#include "platform/path.h"
#include "support/text_buffer.h"

EwsTable EarlyWarningTable;

namespace {

constexpr char kEwsTextName[] = "ews.txt";
constexpr char kModificationTimeName[] = "\\str\\ewsmodtime.txt";
constexpr std::size_t kModificationLineLimit = 98;
// The stored size has 16 bits: (65535 - 8) / 3 = 21842 items make an entry of 65534 bytes, and one
// more would not fit.
constexpr std::size_t kMostItems = (0xFFFF - 8) / 3;
constexpr std::size_t kMostEntries = 0xFFFF;
constexpr std::int32_t kStatusMissing = 3;
constexpr std::int32_t kStatusRead = 2;
constexpr std::int32_t kErrorOpen = 1;
constexpr std::int32_t kErrorRead = 2;
constexpr std::int32_t kErrorFind = 4;
constexpr std::int32_t kFileEws = 11;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// ews.txt as a regular file only: a folder or a pipe of that name is not
// one that can be read.
OpenFile OpenEwsText(const std::string& path) {
  // Checked before fopen, because opening a named pipe for reading can block until a writer
  // appears.
  if (!platform::IsRegularFile(path)) return nullptr;
  return OpenFile(std::fopen(path.c_str(), "rb"));
}

std::string EwsTextPath(const std::string& ewsFolder) { return platform::ResolvePath(ewsFolder + kEwsTextName); }

// The street records in file order, each name numbered at its first
// appearance.
void ReadStreets(std::FILE* file, EwsParseResult& result, std::vector<EwsTextRecord>& records) {
  std::map<std::string, std::int32_t> numbers;
  EwsTextRecord record;
  while (record.Read(file, result.header) == 1) {
    records.push_back(record);
    // The size is taken before the insertion, so numbers run from 0 without gaps: BAKER, ADAMS,
    // BAKER gives BAKER 0 and ADAMS 1.
    const auto [found, fresh] = numbers.try_emplace(record.Name(), static_cast<std::int32_t>(numbers.size()));
    if (fresh) result.names.emplace_back(record.Name(), found->second);
  }
  std::stable_sort(result.names.begin(), result.names.end(),
                   [](const EwsStreetName& a, const EwsStreetName& b) { return a.Name() < b.Name(); });
  // ParseEwsRecords relies on equal ZIP Codes being adjacent. The stable sort keeps one street's
  // records in file order, and with them the items of its entry.
  std::stable_sort(records.begin(), records.end(), [](const EwsTextRecord& a, const EwsTextRecord& b) {
    return a.Zip() != b.Zip() ? a.Zip() < b.Zip() : a.Name() < b.Name();
  });
}

// Recovers each name's number, which its position in the sorted list no longer shows.
std::map<std::string, std::int32_t> NameNumbers(const EwsParseResult& result) {
  std::map<std::string, std::int32_t> numbers;
  for (const EwsStreetName& name : result.names) numbers.emplace(name.Name(), name.Number());
  return numbers;
}

}  // namespace

void ClearEwsTable() { EarlyWarningTable = EwsTable{}; }

bool ParseEwsRecords(std::FILE* file, EwsParseResult& result) {
  std::vector<EwsTextRecord> records;
  ReadStreets(file, result, records);
  const std::map<std::string, std::int32_t> numbers = NameNumbers(result);
  // The entries of the ZIP Code being walked, by name number.
  std::map<std::int32_t, std::size_t> entryOfName;
  for (const EwsTextRecord& record : records) {
    if (result.zips.empty() || result.zips.back().zip != record.Zip()) {
      // The first entry's number is the one the next entry will get. Records 100 A, 100 A, 100 B,
      // 200 A give ZIP Code 100 first 0 and count 2, and ZIP Code 200 first 2 and count 1.
      result.zips.push_back({record.Zip(), static_cast<std::int32_t>(result.entries.size()), 0});
      // The same name in another ZIP Code needs an entry of its own.
      entryOfName.clear();
    }
    const std::int32_t number = numbers.at(record.Name());
    auto [place, fresh] = entryOfName.try_emplace(number, result.entries.size());
    if (fresh) {
      // Tested before the increment, since a count of 65535 would wrap to 0; the callers drop the
      // partly filled result.
      if (result.zips.back().count == kMostEntries) return false;
      result.entries.emplace_back().SetName(number);
      ++result.zips.back().count;
    }
    EwsEntry& entry = result.entries[place->second];
    if (entry.Count() == kMostItems) return false;
    entry.AddItem(record);
  }
  return true;
}

EwsTable BuildEwsTable(const EwsParseResult& parsed) {
  EwsTable table;
  // Indexed by name number, while the loop runs in name order: with ADAMS 1 and BAKER 0, ADAMS
  // gets offset 0 and BAKER offset 6.
  std::vector<std::uint32_t> nameOffsets(parsed.names.size());
  for (const EwsStreetName& name : parsed.names) {
    nameOffsets.at(static_cast<std::size_t>(name.Number())) = static_cast<std::uint32_t>(table.names.size());
    table.names.insert(table.names.end(), name.Name().begin(), name.Name().end());
    table.names.push_back(0);
  }
  std::vector<std::uint32_t> entryOffsets;
  for (const EwsEntry& entry : parsed.entries) {
    entryOffsets.push_back(static_cast<std::uint32_t>(table.entries.size()));
    EwsEntry stored = entry;
    stored.SetName(static_cast<std::int32_t>(nameOffsets.at(static_cast<std::size_t>(entry.Name()))));
    // Grown before data() is taken, since growing may move the bytes.
    table.entries.resize(table.entries.size() + stored.ByteSize());
    stored.CopyTo(table.entries.data() + entryOffsets.back());
  }
  table.index.resize(EwsHeader::ByteSize() + EwsZipEntry::ByteSize() * parsed.zips.size());
  std::uint8_t* at = table.index.data() + parsed.header.CopyTo(table.index.data());
  for (EwsZipEntry zip : parsed.zips) {
    // Entries of 14, 11 and 11 bytes start at 0, 14 and 25, so entry number 2 becomes offset 25.
    // Each ZIP Code has at least one entry, which keeps the look-up in range.
    zip.first = static_cast<std::int32_t>(entryOffsets.at(static_cast<std::size_t>(zip.first)));
    at += zip.CopyTo(at);
  }
  return table;
}

bool LoadEwsTable(const std::string& ewsFolder, EwsTable& table, EwsLoadFailure& failure) {
  // Emptied first, so that a failure never leaves an older table behind.
  table = EwsTable{};
  const std::string path = EwsTextPath(ewsFolder);
  const auto fail = [&](std::int32_t status, std::int32_t kind) {
    failure = {status, kind, kFileEws, kEwsTextName, "Full File Pathname: " + path + "\n"};
    return true;
  };
  if (!platform::PathExists(path)) return fail(kStatusMissing, kErrorFind);
  const OpenFile file = OpenEwsText(path);
  if (file == nullptr) return fail(kStatusMissing, kErrorOpen);
  EwsParseResult parsed;
  if (!ParseEwsRecords(file.get(), parsed)) return fail(kStatusRead, kErrorRead);
  table = BuildEwsTable(parsed);
  return false;
}

std::string EwsModificationTimeText(std::int64_t secondsSinceEpoch) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return {};
  char text[64];
  // The names come from the tables above, so the text does not vary with the locale. It does vary
  // with the time zone: a changed zone gives another text and thus a rebuild.
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d\n", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return text;
}

namespace {

// The first line of the directory's ewsmodtime.txt; empty when there is none.
std::string StoredModificationTime(const std::string& path) {
  if (!platform::IsRegularFile(path)) return {};
  const OpenFile file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) return {};
  char line[kModificationLineLimit + 1] = {};
  // The line end that fgets keeps is needed, as the text compared with this one has it too.
  if (std::fgets(line, sizeof line, file.get()) == nullptr) return {};
  return line;
}

void StoreModificationTime(const std::string& path, const std::string& text) {
  const OpenFile file(std::fopen(path.c_str(), "wb"));
  // A failure only sets the error text: RebuildEwsFiles still reports success, and the files are
  // written again when the stored time does not match.
  if (file != nullptr && std::fputs(text.c_str(), file.get()) >= 0) return;
  DatabaseErrorText = "no ews filemod: ewsModTimeFilePath " + path;
}

// Writes one of the three files with write(file); a file that was read-only
// is read-only again afterwards.
template <typename Writer>
bool WriteEwsFile(const std::string& path, Writer write) {
  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;
  const bool readOnly = existed && (before.st_mode & S_IWUSR) == 0;
  if (readOnly) ::chmod(path.c_str(), before.st_mode | S_IWUSR);
  DirectoryFile file;
  bool written = file.Open(TextBuffer(path.c_str()), TextBuffer("wb")) == 1 && write(file);
  // Buffered bytes may fail to reach the file only at the flush, so it counts towards the result;
  // it stands first in order to run even after a failed write.
  if (file.Stream() != nullptr) written = std::fflush(file.Stream()) == 0 && written;
  file.Close();
  // Write permission is taken from group and others as well as from the owner.
  if (readOnly) ::chmod(path.c_str(), before.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH));
  return written;
}

bool WriteNames(DirectoryFile& file, const EwsTable& table) {
  const std::size_t n = std::fwrite(table.names.data(), 1, table.names.size(), file.Stream());
  file.AddBytes(static_cast<std::int32_t>(n));
  return n == table.names.size();
}

// The entries as the image holds them, with their names' offsets.
bool WriteEntries(DirectoryFile& file, const EwsTable& table) {
  for (std::size_t offset = 0; offset < table.entries.size();) {
    const EwsEntry stored(table.entries.data() + offset);
    if (!stored.Write(file)) return false;
    offset += stored.ByteSize();
  }
  return true;
}

bool WriteIndex(DirectoryFile& file, const EwsParseResult& parsed, const EwsTable& table) {
  if (!parsed.header.Write(file)) return false;
  for (std::size_t i = 0; i < parsed.zips.size(); ++i) {
    EwsZipEntry stored = parsed.zips[i];
    // Skips the header, the earlier nodes and the ZIP Code: node 1 has its offset at 6 + 10 + 4 =
    // 20. The parse result holds an entry number there, so the offset comes from the image.
    const std::uint8_t* at = table.index.data() + EwsHeader::ByteSize() + EwsZipEntry::ByteSize() * i + 4;
    stored.first = static_cast<std::int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24);
    if (!stored.Write(file)) return false;
  }
  return true;
}

}  // namespace

bool RebuildEwsFiles(const std::string& ewsFolder, const std::string& directoryFolder,
                     const EwsSizeListUpdate& updateSizeList) {
  const std::string textPath = EwsTextPath(ewsFolder);
  struct stat status {};
  if (::stat(textPath.c_str(), &status) != 0) return true;
  // Taken before the text is read: if ews.txt changes later, the older time is stored and the next
  // call sees a difference.
  const std::string timeText = EwsModificationTimeText(status.st_mtime);
  const std::string timePath = platform::ResolvePath(directoryFolder + kModificationTimeName);
  if (StoredModificationTime(timePath) == timeText) return true;
  const OpenFile file = OpenEwsText(textPath);
  if (file == nullptr) return true;
  EwsParseResult parsed;
  if (!ParseEwsRecords(file.get(), parsed)) return true;
  const EwsTable table = BuildEwsTable(parsed);
  const std::vector<std::pair<const char*, std::function<bool(DirectoryFile&)>>> files = {
      {"\\str\\ews.chr", [&](DirectoryFile& f) { return WriteNames(f, table); }},
      {"\\str\\ews.bin", [&](DirectoryFile& f) { return WriteEntries(f, table); }},
      {"\\str\\ews.ndx", [&](DirectoryFile& f) { return WriteIndex(f, parsed, table); }},
  };
  for (const auto& [name, write] : files) {
    const std::string path = platform::ResolvePath(directoryFolder + name);
    // The size is listed once the file is closed. The first failure ends the loop; files already
    // replaced stay, and the stored time is left alone so that the next call writes all three
    // again.
    if (!WriteEwsFile(path, write) || !updateSizeList(path)) return true;
  }
  StoreModificationTime(timePath, timeText);
  return false;
}
