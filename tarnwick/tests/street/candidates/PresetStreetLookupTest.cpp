// Whole lookups repeated on the same lookup record: with both re-check
// bytes set, the street the first pass stored is the preset street of the
// repeated pass, whose street step matches the house number against that
// street alone and answers as the full search did, without searching for
// the street name.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lookup/lookup_data.h"
#include "lookup/zip5.h"
#include "sample_lookup_engine.h"
#include "sample_plain_street.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/street_stage.h"
#include "support/stopwatch.h"

namespace tarnwicktest {
namespace {
namespace preset_street_lookup_test {

constexpr std::uint64_t kSeed = 7;

// The street-name searches of the lookups since the timers were released.
int StreetNameSearches(const ZIP5& engine) {
  int n = 0;
  for (const auto& timer : engine.lookupContext.stepTimer.Timers()) n += timer->Name() == "search_for_street_name" ? 1 : 0;
  return n;
}

struct Answer {
  std::int32_t zip = 0, zip4 = 0, deliveryPoint = 0;
  int searches = 0;
};

Answer AnswerOf(const vqm::LookupData& data, const ZIP5& engine) {
  const auto& codes = data.result.assignedCodes;
  return {codes.zip, codes.zip4, codes.deliveryPoint, StreetNameSearches(engine)};
}

class StepTimingScope {
 public:
  StepTimingScope() { SetStepTiming(true); }
  ~StepTimingScope() { SetStepTiming(false); }
  StepTimingScope(const StepTimingScope&) = delete;
  StepTimingScope& operator=(const StepTimingScope&) = delete;
};

// The first pass of the sample's first plain street inquiry, then the same
// record asked again with each pair of re-check bytes.
TEST(PresetStreetLookupTest, ARepeatedPassWithItsPresetStreetAnswersAsTheSearchWithoutSearching) {
  const InquiryProfileGuard profile;
  const StepTimingScope timing;
  const PlainStreet street = FirstPlainStreet(kSeed);
  ASSERT_FALSE(street.name.empty());
  SampleLookupEngine lookup(kSeed);
  ASSERT_TRUE(lookup.IsOpen());
  ZIP5& engine = lookup.Engine();
  const struct {
    std::array<std::uint8_t, 2> bytes;
    bool preset;
  } rows[] = {{{1, 1}, true}, {{1, 0}, false}, {{0, 0}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << int{row.bytes[0]} << int{row.bytes[1]});
    engine.lookupContext.stepTimer.Release();
    const std::unique_ptr<vqm::LookupData> data = AskNumber(lookup, street, "150");
    const Answer first = AnswerOf(*data, engine);
    ASSERT_EQ(first.zip, std::stoi(street.zip));
    ASSERT_GT(first.zip4, 0);
    ASSERT_GT(first.searches, 0);
    engine.lookupContext.stepTimer.Release();
    data->recheck = row.bytes;
    lookup.AskAgain(*data);
    const Answer again = AnswerOf(*data, engine);
    EXPECT_EQ(again.zip, first.zip);
    EXPECT_EQ(again.zip4, first.zip4);
    EXPECT_EQ(again.deliveryPoint, first.deliveryPoint);
    EXPECT_EQ(engine.Street().presetStreet != nullptr, row.preset);
    if (row.preset) {
      EXPECT_EQ(again.searches, 0);
    } else {
      EXPECT_GT(again.searches, 0);
    }
  }
}

// A new lookup carries no street of an earlier one: the preset step of a
// fresh record asked with both bytes finds no street and the full search
// answers.
TEST(PresetStreetLookupTest, ANewLookupStartsWithoutTheStreetOfTheLookupBefore) {
  const InquiryProfileGuard profile;
  const StepTimingScope timing;
  const PlainStreet street = FirstPlainStreet(kSeed);
  ASSERT_FALSE(street.name.empty());
  SampleLookupEngine lookup(kSeed);
  ASSERT_TRUE(lookup.IsOpen());
  ZIP5& engine = lookup.Engine();
  const std::unique_ptr<vqm::LookupData> earlier = AskNumber(lookup, street, "150");
  ASSERT_GT(earlier->result.assignedCodes.zip4, 0);
  EXPECT_EQ(engine.StreetWorkspace().preset.zip, std::stoi(street.zip));
  const std::unique_ptr<vqm::LookupData> fresh = lookup.Ask({"NOWHERE ZZ 00000", "1 NONE"}, true);
  EXPECT_EQ(engine.StreetWorkspace().preset.zip, 0);
  EXPECT_EQ(fresh->result.assignedCodes.zip4, 0);
}

// The preset of a new lookup is as a new entry in every member the preset
// step reads or a new entry holds apart from a reset one: after a lookup
// that stored a street (its record's headers, ZIP Code and words), a
// lookup whose street step stores none leaves no trace of it.
TEST(PresetStreetLookupTest, ALookupThatStoresNoStreetLeavesThePresetAsNew) {
  const InquiryProfileGuard profile;
  const PlainStreet street = FirstPlainStreet(kSeed);
  ASSERT_FALSE(street.name.empty());
  SampleLookupEngine lookup(kSeed);
  ASSERT_TRUE(lookup.IsOpen());
  ZIP5& engine = lookup.Engine();
  const StreetNameCandidate& preset = engine.StreetWorkspace().preset;
  const StreetNameCandidate fresh;
  const auto anyHeader = [](const StreetRecordCandidate& r) {
    for (int slot = 0; slot < StreetRecordCandidate::kHeaderSlots; ++slot) {
      if (r.Header(static_cast<StreetRecordCandidate::HeaderSlot>(slot)) != nullptr) return true;
    }
    return false;
  };
  const std::unique_ptr<vqm::LookupData> earlier = AskNumber(lookup, street, "150");
  ASSERT_GT(earlier->result.assignedCodes.zip4, 0);
  ASSERT_NE(preset.zip, fresh.zip);
  ASSERT_TRUE(anyHeader(preset.record)) << "the stored street's record holds its headers";
  const std::unique_ptr<vqm::LookupData> none = lookup.Ask({street.lastLine, "150 QQQQX " + street.suffix}, true);
  ASSERT_EQ(none->result.assignedCodes.zip4, 0);
  EXPECT_EQ(preset.zip, fresh.zip);
  EXPECT_EQ(preset.addOn, fresh.addOn);
  EXPECT_EQ(preset.start, fresh.start);
  EXPECT_EQ(preset.wordIndex, fresh.wordIndex);
  EXPECT_EQ(preset.matchedLength, fresh.matchedLength);
  EXPECT_EQ(preset.hitRecord, fresh.hitRecord);
  EXPECT_EQ(preset.hitScore, fresh.hitScore);
  EXPECT_EQ(preset.candidateScore, fresh.candidateScore);
  EXPECT_EQ(preset.levelByte, fresh.levelByte);
  EXPECT_EQ(preset.record.grade, fresh.record.grade);
  EXPECT_EQ(preset.record.primaryRange.number, fresh.record.primaryRange.number);
  EXPECT_FALSE(anyHeader(preset.record));
  EXPECT_FALSE(anyHeader(preset.detail.record));
  EXPECT_EQ(preset.detail.flagWord, fresh.detail.flagWord);
  EXPECT_EQ(preset.detail.firstWord, fresh.detail.firstWord);
  EXPECT_EQ(preset.detail.trailingWord1, fresh.detail.trailingWord1);
  EXPECT_EQ(preset.detail.trailingWord2, fresh.detail.trailingWord2);
}

}  // namespace preset_street_lookup_test
}  // namespace
}  // namespace tarnwicktest
