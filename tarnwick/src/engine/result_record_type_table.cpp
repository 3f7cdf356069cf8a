// A record type letter taken from the directory's record-type table.

#include "engine/lookup_result.h"

void LookupResult::ApplyRecordTypeLetter(char letter) {
  recordTypeLetter = letter;
  SetRecordTypeCode();
}
