/*
 * Decides whether an address code stored earlier can be kept, judging by a packed code word.
 * StoredCodeNeedsRecoding asks for recoding at the first failed test and compares the text
 * checksum last.
 */
#include "tasksupport/MatchCodeWord.h"

#include <ctime>
#include <string>

#include "platform/clock.h"

namespace USImplementation {

namespace mcw = AddressMatching::MatchingLogic;

// Zero words and zero codes match nothing. When the local year is 2004, codes are shifted before
// comparing: 23 becomes 1, and 20 becomes 29.
bool ReleaseCodeMatches(std::uint32_t word, int currentReleaseCode) {
  if (word == 0) return false;
  std::uint32_t code = mcw::CodeWordReleaseCode(word);
  if (code == 0) return false;
  std::tm local{};
  if (platform::ToLocalTime(platform::UnixTimeNow(), &local) && local.tm_year + 1900 == 2004) {
    if (code >= 23) {
      code -= 22;
    } else if (code >= 20 && code <= 22) {
      code += 9;
    }
  }
  return static_cast<int>(code) == currentReleaseCode;
}

bool StoredCodeNeedsRecoding(const CReleaseInfo& settings, std::uint32_t word, const char* line1, const char* line2,
                             const char* city, const char* state, const char* zipPlus4) {
  if (zipPlus4 == nullptr || std::char_traits<char>::length(zipPlus4) != 10) return true;
  const int mode = settings.GetRecodingMode();
  if (mode == 1) return true;
  const int current = settings.GetKnownReleaseCode();
  if (!ReleaseCodeMatches(word, current)) return true;
  const std::uint32_t resultCode = mcw::CodeWordLowBits(word);
  if (resultCode >= 100 && resultCode <= 499) return true;
  const std::uint32_t stored = mcw::CodeWordReleaseCode(word);
  if (stored == 0) return true;
  if (mode == 0) {
    // Mode 0 compares the unshifted code, so a stored 23 that matched 1 in 2004 is still recoded;
    // mode 4 accepts it.
    if (static_cast<int>(stored) != current) return true;
  } else if (mode != 4) {
    return true;
  }
  if (mcw::CodeWordHasReservedBits(word) || !mcw::CodeWordHasLevel4Bit(word)) return true;
  return mcw::ComputeUpperTextChecksum(line1, line2, city, state, zipPlus4) != mcw::CodeWordCheckValue(word);
}

}  // namespace USImplementation
