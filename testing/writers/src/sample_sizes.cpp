// The sample descriptions of the command-line tools.
#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <map>
#include <string>

#include "testing/sample_data.h"

namespace testkit {

namespace {

// Turns the three counts of a sample tool's command line into a sample description and reports how
// many inquiries of each kind came out. RunSampleTool parses the arguments and passes them to the
// given writer, turning bad arguments and exceptions into exit codes. The record count sets only
// the streets per ZIP Code, and the other sizes follow from that.
constexpr int kSizedKinds = 15;
constexpr int kSizedCities = 4;
constexpr int kSizedZipsPerCity = 3;
constexpr int kSizedRangesPerStreet = 6;  // three blocks, an odd and an even range each

}  // namespace

SampleDescription SampleDescriptionFor(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries) {
  SampleDescription d;
  d.seed = seed;
  d.cities = kSizedCities;
  d.zipsPerCity = kSizedZipsPerCity;
  d.blocksPerStreet = kSizedRangesPerStreet / 2;
  // 4 * 3 * 6 = 72 ranges use up one street per ZIP Code, so 7200 records give 100 streets, 10
  // high-rises, 10 firms and 5 box runs.
  const std::uint64_t perZip = records / (kSizedCities * kSizedZipsPerCity * kSizedRangesPerStreet);
  d.streetsPerZip = static_cast<int>(std::clamp<std::uint64_t>(perZip, 4, 1000000));
  d.highRises = std::max(2, d.streetsPerZip / 10);
  d.firms = std::max(2, d.streetsPerZip / 10);
  d.poBoxRuns = std::max(2, d.streetsPerZip / 20);
  // Rounds up: 100 inquiries give 114 / 15 = 7 per kind, and 0 still gives 1.
  d.inquiriesPerKind =
      static_cast<int>(std::clamp<std::uint64_t>((inquiries + kSizedKinds - 1) / kSizedKinds, 1, 100000));
  return d;
}

std::string SampleInquiryCounts(const std::vector<SampleInquiry>& inquiries, std::uint64_t asked) {
  std::map<std::string, std::size_t> byKind;
  for (const SampleInquiry& inquiry : inquiries) ++byKind[inquiry.kind];
  std::string text = std::to_string(inquiries.size()) + " inquiries (" + std::to_string(asked) +
                     " asked for; each kind has as many as the model holds, at most " +
                     std::to_string(SampleDescriptionFor(0, 0, asked).inquiriesPerKind) + "):";
  const char* separator = " ";
  for (const auto& [kind, count] : byKind) {
    text += separator + kind + " " + std::to_string(count);
    separator = ", ";
  }
  return text;
}

bool ParseSampleCount(std::string_view text, std::uint64_t& value) {
  // Signs, blanks and overflow fail; "12x" fails too, but leaves 12 in value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int RunSampleTool(int argc, char** argv, const char* name, SampleFolderWriter write) {
  std::uint64_t seed = 0, records = 0, inquiries = 0;
  // The count is tested first, so argv[1] to argv[4] exist when read.
  if (argc != 5 || !ParseSampleCount(argv[1], seed) || !ParseSampleCount(argv[2], records) ||
      !ParseSampleCount(argv[3], inquiries)) {
    std::cerr << "usage: " << name << " <seed> <records> <inquiries> <folder>\n";
    return 2;
  }
  try {
    return write(seed, records, inquiries, argv[4]);
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace testkit
