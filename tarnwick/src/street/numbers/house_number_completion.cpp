// The completion of a number read with unreadable digits from the
// directory's hundred-block bitmaps: the hundred the hundreds readings
// agree with best, then the one number of that hundred the tail readings
// leave.
//
// The bitmaps are found by two key numbers. The city step completes the
// input's ZIP Code this way: the keys are the city and its state, the
// numbers are the city's ZIP Codes, the hundreds readings are the readings
// of the ZIP Code's first three digits and the tail readings those of its
// last two.
#include "street/numbers/house_number_completion.h"

#include <algorithm>
#include <cstdint>

#include "control/digit_agreement.h"
#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kHundredDigits = 3;

int Lead(const DigitAgreement& a) { return a.matched - a.mismatched; }

bool IsReadingDigitCharacter(char c) { return c >= '0' && c <= '9'; }

// The numbers one tail reading stands for: first, step and count, and the
// reading kind a hit gives. A character neither digit nor '/' counts as 0.
struct TailWalk {
  int first = 0;
  int step = 1;
  int count = 1;
  int kind = 2;
};

TailWalk WalkOfTail(const char* tail) {
  TailWalk walk;
  int tens = 0;
  if (tail[0] == '/') {
    walk.step = 10;
  } else {
    tens = 10 * (IsReadingDigitCharacter(tail[0]) ? tail[0] - '0' : 0);
  }
  int units = 0;
  if (tail[1] == '/') {
    walk.step = 1;
    walk.count = 10;
    walk.kind = 1;
  } else {
    units = IsReadingDigitCharacter(tail[1]) ? tail[1] - '0' : 0;
    walk.count = tail[0] == '/' ? 10 : 1;
    walk.kind = IsReadingDigitCharacter(tail[0]) ? 2 : 1;
  }
  walk.first = tens + units;
  return walk;
}

void StoreNoCompletion(HouseNumberCompletion& c, const DigitAgreement& best, int tailFlag) {
  c.bestMatches = best.matched;
  c.bestMismatches = best.mismatched;
  c.readingKind = 0;
  c.tailFlag = tailFlag;
}

}  // namespace

int HouseNumberStage::CompleteHouseNumber(HouseNumberCompletion& c) {
  const std::int32_t lowest = DirectoryImageAccessors::GetLowestCityZip(c.zipCode, c.street);
  const std::int32_t highest = DirectoryImageAccessors::GetHighestCityZip(c.zipCode, c.street);
  if (lowest < 0 || highest < 0 || highest < lowest) return -1;
  c.notUniqueFlag = 1;
  c.highest = highest;
  c.lowest = lowest;
  c.singleNumberFlag = lowest == highest ? 1 : 0;
  c.singleNumber = c.completedNumber = c.singleNumberFlag != 0 ? lowest : 0;

  const AFBUF& r = Afbuf();
  const int hundredsCount = std::clamp(r.zip3_count, 0, AFBUF::kZipPrefixReadings);
  const int tailCount = std::clamp(r.zip2_count, 0, AFBUF::kZipSuffixReadings);
  if (r.zip_present == 0 || hundredsCount == 0) {
    c.bestMatches = c.bestMismatches = c.readingKind = c.tailFlag = 0;
    if (c.singleNumberFlag == 0) c.singleNumber = c.completedNumber = 0;
    return 0;
  }

  DigitAgreement best{.matched = 0, .mismatched = 4};
  int chosen = 0;
  bool tie = false;
  for (int hundred = lowest / 100; hundred <= highest / 100; ++hundred) {
    // The hundred's three digits against each reading; '/' counts neither
    // way.
    std::uint8_t digits[kHundredDigits];
    SplitDigits(digits, hundred, kHundredDigits);
    for (int i = 0; i < hundredsCount; ++i) {
      DigitAgreement a;
      CompareDigits(a, digits, r.zip3_readings[i], kHundredDigits);
      if (Lead(a) == Lead(best)) {
        tie = true;
      } else if (Lead(a) > Lead(best)) {
        best = a;
        chosen = hundred;
        tie = false;
      }
    }
  }
  if (tie) {
    StoreNoCompletion(c, best, 0);
    return 0;
  }

  bool found = false;
  int hit = 0;
  for (int t = 0; t < tailCount; ++t) {
    const TailWalk walk = WalkOfTail(r.zip2_readings[t]);
    for (int k = 0; k < walk.count; ++k) {
      const int number = chosen * 100 + walk.first + k * walk.step;
      if (number < lowest || number > highest) continue;
      if (DirectoryImageAccessors::ZipHasCity(c.zipCode, c.street, number) != 1) continue;
      if (found && number != hit) {
        c.notUniqueFlag = 1;
        c.completedNumber = 0;
        return 0;
      }
      found = true;
      hit = number;
      c.bestMatches = best.matched;
      c.bestMismatches = best.mismatched;
      c.completedNumber = number;
      c.readingKind = walk.kind;
      c.tailFlag = 0;
      c.notUniqueFlag = 0;
    }
  }
  if (found) return 0;
  StoreNoCompletion(c, best, tailCount > 0 ? 1 : 0);
  return 0;
}
