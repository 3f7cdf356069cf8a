/*
 * Fills fixed-width, unterminated text fields of the record and reads its confirmation byte.
 */
#include "result/addons/dpv_detail_record.h"

#include <cstdio>
#include <cstring>

namespace {

// The length is bounded by the width, so a longer text is cut and needs no NUL within the width.
void CopyBlankPaddedField(char* field, const char* text, std::size_t width) {
  const std::size_t length = strnlen(text, width);
  std::memcpy(field, text, length);
  std::memset(field + length, ' ', width - length);
}

}  // namespace

void DpvDetailRecord::SetZip4Text(unsigned zip, unsigned addon) {
  char text[32];
  // ZIP 501 with add-on 7 gives "005010007".
  std::snprintf(text, sizeof text, "%5.5u%4.4u", zip, addon);
  CopyBlankPadded9(zip4Text.data(), text);
}

bool DpvDetailRecord::IsConfirmed() const {
  const char confirmation = Confirmation();
  return confirmation == 'Y' || confirmation == 'D' || confirmation == 'S';
}

void CopyBlankPadded4(char* field, const char* text) { CopyBlankPaddedField(field, text, 4); }
void CopyBlankPadded9(char* field, const char* text) { CopyBlankPaddedField(field, text, 9); }
void CopyBlankPadded10(char* field, const char* text) { CopyBlankPaddedField(field, text, 10); }
