/*
 * Records in the caller's AFBUF whether its last line is finished, along with its city word and
 * reading count.
 */
#include "lookup/afbuf.h"

struct Tally {
  int zip_kind;
};

void ZIP5::FinishLastLine(AFBUF& buffer) {
  buffer.zip_kind = 4;
  Tally tally;
  tally.zip_kind = 9;
}

// Gives 1 after FinishLastLine stores 4, and 0 again after ForgetLastLine.
int ZIP5::LastLineKind(const AFBUF& buffer) const { return buffer.zip_kind == 4 ? 1 : 0; }

void ZIP5::ForgetLastLine(AFBUF& buffer) { buffer.zip_kind = 0; }

void TakeCityWord(AFBUF& buffer, const int* words) { NoteWord(buffer.city_word, words[0]); }

int CityWordOf(const AFBUF& buffer) { return buffer.city_word + 1; }

void CountReadings(ZipReadings& readings) { readings.reading_count = 2; }

int ReadingsOf(const AFBUF& buffer) { return buffer.reading_count; }
