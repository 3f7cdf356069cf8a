// What the database takes from the out.ndx header: the directory date and
// its text, and the offsets of the sections of out.ndx, out.bin and out.chr.
#include <cstdio>
#include <cstring>
#include <string>

#include "database/access/directory_words.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/lookup_options.h"

namespace {

constexpr std::size_t kCycleByte = 24;
constexpr std::size_t kDateBytes = 103;
// The date field takes bytes 103 to 106, and the flag at 108 is the last byte DecodeDirectoryDate
// reads, so its one length check of 109 bytes covers the cycle byte too.
constexpr std::size_t kFlagByte = 108;
constexpr std::int32_t kLatestYear = 2099;
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DecodedDate {
  DirectoryDate date;
  bool valid = false;
};

// month and yy are already scanned from the same four characters: "0319" arrives as 3 and 19 and
// gives 1 March 2019. The three codes below replace the year and set day 99, while the month is 99
// from the scan. Another code such as "9921" keeps month 99 with day 1 and year 2021.
DecodedDate DecodeTextDate(const std::uint8_t* bytes, int month, int yy) {
  DecodedDate decoded;
  decoded.valid = true;
  decoded.date.month = month;
  decoded.date.day = 1;
  if (std::memcmp(bytes, "9999", 4) == 0) {
    decoded.date.year = 9999;
    decoded.date.day = 99;
  } else if (std::memcmp(bytes, "9913", 4) == 0) {
    decoded.date.year = 2013;
    decoded.date.day = 99;
  } else if (std::memcmp(bytes, "9923", 4) == 0) {
    decoded.date.year = 2023;
    decoded.date.day = 99;
  } else {
    // The century turns at 90: 89 gives 2089 and 90 gives 1990.
    decoded.date.year = yy < 90 ? 2000 + yy : 1900 + yy;
  }
  // A month without a name (neither 1-12 nor 99) gives no date.
  if (month != 99 && (month < 1 || month > 12)) {
    decoded.valid = false;
    decoded.date.month = 0;
  }
  return decoded;
}

DecodedDate DecodeBinaryDate(std::uint8_t* bytes) {
  DecodedDate decoded;
  decoded.valid = true;
  if (lookupOptions.Get(Option::kPartialDirectory) != 0) {
    decoded.date.month = bytes[0];
    decoded.date.day = bytes[1];
    if (decoded.date.day < 1 || decoded.date.day > 31) {
      decoded.date.day = 0;
      decoded.valid = false;
    }
  } else {
    // This writes into the loaded header image itself, hence the non-const pointer. With its first
    // byte zero the field reads as empty text, so a later decode comes to this function again.
    bytes[0] = 0;
    decoded.date.day = 1;
    decoded.valid = false;
  }
  if (decoded.date.month < 1 || decoded.date.month > 12) {
    decoded.valid = false;
    decoded.date.month = 0;
  }
  // The low byte comes first: 0xE3 and 0x07 give 227 + 1792 = 2019.
  decoded.date.year = bytes[2] | (bytes[3] << 8);
  if (decoded.date.year > kLatestYear) {
    decoded.date.year = 0;
    decoded.valid = false;
  }
  return decoded;
}

// The validity test must come first: it leaves only months 1 to 12 and 99, and 99 has its own
// branch, so month - 1 stays inside the name table. Day 1 of month 3 in 2019 with letter C gives
// "01-Mar-2019 C".
std::string DateTextOf(const DecodedDate& decoded, char cycleLetter) {
  if (!decoded.valid) return "Unknown";
  char text[64];
  if (decoded.date.month == 99) {
    std::snprintf(text, sizeof text, "99-99-%4.4d %c", decoded.date.year, cycleLetter);
  } else {
    std::snprintf(text, sizeof text, "%2.2d-%s-%4.4d %c", decoded.date.day, kMonthNames[decoded.date.month - 1],
                  decoded.date.year, cycleLetter);
  }
  return text;
}

// A table of the section reaching its last value.
bool SectionFits(std::uint32_t offset, std::uint32_t reach, std::span<const std::uint8_t> tables) {
  return Spans(tables, offset, reach);
}

}  // namespace

bool AmsDatabase::DecodeDirectoryDate(bool force) {
  DirectoryDate& stored = directoryData.date;
  FileImage& header = directoryData.outNdx;
  const AmsDatabase* opening = OpeningDatabase.load();
  const std::int32_t status = DatabaseStatus.load();
  // Status 14 is what DirectoryInterface stores for an add-on of another month; the date can still
  // be decoded then. force skips the status test but not the length test.
  if ((!force && (opening == nullptr || (status != kStatusOpen && status != 14))) ||
      !Spans(header.View(), 0, kFlagByte + 1)) {
    stored.month = stored.day = stored.year = 0;
    return false;
  }
  std::uint8_t* bytes = header.bytes.get();
  stored.flag = bytes[kFlagByte] == 'Y' ? 'T' : static_cast<char>(bytes[kFlagByte]);
  char text[5] = {};
  std::memcpy(text, bytes + kDateBytes, 4);
  int month = 0;
  int yy = 0;
  // Text is tried first. Binary bytes 3, 15, 0xE3, 7 hold no digit for the scan, so sscanf does
  // not return 2 and they are decoded as a binary date.
  const DecodedDate decoded = std::sscanf(text, "%2d%2d", &month, &yy) == 2
                                  ? DecodeTextDate(bytes + kDateBytes, month, yy)
                                  : DecodeBinaryDate(bytes + kDateBytes);
  const char cycleLetter = static_cast<char>(static_cast<std::int8_t>(bytes[kCycleByte] + 64));
  dateText_ = DateTextOf(decoded, cycleLetter);
  // The struct assignment would overwrite the flag read above, which neither decoder fills.
  const char keptFlag = stored.flag;
  stored = decoded.date;
  stored.flag = keptFlag;
  return decoded.valid;
}

bool AmsDatabase::MapDirectorySections() {
  DirectorySections s;
  const FileImage& ndx = directoryData.outNdx;
  const FileImage& bin = directoryData.outBin;
  const FileImage& chr = directoryData.outChr;
  s.sectionA = ReadBigEndian(ndx.View(), 64, 4);
  s.sectionB = ReadBigEndian(ndx.View(), 68, 4);
  // The offsets do not follow the letters: section D's stands at 72, before section C's at 76.
  s.sectionD = ReadBigEndian(ndx.View(), 72, 4);
  s.sectionC = ReadBigEndian(ndx.View(), 76, 4);
  s.segmentArea = ReadBigEndian(ndx.View(), 92, 4);
  // The section tables and the state table lie before the trailer's marks,
  // which take the last 4,096 bytes: a file whose tables run into them is
  // cut or padded.
  const std::span<const std::uint8_t> tables =
      ndx.View().first(ndx.size > kTrailerMarks ? ndx.size - kTrailerMarks : 0);
  // A reach ends where the last field taken from the section ends: section D's region table offset
  // stands at 20 and takes 4 bytes, hence 24. The 96 covers the header's own segment area offset
  // at 92.
  const bool sectionsFit = Spans(tables, 0, 96) && SectionFits(s.sectionA, 36, tables) &&
                           SectionFits(s.sectionB, 16, tables) && SectionFits(s.sectionC, 32, tables) &&
                           SectionFits(s.sectionD, 24, tables);
  if (sectionsFit) {
    s.scfTable = ReadDirectoryWord(ndx.View(), s.sectionB + 8ull);
    s.scfInformation = ReadDirectoryWord(ndx.View(), s.sectionB + 12ull);
    s.stateTable = ReadDirectoryWord(ndx.View(), s.sectionD + 12ull);
    s.stateAbbreviations = ReadBigEndian(ndx.View(), s.sectionD + 8ull, 4);
    s.stateCount = ReadBigEndian(ndx.View(), s.sectionD + 16ull, 2);
    s.regionTable = ReadBigEndian(ndx.View(), s.sectionD + 20ull, 4);
    s.textArea = ReadDirectoryWord(ndx.View(), s.sectionA + 8ull);
    s.baseEntries = ReadBigEndian(ndx.View(), s.sectionA + 12ull, 4);
    s.textIndex = ReadDirectoryWord(ndx.View(), s.sectionA + 16ull);
    s.textIndexLength = static_cast<std::int32_t>(ReadDirectoryWord(ndx.View(), s.sectionA + 32ull));
    s.segmentRecords = ReadBigEndian(ndx.View(), 100, 2);
  }
  s.mapped = sectionsFit && Spans(bin.View(), s.segmentArea, 0) && Spans(bin.View(), s.scfTable, 2ull * kScfCount) &&
             Spans(bin.View(), s.scfInformation, 0) && Spans(tables, s.stateTable, 44ull * s.stateCount) &&
             Spans(chr.View(), s.stateAbbreviations, 0) && Spans(chr.View(), s.textArea, 0) &&
             Spans(bin.View(), s.textIndex, 0);
  // The sections are stored on failure too, with mapped false. DatabaseStatus is left to the
  // caller: LoadDeferredFiles stores kStatusLoader.
  directoryData.sections = s;
  if (s.mapped) return true;
  SetErrorFileName("\\out\\out.ndx");
  SetErrorDiagnostic(directoryData.folder + "\\out\\out.ndx");
  directoryErrorState.errorKind = kErrorFileRead;
  directoryErrorState.fileCode = kFileIdDirectory;
  DatabaseErrorText = "Section error in file: " + directoryData.folder + "\\out\\out.ndx";
  return false;
}
