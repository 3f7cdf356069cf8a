/*
 * Builds the table of return codes from fixed-width text rows, which come either from a file or
 * from the rows built in here. Both sources go through ApplyRow, which reads flags, kinds and
 * texts by their position in the row and stores the entry under its code. CreateDefault first lays
 * its rows out in the file's format, so there is only one parser to keep in step with that format.
 * While rows are applied, the table also notes which code stands for no match and which for a
 * daily delete.
 */
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"

#include <string>
#include <string_view>

#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "platform/ascii.h"

namespace NcoaLink {

namespace {

// A built-in row: code, the flag columns 2 to 20, the two texts.
struct BuiltInReturnCodeRow {
  // Two characters, padded with a blank where the code has only one, as in "A ".
  const char* code;
  // The first character lands at row offset 2, so index i here is offset i + 2 in ApplyRow. There
  // must be 19 of them to reach offset 20.
  const char* columns;
  const char* shortText;
  const char* longText;
};

// The rows with texts of their own; every other code from 00 to 99 is
// reserved.
constexpr BuiltInReturnCodeRow kNamedReturnCodeRows[] = {
    {"00", "SSYNNNNNNNNCNNNNNNN", "NO COA MATCH",
     "NO COA MATCH -MATCH WAS NOT FOUND WITH GIVEN INPUT NAME, ADDRESS AND MATCHING LOGIC"},
    {"01", "DSNNYNYNYNNNNNNNNNN", "COA MATCH - FOREIGN MOVE",
     "COA MATCH - FOREIGN MOVE - MATCH FOUND, BUT NEW ADDRESS OUTSIDE USPS DELIVERY AREA - A NEW ADDRESS CAN NOT BE PROVIDED"},
    {"02", "DSNNYNYNYNNNNNNNNNN", "COA MATCH - MOVE LEFT NO ADDRESS",
     "COA MATCH - MOVE LEFT NO ADDRESS - MATCH FOUND, BUT NEW ADDRESS WAS NOT PROVIDED TO THE USPS - A NEW ADDRESS CAN NOT BE PROVIDED"},
    {"03", "DSNNYNYNYNNNNNNNNNN", "COA MATCH - PO BOX CLOSED NO FORWARDING ADDRESS",
     "COA MATCH - PO BOX CLOSED NO FORWARDING ADDRESS - MATCH FOUND, BUT NEW ADDRESS WAS NOT PROVIDED TO THE USPS - A NEW ADDRESS CAN NOT BE PROVIDED"},
    {"04", "DSNNNNNYNYNNNYNNYNN", "CANNOT MATCH COA - STREET ADDRESS WITH SECONDARY",
     "CANNOT MATCH COA - A COA WAS FOUND UTILIZING THE LAST NAME AND ADDRESS BUT THE INPUT DID NOT CONTAIN A SECONDARY NUMBER AND THE COA CONTAINED A SECONDARY NUMBER"},
    {"05", "DSNNYNYNYNNNNNNNNNY", "COA MATCH - A NEW ADDRESS CAN NOT BE PROVIDED",
     "COA MATCH - A NEW ADDRESS CAN NOT BE PROVIDED - THE DPBC REPRESENTS MORE THAN ONE ADDRESS - THE NEW ADDRESS CAN NOT BE PROVIDED"},
    {"06", "DSNNNNNYNYNNYNYNNNN", "CANNOT MATCH COA - MIDDLE NAME CONFLICT",
     "CANNOT MATCH COA - MIDDLE NAME CONFLICT - MORE THAN ONE COA AND THE MIDDLE NAMES OR INITIALS ON THE COA'S ARE DIFFERENT - NEW ADDRESS CAN NOT BE PROVIDED DUE TO UNRESOLVED CONFLICT"},
    {"07", "DSNNNNNYNYNNYNYNNNN", "CANNOT MATCH COA - GENDER CONFLICT",
     "CANNOT MATCH COA - GENDER CONFLICT - MORE THAN ONE COA EXISTS AND THE GENDERS ON THE COA'S ARE DIFFERENT - NEW ADDRESS CAN NOT BE PROVIDED DUE TO UNRESOLVED CONFLICT"},
    {"08", "DSNNNNNYNYNNNNYNNNN", "CANNOT MATCH COA - CONFLICTING INSTRUCTIONS",
     "CANNOT MATCH COA - CONFLICTING INSTRUCTIONS - MORE THAN ONE COA EXISTS WITH DIFFERENCES IN THE NEW ADDRESS - NEW ADDRESS CAN NOT BE PROVIDED DUE TO UNRESLOVED CONFLICT"},
    {"09", "DSNNNNNYNYNNNYNNNYN", "CANNOT MATCH COA - HIGHRISE DEFAULT",
     "CANNOT MATCH COA - HIGHRISE DEFAULT - FAMILY COA WITH HIGH-RISE ADDRESS ZIP+4 CODED TO BUILDING DEFAULT - INDIVIDUAL NAME INFORMATION REQUIRED FOR MATCH MISSING OR NOT MATCH COA"},
    {"10", "DSNNNNNYNYNNNYNNNYN", "CANNOT MATCH COA - RURAL DEFAULT",
     "CANNOT MATCH COA - RURAL DEFAULT - FAMILY COA WITH RURAL ROUTE OR HIGHWAY CONTRACT ADDRESS ZIP+4 CODED TO A ROUTE DEFAULT - INDIVIDUAL NAME INFORMATION REQUIRED FOR MATCH MISSING OR NOT MATCH COA"},
    {"11", "DSNNNNNYNYNYYNNNYNN", "CANNOT MATCH COA - INSUFFICIENT COA NAME",
     "CANNOT MATCH COA - INDIVIDUAL MATCH - INSUFFICIENT COA NAME FOR MATCH - INDIVIDUAL NAME INFORMATION ON THE COA IS INSUFFICIENT TO ALLOW A MATCH"},
    {"12", "SSNNNNNYNNYNYNNYNNN", "CANNOT MATCH COA - MIDDLE NAME TEST FAILED",
     "CANNOT MATCH COA - MIDDLE NAME TEST FAILED - INPUT MIDDLE NAME INFORMATION DOES NOT MATCH COA MIDDLE NAME INFORMATION - MATCH NOT ALLOWED - NEW ADDRESS CAN NOT BE PROVIDED"},
    {"13", "SSNNNNNYNNYYYNNYNNN", "CANNOT MATCH COA - GENDER TEST FAILED",
     "CANNOT MATCH COA - GENDER TEST FAILED - INPUT GENDER INFORMATION DOES NOT MATCH COA GENDER INFORMATION - MATCH NOT ALLOWED - NEW ADDRESS CAN NOT BE PROVIDED"},
    {"14", "SNNNYNYNYNNNNNNNNNY", "COA MATCH - NEW ADDRESS WOULD NOT CONVERT",
     "COA MATCH - NEW ADDRESS WOULD NOT CONVERT AT RUNTIME - ADDRESS COULD NOT BE CONVERTED TO A DELIVERABLE ADDRESS - THE NEW ADDRESS COULD NOT BE PROVIDED"},
    {"15", "SSNNNNNYNNYYYNNNYNN", "CANNOT MATCH COA - INDIVIDUAL NAME INSUFFICIENT",
     "CANNOT MATCH COA - INDIVIDUAL NAME INSUFFICIENT - THE INPUT DOES NOT CONTAIN A FIRST NAME OR CONTAINS INITIALS ONLY - THE INDIVIDUAL NAME INFORMATION REQUIRED TO MAKE MATCH WAS MISSING FROM INPUT"},
    {"16", "SSNNNNNYNNYNYNNYNYN", "CANNOT MATCH COA - SECONDARY NUMBER DISCREPANCY",
     "CANNOT MATCH COA - SECONDARY NUMBER DISCREPANCY - EITHER THERE IS CONFLICTING SECONDARY INFORMATION OR INPUT HAD SECONDARY INFORMATION AND MATCHED TO A FAMILY RECORD WITHOUT SECONDARY INFORMATION"},
    {"17", "SSNNNNNYNNYYYNNNYNN", "CANNOT MATCH COA - OTHER INSUFFICIENT NAME",
     "CANNOT MATCH COA - OTHER INSUFFICIENT NAME - INPUT NAME IS DIFFERENT OR NOT SUFFICIENT ENOUGH TO PRODUCE A MATCH"},
    {"18", "DSNNNNNYNYNNNYNYNNN", "CANNOT MATCH COA - GENERAL DELIVERY",
     "CANNOT MATCH COA - GENERAL DELIVERY - THE INPUT RECORD MATCHED TO A FAMILY RECORD FROM A GENERAL DELIVERY ADDRESS - THIS ADDRESS TYPE REQUIRES AN INDIVIDUAL NAME MATCHING TO OBTAIN A MATCH"},
    {"19", "DSNNYNYNYNNNNNNNNNY", "FOUND COA - ADDRESS NOT ZIP+4, DPV, OR TEMPORARY",
     "FOUND COA - NEW ADDRESS NOT ZIP+4 CODED, PRIMARY NOT DPV CONFIRMED, OR TEMPORARY COA - THE NEW ADDRESS COULD NOT BE PROVIDED"},
    {"20", "DSNNNNNYNYNNNNYNNNN", "CANNOT MATCH COA - CONFLICTING DIRECTIONS",
     "CANNOT MATCH COA - CONFLICTING DIRECTIONS AFTER RECHAINING - MULTIPLE COA'S EXIST BUT CONTAIN DIFFERENT NEW ADDRESSES"},
    {"66", "SSNYNNNNNNNNNNNNNNY", "DAILY DELETE",
     "DAILY DELETE - COA IS PENDING DELETION FROM THE MASTER FILE"},
    {"77", "DPNNNNNNNNNNNNNNNNN", "ANKLINK PRIMARY RETURN CODE",
     "ANKLINK PRIMARY RETURN CODE - INDICATES THAT THE INPUT MATCHED TO AN ANKLINK RECORD WITH A MOVE EFFECTIVE DATE BEWTWEEN 19 & 48 MONTHS OLD - WILL NEVER PROVIDE A NEW ADDRESS"},
    {"91", "SSNNYYNNYNNNYNNNNNN", "COA MATCH - SECONDARY NUMBER DROPPED FROM COA",
     "COA MATCH - SECONDARY NUMBER DROPPED FROM COA - MATCHED TO AN INDIVIDUAL COA - THE COA CONTAINED A SECONDARY NUMBER AND THE INPUT DID NOT CONTAIN A SECONDARY NUMBER - A NEW ADDRESS IS PROVIDED"},
    {"92", "SSNNYYNNYNNNYNNNNNN", "COA MATCH - SEC NUMBER OR TRAILING ALPHA DROPPED",
     "COA MATCH - SECONDARY NUMBER OR TRAILING ALPHA DROPPED - MATCHED TO AN INDIVIDUAL COA - THE INPUT CONTAINED A SECONDARY NUMBER OR A SINGLE TRAILING ALPHA - A NEW ADDRESS IS PROVIDED"},
    {"A ", "SSNNYYNNYNNNNNNNNNN", "COA MATCH",
     "COA MATCH - A NEW ADDRESS IS PROVIDED"},
};

// Parsed, this gives false for the flags, kind 2 for column 3 and kind 1 for column 13.
constexpr char kReservedColumns[] = "NNNNNNNNNNNNNNNNNNN";
constexpr char kReservedText[] = "RESERVED.";
// Code 23 is written without the full stop.
constexpr char kReservedText23[] = "RESERVED";

// The texts lie back to back: the short one takes offsets 52 to 101 and the long one 102 to 297.
// Changing one number means changing its neighbours and the file format with them.
constexpr std::size_t kShortTextColumn = 52;
constexpr std::size_t kShortTextLength = 50;
constexpr std::size_t kLongTextColumn = 102;
constexpr std::size_t kLongTextLength = 196;

// A row laid out as the return code file holds it.
std::string BuiltInRowText(std::string_view code, std::string_view columns, std::string_view shortText,
                           std::string_view longText) {
  // Starting from blanks pads the fields, and TrimmedField takes that padding off again. Each
  // replace overwrites as many characters as it inserts, so a short text longer than its 50
  // characters would run into the long text.
  std::string row(CNcoaLinkReturnCodeTable::kRowLength, ' ');
  row.replace(0, code.size(), code);
  row.replace(2, columns.size(), columns);
  row.replace(kShortTextColumn, shortText.size(), shortText);
  row.replace(kLongTextColumn, longText.size(), longText);
  // The line feed takes the last character of the row, so kRowLength counts it.
  row.back() = '\n';
  return row;
}

// Accepts both cases, given the capital: for 'S' the second test compares with 's'.
bool IsLetter(char c, char upper) { return c == upper || c == upper - 'A' + 'a'; }

int KindOf(char c, const char* letters, int fallback) {
  // The kind is the letter's position in the list, so the order of the letters is part of the
  // meaning. With "PSN", P gives 0, S gives 1 and N gives 2; a letter not listed gives the
  // fallback.
  for (int kind = 0; letters[kind] != 0; ++kind) {
    if (IsLetter(c, letters[kind])) return kind;
  }
  return fallback;
}

CNcoaLinkReturnCode CodeOfRow(const char* row) {
  // The code starts zeroed and blanks are skipped, so "A " becomes 'A' followed by a zero. Since
  // the result is the key in rows_, a lookup has to use this form and not the blank-padded one.
  CNcoaLinkReturnCode code{};
  std::size_t n = 0;
  for (int i = 0; i < 2; ++i) {
    if (row[i] != ' ') code[n++] = row[i];
  }
  return code;
}

// Only the end is trimmed; leading blanks stay, and a field of nothing but blanks becomes empty.
platform::CString TrimmedField(const char* data, std::size_t length) {
  std::size_t end = length;
  while (end > 0 && platform::ascii::IsSpace(data[end - 1])) --end;
  return platform::CString(std::string(data, end));
}

}  // namespace

// Needs a row readable up to the end of the long text and no ending zero, as each field is taken
// by offset and length. A second row with the same code replaces the first.
void CNcoaLinkReturnCodeTable::ApplyRow(const char* row) {
  CNcoaLinkReturnCodeEntry parsed;
  parsed.code = CodeOfRow(row);
  parsed.column2Flag = IsLetter(row[2], 'S');
  // An unknown letter counts as N. The built-in code 77 has P here and gets 0, while code 00 has S
  // and gets 1.
  parsed.column3Kind = KindOf(row[3], "PSN", 2);
  // Element 0 is row offset 4, so an index is the column number less 4.
  for (std::size_t i = 0; i < parsed.columns4To12.size(); ++i) parsed.columns4To12[i] = IsLetter(row[4 + i], 'Y');
  // The list order differs from the one for column 3: Y is 0, N is 1 and C is 2. The columns of
  // code 00 have their C at index 11, which is offset 13, so it gets 2. Unknown letters count as
  // N.
  parsed.column13Kind = KindOf(row[13], "YNC", 1);
  for (std::size_t i = 0; i < parsed.columns14To20.size(); ++i) parsed.columns14To20[i] = IsLetter(row[14 + i], 'Y');
  parsed.shortText = TrimmedField(row + kShortTextColumn, kShortTextLength);
  parsed.longText = TrimmedField(row + kLongTextColumn, kLongTextLength);
  // Offset 4 marks the no match code and offset 5 the daily delete code. Among the built-in rows
  // only 00 has a Y in the first and only 66 in the second. If several rows of a file are marked,
  // the last one wins.
  if (parsed.columns4To12[0]) noMatchCode_ = parsed.code;
  if (parsed.columns4To12[1]) dailyDeleteCode_ = parsed.code;
  rows_[parsed.code] = parsed;
}

CGenericError CNcoaLinkReturnCodeTable::Open(const platform::CString& path) {
  CNcoaLinkFileTable file;
  const CGenericError opened = file.Open(path);
  // Returning before the clear keeps the present rows when the file does not open.
  if (opened.IsError()) return opened;
  rows_.clear();
  // Whole division ignores an incomplete row at the end of the file.
  const std::uint64_t rowCount = file.GetSize() / kRowLength;
  char row[kRowLength];
  for (std::uint64_t i = 0; i < rowCount; ++i) {
    if (!file.Read(i * kRowLength, kRowLength, row)) return file.GetLastError();
    ApplyRow(row);
  }
  return CGenericError::NoError();
}

std::shared_ptr<CNcoaLinkReturnCodeTable> CNcoaLinkReturnCodeTable::CreateDefault() {
  auto table = std::make_shared<CNcoaLinkReturnCodeTable>();
  std::size_t named = 0;
  for (int number = 0; number < 100; ++number) {
    const std::string code = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
    // One index walks through the named rows while the numbers count up, so those rows must stay
    // in ascending code order. A row out of order would not be matched, and every numbered code
    // after it would turn out reserved. After 20 the index waits at 66, so 21 to 65 are reserved.
    // After 92 it rests on the "A " row, which no number equals, so it stays inside the array.
    const BuiltInReturnCodeRow& next = kNamedReturnCodeRows[named];
    if (code == next.code) {
      // The temporary row lives until the call ends, which is enough because ApplyRow copies what
      // it keeps.
      table->ApplyRow(BuiltInRowText(next.code, next.columns, next.shortText, next.longText).c_str());
      ++named;
    } else {
      const char* text = number == 23 ? kReservedText23 : kReservedText;
      table->ApplyRow(BuiltInRowText(code, kReservedColumns, text, text).c_str());
    }
  }
  // The loop has used up the numeric rows, so the index now stands on the one letter code, which
  // must remain the last row.
  const BuiltInReturnCodeRow& last = kNamedReturnCodeRows[named];
  table->ApplyRow(BuiltInRowText(last.code, last.columns, last.shortText, last.longText).c_str());
  return table;
}

}  // namespace NcoaLink
