// A record type letter taken from the directory's record-type table.

#include "lookup/lookup_result.h"

void LookupResult::ApplyRecordTypeLetter(char letter) {
  recordTypeLetter = letter;
  SetRecordTypeCode();
}
