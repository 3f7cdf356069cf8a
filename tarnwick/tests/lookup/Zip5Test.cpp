// The engine object: its process-wide OCR map, its limits and switches,
// and the step timers.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/search/directory_name_text.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"
#include "support/stopwatch.h"

namespace {

// Switches step timing on for one case.
class ScopedStepTiming {
 public:
  ScopedStepTiming() { SetStepTiming(true); }
  // The switch is set through a free function, so it holds for engines in general and not for one.
  // It is turned off here rather than put back to an earlier value, so the end of an inner scope
  // would also stop timing for an outer one.
  ~ScopedStepTiming() { SetStepTiming(false); }
  ScopedStepTiming(const ScopedStepTiming&) = delete;
  ScopedStepTiming& operator=(const ScopedStepTiming&) = delete;
};

TEST(Zip5Test, TheOcrMapIsFilledOnceWithLettersForDigits) {
  const std::map<char, char>* first = nullptr;
  {
    ZIP5 engine;
    // The address is taken while the first engine lives and compared after it is gone and a second
    // one is built. Equal address and contents show that the map belongs to no single engine and
    // that a second construction adds nothing to it.
    first = &OcrSubstitutionMap();
  }
  ZIP5 second;
  EXPECT_EQ(&OcrSubstitutionMap(), first);
  const std::map<char, char> want = {{'S', '5'}, {'I', '1'}, {'l', '1'}, {'O', '0'},
                                     {'B', '8'}, {'Z', '2'}, {'D', '0'}};
  EXPECT_EQ(OcrSubstitutionMap(), want);
  // Keys are case-sensitive: capital O and small l are mapped, small o and capital L are not.
  EXPECT_EQ(OcrSubstitutionMap().count('o'), 0u);
  EXPECT_EQ(OcrSubstitutionMap().count('L'), 0u);
}

TEST(Zip5Test, OptionFourSetsTheLimitsAndTheHintRecordOfEachEngine) {
  tarnwicktest::SavedOptions saved;
  const struct {
    std::uint8_t option4;
    std::int32_t first, second;
    bool record;
  } cases[] = {{0, 9, 9, false}, {1, 10, 20, true}};
  for (const auto& c : cases) {
    // The option has to be set before the engine is built, because an engine takes its limits and
    // its hint record at construction; a later change does not reach it.
    lookupOptions.Set(Option::kExtendedSearch, c.option4);
    ZIP5 engine;
    EXPECT_EQ(engine.Limits().first, c.first) << int(c.option4);
    EXPECT_EQ(engine.Limits().second, c.second) << int(c.option4);
    // An assertion that ends the test, since the next check reads through the pointer when a
    // record is expected.
    ASSERT_EQ(engine.OptionFour() != nullptr, c.record) << int(c.option4);
    if (c.record) {
      EXPECT_EQ(engine.OptionFour()->values, (std::array<std::int32_t, 3>{0, 0, 0}));
    }
  }
}

TEST(Zip5Test, ALaterEngineLeavesTheLimitsAndSwitchesOfTheOthers) {
  tarnwicktest::SavedOptions saved;
  ZIP5 plain;
  plain.lookupContext.dpvThisCall = 0;
  lookupOptions.Set(Option::kExtendedSearch, 1);
  ZIP5 withHints;
  EXPECT_EQ(plain.Limits().first, 9);
  EXPECT_EQ(plain.Limits().second, 9);
  EXPECT_EQ(plain.lookupContext.dpvThisCall, 0);
  EXPECT_EQ(withHints.lookupContext.dpvThisCall, 1);
  EXPECT_EQ(withHints.Limits().second, 20);
}

TEST(Zip5Test, AFreshEngineHasEverySwitchSetAndNothingOfALookup) {
  ZIP5 engine;
  EXPECT_EQ(engine.lookupContext.dpvThisCall, 1);
  EXPECT_EQ(engine.lookupContext.lacsLinkThisCall, 1);
  EXPECT_EQ(engine.lookupContext.suiteLinkThisCall, 1);
  EXPECT_EQ(engine.lookupContext.standardizationSwitch, 1);
  EXPECT_EQ(engine.Street().streetAnalysisByte, 0);
  EXPECT_EQ(engine.Street().streetMatchedByte, 0);
  EXPECT_EQ(engine.lookupContext.lacsConversionKind, 0);
  EXPECT_EQ(engine.lookupContext.currentData, nullptr);
  for (const std::int32_t word : {engine.streetNameStart, engine.streetNameLength, engine.suffixPosition,
                                  engine.suffixLength, engine.predirectionalPosition, engine.predirectionalLength})
    EXPECT_EQ(word, 0);
  EXPECT_EQ(engine.Secondary().PairTable(), nullptr);
  EXPECT_TRUE(engine.StreetRecords().empty());
  EXPECT_EQ(std::string(engine.Afbuf().tag), "AFBUF  ");
  EXPECT_FALSE(engine.ProcessAddress(nullptr, 0));
  EXPECT_EQ(engine.Afbuf().zip_city_index, -1);
}

TEST(Zip5Test, WithTimingOffStepsMakeNoTimers) {
  ZIP5 engine;
  for (int i = 0; i < 40; ++i) engine.StartTiming("a_control_processor");
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
  engine.StopTiming("a_control_processor");
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
  EXPECT_TRUE(engine.lookupContext.stepTimer.Timers().empty());
}

TEST(Zip5Test, TimedStepsNestUpToThirtySixDeep) {
  ScopedStepTiming timing;
  ZIP5 engine;
  engine.StopTiming("nothing open");
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
  for (int i = 0; i < StepTimer::kTimerSlots; ++i) engine.StartTiming(("step" + std::to_string(i)).c_str());
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 36);
  ASSERT_EQ(engine.lookupContext.stepTimer.Timers().size(), 36u);
  const SWTIMER* outer = engine.lookupContext.stepTimer.Timers().front().get();
  const SWTIMER* inner = engine.lookupContext.stepTimer.Timers().back().get();
  EXPECT_EQ(outer->Name(), "step0");
  EXPECT_EQ(outer->Parent(), nullptr);
  EXPECT_EQ(inner->Name(), "step35");
  EXPECT_EQ(inner->Parent()->Name(), "step34");
  for (int i = 0; i < 40; ++i) engine.StopTiming(nullptr);
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
  // Two steps one after another hang under the same open step.
  engine.StartTiming("LookUpABL");
  engine.StartTiming("format_analysis");
  engine.StopTiming("format_analysis");
  engine.StartTiming("b_control_processor");
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 2);
  const SWTIMER* lookup = std::next(engine.lookupContext.stepTimer.Timers().begin(), 36)->get();
  EXPECT_EQ(lookup->FirstChild()->Name(), "format_analysis");
  EXPECT_EQ(lookup->LastChild()->Name(), "b_control_processor");
  engine.lookupContext.stepTimer.Release();
  EXPECT_TRUE(engine.lookupContext.stepTimer.Timers().empty());
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
}

TEST(Zip5Test, TheRecordTypeFollowsTheKindOfTheBestMatch) {
  const struct {
    std::int32_t kind;
    bool unitText;
    char want;
  } cases[] = {{0, true, 'H'}, {0, false, 'S'}, {2, false, 'P'}, {2, true, 'P'},
               {3, false, 'R'}, {1, true, 'x'}, {4, false, 'x'}, {-1, false, 'x'}};
  ZIP5 engine;
  for (const auto& c : cases) {
    engine.Bfbuf().best[0] = c.kind;
    // The 'x' marks a call that wrote nothing: kinds 1, 4 and -1 leave the caller's value alone.
    // The unit text decides only for kind 0, between H and S.
    char recordType = 'x';
    engine.SetRecordTypeFromKind(recordType, c.unitText);
    EXPECT_EQ(recordType, c.want) << c.kind << " " << c.unitText;
  }
}

TEST(Zip5Test, EnginesBuiltAndDestroyedRepeatedlyKeepNothing) {
  ScopedStepTiming timing;
  for (int i = 0; i < 5; ++i) {
    auto engine = std::make_unique<ZIP5>();
    // The step is never stopped, so each engine is destroyed with a timer still open and has to
    // free it itself.
    engine->StartTiming("LookUpABL");
    engine->Afbuf().Clear();
  }
  SUCCEED();  // the leak checker of the sanitized build sees what is left
}

}  // namespace
