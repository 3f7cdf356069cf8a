/*
 * Tells by an exact, case-sensitive search whether a secondary may stand without a designator.
 */
#include "result/standardization/designator_free_secondaries.h"

#include <algorithm>

bool IsDesignatorFreeSecondary(std::string_view word) {
  return std::find(kDesignatorFreeSecondaryWords.begin(), kDesignatorFreeSecondaryWords.end(), word) !=
         kDesignatorFreeSecondaryWords.end();
}
