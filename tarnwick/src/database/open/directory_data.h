#pragma once
// The process-wide view of the open directory: the folder, the files loaded
// whole, the street data files (in memory by hundred-group parts, or open
// handles), the values taken from the out.ndx header, the trailer marks, the
// per-hundred street-data table, the section offsets and the directory date.
// Written only by the open and its loader, read without locks afterwards;
// ReleaseDirectoryData (directory_release.h) returns everything to empty.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/file_image.h"

inline constexpr int kStreetDataFiles = 10;
inline constexpr int kStreetDataGroups = 100;
// The highest ZIP Code the street data can hold.
inline constexpr std::int32_t kHighestStreetZip = 99999;
inline constexpr std::size_t kTrailerMarks = 4096;
inline constexpr int kHundredGroups = 1000;
// The SCFs (three-digit ZIP Code prefixes) a directory can hold.
inline constexpr int kScfCount = 1000;

// The offsets that the out.ndx header and its sections give, each checked to
// lie inside its image when mapped.
struct DirectorySections {
  bool mapped = false;
  std::uint32_t sectionA = 0, sectionB = 0, sectionC = 0, sectionD = 0;  // in out.ndx
  std::uint32_t segmentArea = 0;                                          // in out.bin
  std::uint32_t scfTable = 0, scfInformation = 0;                         // in out.bin
  std::uint32_t stateTable = 0;                                           // in out.ndx
  std::uint32_t stateCount = 0;
  std::uint32_t regionTable = 0;     // in out.bin
  std::uint32_t segmentRecords = 0;  // records ahead of the segment bitmaps
  std::uint32_t baseEntries = 0;     // in out.bin
  std::uint32_t stateAbbreviations = 0;  // in out.chr
  std::uint32_t textArea = 0;            // in out.chr
  std::uint32_t textIndex = 0;           // in out.bin
  std::int32_t textIndexLength = 0;
};

struct DirectoryDate {
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t year = 0;
  char flag = 0;
};

struct StreetDataFile {
  std::uint32_t size = 0;
  std::array<std::int32_t, kStreetDataGroups> segmentSize{};
  std::array<std::int32_t, kStreetDataGroups> segmentStart{};
  std::array<FileImage, kStreetDataGroups> segments;
  std::FILE* handle = nullptr;
};

struct DirectoryData {
  std::string folder;
  std::string ewsFolder;

  FileImage outNdx, outChr, outBin, outZip, pobNdx, rrtNdx, strrefNdx, crNdx, zipdat;
  FileImage locationBin, lacs, zipmoveZpm, zipmoveNdx, pobBin, rrtBin;
  FileImage commonStreetsNdx, commonStreetsBin, commonFirmsNdx, commonFirmsBin, strfrmChr, rectype;
  FileImage extCountyBin, extCountyNdx, extSplitCounty, extSplitState, extCongdistBin, extCongdistNdx;
  FileImage extSplitCongdist, countyCodes, zipCountyFromCs;
  std::uint32_t extSplitCountyCount = 0, extSplitStateCount = 0, extSplitCongdistCount = 0;
  std::uint32_t lacsCount = 0, zipmoveCount = 0, rectypeCount = 0;
  std::uint32_t zipdatSize = 0, lacsSize = 0, zipmoveNdxSize = 0, rectypeSize = 0, outNdxSize = 0;
  std::vector<std::uint32_t> commonStreetSlots, commonFirmSlots;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> strfrmStream{nullptr, &std::fclose};

  std::array<StreetDataFile, kStreetDataFiles> streetFiles;
  std::array<std::int32_t, kHundredGroups> firstOffsets{};
  std::array<std::int32_t, kHundredGroups> spans{};

  // From the out.ndx header.
  std::int8_t cycle = 0;
  std::int8_t formatVersion = 0;
  bool newFormat = false;
  bool cycle7 = false;
  bool oldLocation = false;
  std::array<std::uint8_t, kTrailerMarks> markedOne{};
  std::array<std::uint8_t, kTrailerMarks> markedTwo{};
  bool trailer = false;

  DirectorySections sections;
  DirectoryDate date;
};

extern DirectoryData directoryData;
