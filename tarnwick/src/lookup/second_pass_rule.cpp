/*
 * Judges the need for a second pass purely from the facts given, and changes nothing itself.
 */
#include "lookup/second_pass_rule.h"

namespace {

constexpr int kDefaultMatchClass = 3;

}  // namespace

bool SecondPassCalledFor(const SecondPassFacts& facts) {
  return facts.secondPass == 0 && facts.classification == kDefaultMatchClass && facts.keyBlank &&
         facts.secondaryEmpty && facts.secondIndicator == 'N';
}
