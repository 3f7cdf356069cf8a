#pragma once
// A LACSLink set for the engine's LACSLink step: old rural-route addresses
// "RR 1 BOX 1" to "RR 1 BOX 4" in 15201 that convert to a street, a
// highrise, a PO Box and a rural-route address in 15203; "RR 1 BOX 8" with
// the code nine, "RR 1 BOX 9" with a code no range holds; "RR 2 BOX 15"
// and "PO BOX 3" that convert to the street address; and the streets "RR
// 1" and "OAK" (with the suffix spelling given) for the street pre-check.

#include <cstdint>
#include <string>

#include "lacslink_sample_set.h"

namespace tarnwicktest {

inline constexpr const char* kOldZip = "15201";

// The ZIP+4 (nine digits) of block b of the written set.
inline std::string BlockZip4(int b) { return "15203" + std::to_string(1000 + b); }

inline testkit::LacsLinkRange LacsStepRange(int block, char type, const std::string& street, const std::string& suffix,
                                            const std::string& primary) {
  testkit::LacsLinkRange range;
  range.zip4 = BlockZip4(block);
  range.recordType = type;
  range.streetName = street;
  range.suffix = suffix;
  range.primaryLow = range.primaryHigh = primary;
  range.primaryOddEven = 'B';
  range.addOnLow = range.addOnHigh = static_cast<std::uint32_t>(std::stoul(range.zip4.substr(5)));
  range.lastLine = "L00001";
  range.carrierRoute = "C001";
  return range;
}

// Old addresses in 15201, by the line they are keyed with, and the
// eleven-digit code each converts to; codes of a ZIP+4 without a range
// and the code nine; and the streets the pre-check finds.
inline LacsLinkSample ProcessingSample(const std::string& suffixSpelling) {
  LacsLinkSample sample;
  sample.lookup.hashedBytes = 1u << 16;
  sample.lookup.presenceBytes = 1u << 16;
  testkit::LacsLinkRange highrise = LacsStepRange(1, 'H', "ELM", "AVE", "200");
  highrise.secondaryDescriptor = "APT";
  highrise.secondaryLow = highrise.secondaryHigh = "4";
  sample.change.ranges = {LacsStepRange(0, 'S', "OAK", "ST", "100"), highrise,
                          LacsStepRange(2, 'S', "PO BOX", "", "12"), LacsStepRange(3, 'S', "RR 5", "", "7")};
  sample.lookup.hints = {"NORTH"};
  sample.change.translations = {{"999990000", 1}};
  sample.change.extraComponents = {{"llk_sno.dat", {testkit::LacsLinkPackedText("1", 8)}},
                                   {"llk_dsc.dat", {testkit::LacsLinkPackedText("APT", 4)}}};
  sample.change.lastLineCities = {{"L00001", "PA", "PITTSBURGH", "PITTSBURGH"}};
  sample.change.zipCities = {{"15203", "PA", "PITTSBURGH", "PITTSBURGH"}};
  const auto code = [](int block, const std::string& point) { return std::stoull(BlockZip4(block) + point); };
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 1", code(0, "00"));
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 2", code(1, "04"));
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 3", code(2, "12"));
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 4", code(3, "07"));
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 8", 9ull);
  sample.lookup.addresses.emplace_back(kOldZip, "RR 1 BOX 9", 15299000001ull);
  sample.lookup.addresses.emplace_back(kOldZip, "RR 2 BOX 15", code(0, "00"));
  sample.lookup.addresses.emplace_back(kOldZip, "PO BOX 3", code(0, "00"));
  sample.lookup.streets = {
      {kOldZip, "", "RR 1", "", ""}, {kOldZip, "", "PO BOX", "", ""}, {kOldZip, "", "OAK", suffixSpelling, ""}};
  return sample;
}

}  // namespace tarnwicktest
