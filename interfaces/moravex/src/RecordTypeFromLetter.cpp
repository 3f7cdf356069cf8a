/*
 * Tests the length before reading the first character, then folds lower case to upper, so that one
 * case per letter is enough: 's' becomes 'S' and gives 5.
 */
#include "RecordTypeFromLetter.h"

#include "platform/ascii.h"

namespace MoravexLib {

int RecordTypeFromLetter(platform::CString text) {
  if (text.GetLength() != 1) return kUnknownRecordTypeCode;
  char letter = text[0];
  if (platform::ascii::IsLower(letter)) letter = static_cast<char>(letter - 'a' + 'A');
  switch (letter) {
    case 'F':
      return 0;
    case 'G':
      return 1;
    case 'H':
      return 2;
    case 'P':
      return 3;
    case 'R':
      return 4;
    case 'S':
      return 5;
    default:
      return kUnknownRecordTypeCode;
  }
}

}  // namespace MoravexLib
