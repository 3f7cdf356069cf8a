#pragma once
// A written directory for the cross-reference inquiry: ZIP Code 19901 in
// Delaware (state number 11, as the engine's state table numbers it, after
// eleven states without cities) whose ZIP+4 codes are carried by
//   1234  25 street ranges: MAIN 100-198, 200-298, ... 1300-1398 (13) and
//         PINE 100-198 ... 1200-1298 (12), every one even; MAIN 100-498
//         lies in county 17, the rest in county 42 (a split county);
//   1240  MAIN 2000-2098 and, through it, its aliases ELM (alias type 3),
//         ASH (4) and OAK (5);
//   1250  PINE 5000-5098 alone, in county 42;
//   1299  an index entry of MAIN but no range.
// The streets' record numbers: MAIN 0, PINE 1, ELM 2, ASH 3, OAK 4.
#include <cstdint>
#include <string>
#include <vector>

#include "testing/directory_writer.h"

namespace tarnwicktest {

inline constexpr std::int32_t kCrossReferenceZip = 19901;
inline constexpr std::uint16_t kTwentyFiveRanges = 1234;
inline constexpr std::uint16_t kFourKinds = 1240;
inline constexpr std::uint16_t kOneRange = 1250;
inline constexpr std::uint16_t kNoRange = 1299;
inline constexpr std::int32_t kMainCounty = 17;
inline constexpr std::int32_t kOtherCounty = 42;

namespace cross_reference_directory {

// BCD of a number below 10,000.
inline std::uint32_t Bcd(std::uint32_t n) {
  return (n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | (n % 10);
}

inline testkit::StreetGrossRange EvenRange(std::uint32_t low, std::uint16_t addOn) {
  constexpr std::uint8_t kEven = 0x20;
  return {.numbers = testkit::GrossNumbers0(Bcd(low), Bcd(low + 98)),
          .addOn = static_cast<std::uint16_t>(Bcd(addOn)),
          .flags = kEven};
}

inline testkit::StreetRecord Streets(std::uint32_t first, std::uint32_t count, std::uint16_t addOn) {
  testkit::StreetRecord r;
  for (std::uint32_t k = 0; k < count; ++k) r.ranges.push_back(EvenRange((first + k) * 100, addOn));
  return r;
}

// An alias of MAIN's record (header 0) for its numbers 2000-2098: its own
// range names them under an add-on no case asks for.
inline testkit::StreetRecord AliasOfMain(std::uint8_t aliasType) {
  constexpr std::uint8_t kAlias = 0x80;
  constexpr std::uint16_t kUnasked = 0x9000;
  testkit::StreetRecord r;
  r.ranges = {{.numbers = testkit::GrossNumbers0(Bcd(2000), Bcd(2098)), .addOn = kUnasked}};
  r.flags = kAlias;
  r.primaryName = 0;
  r.nameType = aliasType;
  return r;
}

}  // namespace cross_reference_directory

inline testkit::DirectoryDescription CrossReferenceDirectory() {
  using namespace cross_reference_directory;
  testkit::StreetRecord main = Streets(1, 13, kTwentyFiveRanges);
  main.ranges.push_back(EvenRange(2000, kFourKinds));
  testkit::StreetRecord pine = Streets(1, 12, kTwentyFiveRanges);
  pine.ranges.push_back(EvenRange(5000, kOneRange));
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"MAIN"}}, {main}},
                   {{{"PINE"}}, {pine}},
                   {{{"ELM"}}, {AliasOfMain(3)}},
                   {{{"ASH"}}, {AliasOfMain(4)}},
                   {{{"OAK"}}, {AliasOfMain(5)}}};

  testkit::DirectoryDescription d;
  d.format = 6;
  // Letter N: the least cycle a configured open accepts.
  d.cycle = 14;
  const testkit::ByteVector key = testkit::TarnwickPackedKey("C00001");
  constexpr int kDelaware = 11;
  for (const char* state : {"AA", "AE", "AP", "AL", "AK", "AZ", "AR", "AS", "CA", "CO", "CT"})
    d.states.push_back({state, {}});
  d.states.push_back({"DE",
                      {{.name = "DOVER",
                        .zips = {kCrossReferenceZip},
                        .key = {key[0], key[1], key[2], key[3]},
                        .flags = static_cast<std::uint8_t>(key[4] >> 4)}}});
  constexpr std::uint8_t kSeveralCounties = 255;
  constexpr std::uint8_t kMainCountyIndex = 5, kOtherCountyIndex = 3;
  d.zips = {{.zip = kCrossReferenceZip,
             .cities = {{kDelaware, 0}},
             .streets = testkit::DirectoryStreetData{.county = kSeveralCounties, .block = block}}};
  constexpr std::size_t kCountiesOfAState = 256;
  d.countyCodes = std::vector<std::uint16_t>(kCountiesOfAState * d.states.size(), 0);
  d.countyCodes[kCountiesOfAState * kDelaware + kMainCountyIndex] = kMainCounty;
  d.countyCodes[kCountiesOfAState * kDelaware + kOtherCountyIndex] = kOtherCounty;
  d.countyRanges = {{kCrossReferenceZip, {kSeveralCounties, {}}}};
  d.splitCounties = {{.zip = kCrossReferenceZip,
                      .addOn = kTwentyFiveRanges,
                      .fallback = kOtherCountyIndex,
                      .value = kMainCountyIndex,
                      .low = "0000000100",
                      .high = "0000000498"},
                     {.zip = kCrossReferenceZip,
                      .addOn = kOneRange,
                      .fallback = kOtherCountyIndex,
                      .value = kOtherCountyIndex,
                      .low = "0000000001",
                      .high = "0000000001"}};
  // The split tables the open reads, for a ZIP Code of no concern here.
  d.splitDistricts = {{.zip = 19999, .addOn = 1, .fallback = 14, .value = 18, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 19999, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.scfStates = {{199, kDelaware}};
  const auto entry = [](std::uint16_t addOn, std::uint16_t street) {
    return testkit::ReverseIndexEntry{.zip4 = static_cast<std::uint32_t>(kCrossReferenceZip) * 10000u + addOn,
                                      .kind = 0,
                                      .ordinal = street,
                                      .district = 7};
  };
  d.reverseEntries = {entry(kTwentyFiveRanges, 0), entry(kTwentyFiveRanges, 1), entry(kFourKinds, 0),
                      entry(kFourKinds, 2),        entry(kFourKinds, 3),        entry(kFourKinds, 4),
                      entry(kOneRange, 1),         entry(kNoRange, 0)};
  return d;
}

}  // namespace tarnwicktest
