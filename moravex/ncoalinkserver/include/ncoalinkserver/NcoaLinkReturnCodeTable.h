#pragma once
// The NCOALink return codes: for each code of up to two characters, a row of
// classification columns and a short and a long text. Read from the return
// code file (RETURN.LST) or, when that cannot be opened, built from the rows
// compiled into the program. The table also remembers the codes that rows
// mark as the no-match code (default "00") and the daily-delete code
// (default "66").
//
// A row is 299 bytes:
//   0-1      code (a blank in either place is dropped; all blank: empty)
//   2        S: column-2 flag
//   3        P, S or N: column-3 kind 0, 1 or 2 (other letters: 2)
//   4        Y: this row's code is the no-match code
//   5        Y: this row's code is the daily-delete code
//   6-12     Y or N flags
//   13       Y, N or C: column-13 kind 0, 1 or 2 (other letters: 1)
//   14-20    Y or N flags
//   21-51    blanks
//   52-101   short text, trailing white space removed
//   102-297  long text, trailing white space removed
//   298      line end
// Letters are accepted in either case.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace NcoaLink {

// Two characters, zero where absent.
using CNcoaLinkReturnCode = std::array<char, 2>;

struct CNcoaLinkReturnCodeEntry {
  CNcoaLinkReturnCode code{};
  bool column2Flag = false;
  int column3Kind = 2;
  // Columns 4 to 12: [0] the no-match marker, [1] the daily-delete marker.
  std::array<bool, 9> columns4To12{};
  int column13Kind = 1;
  // Columns 14 to 20.
  std::array<bool, 7> columns14To20{};
  platform::CString shortText;
  platform::CString longText;
};

// Codes ordered by first, then second character, as signed characters.
struct CNcoaLinkReturnCodeOrder {
  bool operator()(const CNcoaLinkReturnCode& a, const CNcoaLinkReturnCode& b) const {
    const auto a0 = static_cast<signed char>(a[0]), b0 = static_cast<signed char>(b[0]);
    if (a0 != b0) return a0 < b0;
    return static_cast<signed char>(a[1]) < static_cast<signed char>(b[1]);
  }
};

using CNcoaLinkReturnCodeRows = std::map<CNcoaLinkReturnCode, CNcoaLinkReturnCodeEntry, CNcoaLinkReturnCodeOrder>;

class CNcoaLinkReturnCodeTable : public CNcoaLinkDataAccessor {
 public:
  static constexpr std::uint32_t kRowLength = 299;

  // Replaces the rows by those of the file (file size / 299 rows; a trailing
  // partial row is ignored). An open failure returns the reader's error and
  // leaves the table as it was. The two special codes keep their values
  // unless a row marks another.
  CGenericError Open(const platform::CString& path);
  // A new table of the 101 built-in rows (codes 00 to 99 and A).
  static std::shared_ptr<CNcoaLinkReturnCodeTable> CreateDefault();

  const CNcoaLinkReturnCodeRows& GetRows() const { return rows_; }
  CNcoaLinkReturnCode GetNoMatchCode() const { return noMatchCode_; }
  CNcoaLinkReturnCode GetDailyDeleteCode() const { return dailyDeleteCode_; }

 private:
  // Parses one 299-byte row and files it under its code (a later row of the
  // same code replaces the earlier one).
  void ApplyRow(const char* row);

  CNcoaLinkReturnCodeRows rows_;
  CNcoaLinkReturnCode noMatchCode_{'0', '0'};
  CNcoaLinkReturnCode dailyDeleteCode_{'6', '6'};
};

}  // namespace NcoaLink
