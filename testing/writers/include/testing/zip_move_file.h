#pragma once
// Writer of the ZIP move record file: records of 47 bytes, the fields laid
// end to end at their widths (text fields cut or padded with blanks) and a
// CR LF in bytes 45 and 46. An absent field is written as underscores.

#include <string>
#include <vector>

namespace testkit {

struct ZipMoveFields {
  std::string newZip = "_____";        // 5
  std::string secondText = "____";     // 4
  std::string designator = "____";     // 4
  std::string newAddonLow = "____";    // 4
  std::string newAddonHigh = "____";   // 4
  char flag1 = '_';
  char flag2 = '_';
  std::string number = "______";      // 6
  std::string code = "__";             // 2
  std::string code2 = "__";            // 2
  std::string packedA = "______";      // 6
  std::string packedB = "______";      // 6
};

// One 47-byte record.
std::string ZipMoveFileRecord(const ZipMoveFields& fields);
// The records end to end.
std::string ZipMoveFile(const std::vector<ZipMoveFields>& records);

}  // namespace testkit
