#pragma once
// The record type of a ZIP+4 record's type letter.

#include "platform/cstring.h"

namespace MoravexLib {

inline constexpr int kUnknownRecordTypeCode = 6;

// For one letter: F or f 0, G 1, H 2, P 3, R 4, S 5; any other text 6.
int RecordTypeFromLetter(platform::CString text);

}  // namespace MoravexLib
