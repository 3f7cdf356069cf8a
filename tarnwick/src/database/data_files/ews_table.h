#pragma once
// The early-warning data: streets by ZIP Code that are not yet in the
// directory, read from the text file ews.txt of their own folder and turned
// into three structures (little-endian, no padding):
// - names: every distinct street name in byte order, each followed by a NUL;
// - entries: per ZIP Code and street name, the entry of ews_records.h with
//   its name's offset and one item per text record, ZIP Codes ascending and
//   each ZIP Code's entries by name;
// - index: the 6-byte header, then per ZIP Code 10 bytes: ZIP Code, offset
//   of its first entry, entry count.
// With the table in memory the street check reads the three as images;
// otherwise they are written as \str\ews.chr, \str\ews.bin and \str\ews.ndx
// of the directory, once per change of ews.txt.
//
// The folder of ews.txt is given with its own trailing separator: the path
// is the folder text followed by "ews.txt". ews.txt comes from outside:
// anything it holds gives a table or a clear failure.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "database/data_files/ews_records.h"
#include "database/data_files/ews_street_name.h"

struct EwsTable {
  std::vector<std::uint8_t> names;
  std::vector<std::uint8_t> entries;
  std::vector<std::uint8_t> index;
};

// The table the loader fills (the early-warning option with the table in
// memory) and the directory release empties.
extern EwsTable EarlyWarningTable;
void ClearEwsTable();

struct EwsParseResult {
  EwsHeader header;
  std::vector<EwsStreetName> names;   // by name, numbered by first appearance
  std::vector<EwsEntry> entries;      // by ZIP Code, then in order of first record
  std::vector<EwsZipEntry> zips;      // ascending, first = entry number
};

// Reads every record of an open ews.txt. False when the records do not fit
// the stored layout (a street with more items, or a ZIP Code with more
// entries, than its 16-bit fields count).
bool ParseEwsRecords(std::FILE* file, EwsParseResult& result);

// The three structures of a parse result.
EwsTable BuildEwsTable(const EwsParseResult& parsed);

// How a load failed, for the directory's error state.
struct EwsLoadFailure {
  std::int32_t status = 0;     // 3: missing or unopenable, 2: beyond the layout
  std::int32_t errorKind = 0;  // 4 missing, 1 cannot be opened, 2 beyond the layout
  std::int32_t fileCode = 0;   // 11
  std::string fileName;        // "ews.txt"
  std::string diagnostic;      // "Full File Pathname: " + path + "\n"
};

// Builds the table from the folder's ews.txt. False on success; true on
// failure, with the table emptied and failure filled.
bool LoadEwsTable(const std::string& ewsFolder, EwsTable& table, EwsLoadFailure& failure);

// Records a written file's size in the directory's size list; false when
// that fails.
using EwsSizeListUpdate = std::function<bool(const std::string& path)>;

// Writes the three files into the directory's str folder and lists each
// size, unless the directory's \str\ewsmodtime.txt already holds ews.txt's
// modification time. The time is stored only after all three were written
// and listed, so a failed rebuild is tried again. False when all three were
// written and listed; true otherwise (also when nothing needed doing).
bool RebuildEwsFiles(const std::string& ewsFolder, const std::string& directoryFolder,
                     const EwsSizeListUpdate& updateSizeList);

// A modification time as ewsmodtime.txt holds it: local time as
// "Www Mmm dd hh:mm:ss yyyy" (day blank-padded) and a line end.
std::string EwsModificationTimeText(std::int64_t secondsSinceEpoch);
