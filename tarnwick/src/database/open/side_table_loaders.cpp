// The loaders of the directory's text and small binary side tables. Each
// fills its table, reports its own failure (row status, DatabaseStatus 2,
// the failure text) and leaves the row's status empty on success.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/directory_path.h"
#include "database/open/holdouts.h"
#include "support/read_whole_file.h"
#include "support/regular_file.h"

namespace {

// The row, the path and the size of a side table.
std::string StartSideTable(std::string_view name, FileStatusEntry& row) {
  // The row gets its name and size before anything is read, so a failed load still shows them; a
  // missing file shows size 0. CurrentLoadPath keeps this path after the loader returns.
  SetRowName(row, name);
  const std::string path = MakeDirectoryPath(directoryData.folder, name);
  SetRowSize(row, DirectoryFileSize(path));
  CurrentLoadPath = path;
  return path;
}

// The text must bring its own trailing blanks, since the path is joined directly to it.
void ReportSideTableFailure(FileStatusEntry& row, std::string_view text, const std::string& path) {
  SetRowStatus(row, kRowReadFailed);
  DatabaseStatus.store(kStatusReadError);
  DatabaseErrorText = std::string(text) + path;
}

// The file's bytes as binary records are read.
std::optional<std::string> ReadSideTableBytes(const std::string& path) {
  struct stat status {};
  std::FILE* file = OpenRegularFile(path, status);
  // No value means that the file did not open. An empty file gives an empty string instead, which
  // the loaders accept as a table without records.
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char piece[65536];
  std::size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.append(piece, got);
  std::fclose(file);
  return bytes;
}

// Neighbouring, leading and trailing separators give no empty fields: "a;;b" split at ";" gives
// "a" and "b". The views point into the text behind line, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line, std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find_first_of(separators, start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) fields.push_back(line.substr(start, end - start));
    // At the end of the line this makes start one more than the size, which ends the loop.
    start = end + 1;
  }
  return fields;
}

// Blank lines drop out as empty fields do, but a '\r' before the line break stays for the line
// handlers to remove.
std::vector<std::string_view> SplitLines(std::string_view text) { return SplitFields(text, "\n"); }

std::int32_t DecimalField(std::string_view field) {
  // The copy supplies the terminating NUL that a view lacks. Parsing stops at the first character
  // that is not a digit, and text without a leading number gives 0.
  return static_cast<std::int32_t>(std::strtol(std::string(field).c_str(), nullptr, 10));
}

std::int32_t HexField(std::string_view field) {
  return static_cast<std::int32_t>(std::strtoul(std::string(field).c_str(), nullptr, 16));
}

// Records of a width, the last accepted when it has at least the least
// bytes; each given to the handler.
template <typename Handler>
void ForEachRecord(std::string_view bytes, std::size_t width, std::size_t least, Handler handle) {
  // With width 21 and least 19, 40 bytes give two records, the second of 19 bytes, while 39 bytes
  // give one. A handler may therefore count on least bytes only, not on the full width. Testing at
  // against the size first keeps the unsigned subtraction from wrapping.
  for (std::size_t at = 0; at < bytes.size() && bytes.size() - at >= least; at += width) {
    handle(bytes.substr(at, width));
  }
}

void AddLocationRange(std::string_view line) {
  // "123:1F|A|2B" is stored under 123 with value 31 and the one code pair "A" and 43: the key is
  // decimal, the other numbers hexadecimal.
  const std::vector<std::string_view> fields = SplitFields(line, ":;|\r");
  if (fields.size() < 2) return;
  LocationRange range;
  range.value = HexField(fields[1]);
  // The fields from the third on are taken in pairs; a last one without a partner is dropped.
  for (std::size_t i = 2; i + 1 < fields.size(); i += 2) {
    range.codes.emplace_back(std::string(fields[i].substr(0, 51)), HexField(fields[i + 1]));
  }
  LocationRangeTable[DecimalField(fields[0])] = std::move(range);
}

void AddZipSplitGroups(std::string_view line) {
  // The length of a token decides what it is: five characters or more make a range, fewer start a
  // new group. "12345 1 0001-0050 2 0051-0099" stores group 1 with range 1 to 50 and then group 2
  // with range 51 to 99, both under 12345.
  const std::vector<std::string_view> fields = SplitFields(line, " ;\r\t");
  if (fields.size() < 2) return;
  const std::int32_t zip = DecimalField(fields[0]);
  ZipSplitGroup group;
  group.group = static_cast<std::uint16_t>(DecimalField(fields[1]));
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::string_view token = fields[i];
    if (token.size() >= 5) {
      // The first number ends at the character in fifth place, and the second starts right after
      // it, so the first must fill four characters.
      group.ranges.emplace_back(static_cast<std::uint16_t>(DecimalField(token)),
                                static_cast<std::uint16_t>(DecimalField(token.substr(5))));
      continue;
    }
    ZipSplitStateTable.emplace(zip, std::move(group));
    // A moved-from group has no dependable content, so the next one starts from a fresh value.
    group = ZipSplitGroup{};
    group.group = static_cast<std::uint16_t>(DecimalField(token));
  }
  // The loop stores a group only when the next begins, so the last is stored here, even one
  // without ranges.
  ZipSplitStateTable.emplace(zip, std::move(group));
}

void AddGeneralDeliveryKey(std::string_view line) {
  // Only the first blank divides the line, so the text may hold blanks itself: "123 MAIN ST"
  // stores "MAIN ST" under 123. A line without a blank stores an empty text, and one that starts
  // with a blank is skipped.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t blank = line.find(' ');
  if (line.empty() || blank == 0) return;
  const std::string_view text = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
  GeneralDeliveryKeyTable[DecimalField(line.substr(0, blank))] = std::string(text);
}

}  // namespace

void AmsDatabase::LoadNonDeliveryCountyRoutes(std::string_view name, FileStatusEntry& row) {
  // Set before the read and cleared on failure. LoadGeneralDeliveryKeys clears the same flag when
  // it fails, so it has to run after this loader, or its 0 would be overwritten.
  RouteTablesPresent = 1;
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    RouteTablesPresent = 0;
    ReportSideTableFailure(row, "open Error on  ", path);
    return;
  }
  for (std::string_view line : SplitLines(*text)) AddLocationRange(line);
}

void AmsDatabase::LoadZipSplitStates(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    ReportSideTableFailure(row, "read Error on  ", path);
    return;
  }
  for (std::string_view line : SplitLines(*text)) AddZipSplitGroups(line);
}

void AmsDatabase::LoadGeneralDeliveryKeys(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    RouteTablesPresent = 0;
    ReportSideTableFailure(row, "read Error on  ", path);
    return;
  }
  for (std::string_view line : SplitLines(*text)) AddGeneralDeliveryKey(line);
}

bool AmsDatabase::LoadHoldoutsWithoutDefault(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> bytes = ReadSideTableBytes(path);
  if (!bytes) {
    ReportSideTableFailure(row, "open Error on  ", path);
    return false;
  }
  // The format version picks the capacities, so it must be set before this call. A refused file
  // leaves the holdout table empty.
  if (FillHoldoutTable(*bytes, directoryData.formatVersion) == HoldoutFill::kFilled) return true;
  // More records, or higher ZIP Codes, than the format's areas hold.
  SetRowStatus(row, kRowSizeIncorrect);
  DatabaseErrorText = "capacity Error on  " + path;
  return false;
}

bool AmsDatabase::LoadCityAbbreviations(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> bytes = ReadSideTableBytes(path);
  if (!bytes) {
    ReportSideTableFailure(row, "read Error on  ", path);
    return false;
  }
  // Each record advances 21 bytes, of which the first 6 are the key and the next 13 the text,
  // stored with any padding. The last 2 are not read, so the final record may lack them. A
  // repeated key keeps the later text.
  ForEachRecord(*bytes, 21, 19, [](std::string_view record) {
    CityAbbreviationMap[std::string(record.substr(0, 6))] = std::string(record.substr(6, 13));
  });
  return true;
}

bool AmsDatabase::LoadPoBoxDeliveryZones(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> bytes = ReadSideTableBytes(path);
  if (!bytes) {
    ReportSideTableFailure(row, "read Error on  ", path);
    return false;
  }
  // Five of every seven bytes are kept, in file order.
  ForEachRecord(*bytes, 7, 5, [](std::string_view record) { PoBoxZoneList.emplace_back(record.substr(0, 5)); });
  return true;
}

bool AmsDatabase::LoadCrossStateCities(std::string_view name, FileStatusEntry& row) {
  const std::string path = StartSideTable(name, row);
  const std::optional<std::string> bytes = ReadSideTableBytes(path);
  if (!bytes) {
    ReportSideTableFailure(row, "read Error on  ", path);
    return false;
  }
  // Bytes 0 to 5 are the key, 6 and 7 a decimal number, and 8 to 35 the name, which makes the
  // least length 36.
  ForEachRecord(*bytes, 38, 36, [](std::string_view record) {
    CrossStateCity city;
    city.number = DecimalField(record.substr(6, 2));
    city.name = std::string(record.substr(8, 28));
    CrossStateCityTable[std::string(record.substr(0, 6))] = std::move(city);
  });
  return true;
}

bool AmsDatabase::LoadCarrierRouteMultiMatch(FileStatusEntry& row) {
  static constexpr std::string_view kName = "\\str\\crrtmultimatch.bin";
  const std::string path = StartSideTable(kName, row);
  const std::optional<std::string> bytes = ReadSideTableBytes(path);
  if (!bytes) {
    // Unlike the loaders above, a failed open here is reported as a missing file and also logged,
    // and success marks the row as loaded instead of leaving its status alone.
    SetRowStatus(row, kRowOpenFailed);
    LogDirectoryError(path, "Open error");
    NameOpenFailure(kName, path);
    DatabaseStatus.store(kStatusFileMissing);
    return false;
  }
  // A short last record is kept only when it holds every column; an empty
  // record is skipped.
  ForEachRecord(*bytes, CarrierRouteMultiMatchRecord::kRecordBytes, CarrierRouteMultiMatchRecord::kTextBytes,
                [](std::string_view record) {
                  if (CarrierRouteMultiMatchRecord::IsEmptyRecord(record)) return;
                  CarrierRouteMultiMatch.push_back(CarrierRouteMultiMatchRecord::Parse(record));
                });
  SetRowStatus(row, kRowLoaded);
  return true;
}
