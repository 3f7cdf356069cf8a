// The route entries of a ZIP Code that fit the input's route request.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/route_matching.h"
#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"

namespace {

constexpr std::size_t kRouteEntryLength = 13;
constexpr std::uint8_t kPatternRun = 0x80;
constexpr std::uint8_t kPatternRunLast = 0x40;
constexpr std::uint8_t kPatternWildcard = 47;
constexpr std::uint8_t kPatternFirstDigit = 48;
constexpr std::uint8_t kNoRouteAddOnByte = 0xE4;

// Type 1 takes the codes from 48 up, other types the codes below, where the wildcard 47 falls too.
bool InTypeClass(std::uint8_t code, int type) { return type == 1 ? code >= kPatternFirstDigit : code < kPatternFirstDigit; }

}  // namespace

bool RouteResult::Less(const RouteResult& a, const RouteResult& b) {
  if (a.fromInputZip != b.fromInputZip) return a.fromInputZip > b.fromInputZip;
  return a.boxMatched > b.boxMatched;
}

int ComparePatternPosition(std::uint8_t character, const std::uint8_t* pattern, int size, int flag, int type,
                           int position) {
  // A position can take several bytes, so k has to be walked up to it. In 0x31, 0xB2, 0xF8, 0x33
  // position 1 is the run 0xB2 0xF8 and position 2 starts at byte 3.
  int k = 0;
  for (int skipped = 0; skipped < position; ++skipped) {
    if (k >= size) return kPatternWildcard;
    if ((pattern[k] & kPatternRun) == 0) {
      ++k;
      continue;
    }
    while (k < size && (pattern[k] & kPatternRunLast) == 0) ++k;
    ++k;
  }
  // A zero byte ends the pattern before size does, so the unused rest of a pattern has to be zero.
  if (k >= size || pattern[k] == 0) return kPatternWildcard;
  if ((pattern[k] & kPatternRun) == 0) {
    const std::uint8_t code = pattern[k] & 0x3F;
    if (code == kPatternWildcard) return kPatternWildcard;
    if (code == character) return 1;
    if (!InTypeClass(code, type)) return kPatternWildcard;
    return character < code ? 3 : 2;
  }
  bool above = false;
  bool below = false;
  for (; k < size; ++k) {
    const std::uint8_t code = pattern[k] & 0x3F;
    if (code == character) return 1;
    if (InTypeClass(code, type)) {
      above = above || code > character;
      below = below || code < character;
    }
    if ((pattern[k] & kPatternRunLast) != 0) break;
  }
  // With flag 0 a reading above wins over one below; with another flag the ones above are left
  // out. For character 50 and the readings 49 and 53 of type 1 the answer is 3 with flag 0 and 2
  // with flag 1.
  if (flag == 0 && above) return 3;
  if (below) return 2;
  return kPatternWildcard;
}

std::vector<RouteEntryMatch> FilterRouteEntries(const std::uint8_t* entries, std::int32_t count,
                                                const RouteRequest& request, bool newFormat) {
  std::vector<RouteEntryMatch> matches;
  if (request.numberLength <= 0) return matches;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = entries + kRouteEntryLength * static_cast<std::size_t>(i);
    const bool contract = newFormat && (e[2] & 0x80) != 0;
    const std::int32_t type = contract ? kHighwayContractType : kRuralRouteType;
    // The bytes 0x81 0x2C give a highway contract with the number 1 * 256 + 44 = 300; the one-byte
    // form ends at 255.
    const std::int32_t number = newFormat ? (e[2] & 0x7F) << 8 | e[3] : e[2];
    if (type != request.type && request.kindCode != kAnyRouteKind) continue;
    const std::string digits = std::to_string(number);
    // The number is written without leading zeros, so a request of two digits such as 05 does not
    // fit route 5. Numbers above 999 are passed over.
    if (static_cast<std::int32_t>(digits.size()) != request.numberLength || digits.size() > 3) continue;
    bool equal = true;
    for (std::size_t d = 0; d < digits.size() && equal; ++d) {
      const std::uint8_t code = static_cast<std::uint8_t>(kPatternFirstDigit + (digits[d] - '0'));
      // Only the answer 1 passes, so a position that is just a wildcard (47) rejects the entry.
      equal = ComparePatternPosition(code, request.number.data(), RouteRequest::kTextBytes, 0, 1,
                                     static_cast<int>(d)) == 1;
    }
    if (!equal) continue;
    if (static_cast<int>(matches.size()) == kMostRouteEntries) return {};
    RouteEntryMatch m;
    m.index = i;
    // The second byte is tested before decoding because 0xE4 is no pair of decimal digits; 10001
    // lies above the highest add-on, 9999.
    m.addOn = e[1] == kNoRouteAddOnByte ? kRouteWithoutAddOn : BcdToInt(static_cast<std::uint16_t>(e[0] << 8 | e[1]));
    UnpackSixBitCodes(m.text.data(), e + 8);
    m.sameZip = std::equal(m.text.begin(), m.text.begin() + 5, request.inputZipText.begin()) ? 1 : 0;
    m.number = number;
    m.type = type;
    matches.push_back(m);
  }
  return matches;
}
