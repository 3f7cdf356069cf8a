/*
 * Resets the buffer; city_word restarts at 1, so CityWordOf then returns 2.
 */
#include "lookup/afbuf.h"

void AFBUF::Clear() {
  zip_kind = 0;
  city_word = 1;
}
