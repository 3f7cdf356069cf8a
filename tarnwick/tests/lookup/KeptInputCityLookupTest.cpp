// Whole lookups of the joined directory's street lines under an open
// profile that keeps the input's city (3) and under the profile of a z4
// open (9): a last line whose city the city step settled keeps that city in
// the standardized last line when no record matched; the directory's city
// stands when the lookup gave one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

constexpr std::uint32_t kKeepsInputCityProfile = 3;
constexpr std::uint32_t kZ4OpenProfile = 9;

// The options and registry switches a fresh open of the profile sets, the
// process's own put back afterwards.
class FreshProfileScope {
 public:
  explicit FreshProfileScope(std::uint32_t profile) : flags_(lookupOptionFlags) {
    lookupOptions = LookupOptions{};
    EXPECT_TRUE(lookupOptions.InitProfile(profile));
  }
  ~FreshProfileScope() { lookupOptionFlags = flags_; }
  FreshProfileScope(const FreshProfileScope&) = delete;
  FreshProfileScope& operator=(const FreshProfileScope&) = delete;

 private:
  const SavedOptions saved_;
  const LookupOptionFlags flags_;
};

// The city and last line the lookup of the block (last line, street line)
// standardizes, under the profile.
struct StandardizedLastLine {
  std::string city;
  std::string lastLine;
  std::int32_t zip = 0;
};

StandardizedLastLine LookUnder(std::uint32_t profile, const char* lastLine, const char* line) {
  const FreshProfileScope options(profile);
  const LoadedLookupDirectory directory;
  const LoadedWordTables words;
  auto lookup = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  auto data = std::make_unique<vqm::LookupData>();
  lookup->LastLine().stateNames = JoinedDeliveryStateNames();
  lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
  std::vector<std::string> lines{lastLine, line};
  for (std::string& text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
  lookup->LookupTheAddress(data.get(), 7, 41, 0, nullptr, 0);
  const LookupResult& r = data->result;
  return {std::string(FixedText(r.standardization.outputCity)), std::string(FixedText(r.standardization.lastLine)),
          r.assignedCodes.zip};
}

// The city step settles PITTSBURGH PA (spelled right or not) without a ZIP
// Code, and no record of the street matches: the profile that keeps the
// input's city writes it as the directory spells it; the z4 open's profile
// leaves the last line empty. With a ZIP Code the directory has no record
// for, the lookup names the city itself, and both profiles write it.
TEST(KeptInputCityLookupTest, AnUnmatchedLineKeepsTheCityItsLastLineNamed) {
  const struct {
    const char* lastLine;
    const char* line;
    const char* keptCity;        // the city and last line under profile 3
    const char* keptLastLine;
    const char* z4City;          // the same under profile 9
    const char* z4LastLine;
  } cases[] = {
      {"PITTSBURGH PA", "999 NOWHERE RD", "PITTSBURGH", "PITTSBURGH", "", ""},
      {"PITTSBURGH PA", "123 MAIN ST", "PITTSBURGH", "PITTSBURGH", "", ""},
      {"PITSBURGH PA", "999 NOWHERE RD", "PITTSBURGH", "PITTSBURGH", "", ""},
      {"PITTSBURGH PA 15299", "999 NOWHERE RD", "PITTSBURGH", "PITTSBURGH 15299", "PITTSBURGH", "PITTSBURGH 15299"},
      {"PITTSBURGH PA 15202", "123 MAIN ST", "PITTSBURGH", "PITTSBURGH 15202", "PITTSBURGH", "PITTSBURGH 15202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lastLine) + " | " + c.line);
    const StandardizedLastLine kept = LookUnder(kKeepsInputCityProfile, c.lastLine, c.line);
    const StandardizedLastLine z4 = LookUnder(kZ4OpenProfile, c.lastLine, c.line);
    EXPECT_EQ(kept.city, c.keptCity);
    EXPECT_EQ(kept.lastLine, c.keptLastLine);
    EXPECT_EQ(z4.city, c.z4City);
    EXPECT_EQ(z4.lastLine, c.z4LastLine);
    EXPECT_EQ(kept.zip, z4.zip);
  }
}

}  // namespace
}  // namespace tarnwicktest
