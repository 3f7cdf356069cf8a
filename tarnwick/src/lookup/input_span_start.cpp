// The lowest position of a text given by its highest position and its
// number of characters.
#include "lookup/input_text_table.h"

int InputTextTable::SpanStart(int end, int count) const {
  if (count < 1) return end;
  int seen = 0;
  for (int p = end; p >= 0; --p) {
    if (p >= positionCount) continue;
    if (!IsBlank(p) && ++seen == count) return p;
  }
  return 0;
}
