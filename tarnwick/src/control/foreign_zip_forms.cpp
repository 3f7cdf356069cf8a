// The ZIP Code readings that stand for foreign addresses: 00000 (with
// unreadable digits in its place) and 001xx, the pseudo ZIP Codes of
// foreign regions.
#include "lookup/afbuf.h"
#include "lookup/zip5.h"

void ZIP5::NoteForeignZipForms() {
  AFBUF& a = *afbuf_;
  a.zipIsZeros = 0;
  a.zipIsForeignCode = 0;
  if (a.zip3_count != 1 || a.zip3_readings[0][0] != '0' || a.zip3_readings[0][1] != '0') return;
  const char third = a.zip3_readings[0][2];
  const auto oneSuffixReads = [&a](char first, char second) {
    return a.zip2_count == 1 && a.zip2_readings[0][0] == first && a.zip2_readings[0][1] == second;
  };
  if (third == '0' && oneSuffixReads('0', '0')) {
    a.zipIsZeros = 1;
  } else if (third == '1') {
    a.zipIsForeignCode = 1;
  } else if ((third == '/' && a.zip2_count >= 1 && a.zip2_readings[0][0] == '0' && a.zip2_readings[0][1] == '0') ||
             (third == '0' && oneSuffixReads('/', '/'))) {
    a.zipIsZeros = 1;
  }
}
