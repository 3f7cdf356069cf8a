// Whole lookups through the address lookup interface over one written
// directory that joins the data of every delivery kind: the lookup data
// goes in, a finished result comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/unit_word_list.h"
#include "database/reverse/zip4_detail_record.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_statistics.h"
#include "lookup/second_pass_rule.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "support/fixed_text.h"
#include "support/stopwatch.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

// An interface that searches the joined directory's state and special
// names.
std::unique_ptr<vqm::AddressLookupInterface> JoinedInterface() {
  auto lookup = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  lookup->LastLine().stateNames = JoinedDeliveryStateNames();
  lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
  return lookup;
}

// The lines as handed in: the last line first.
std::unique_ptr<vqm::LookupData> DataOf(const std::vector<std::string>& lines) {
  auto data = std::make_unique<vqm::LookupData>();
  for (std::string text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
  return data;
}

std::string TerminationText(const LookupResult& r) { return std::string(FixedText(r.pipeline.terminationText)); }

struct WholeLookupCase {
  const char* name;
  std::vector<std::string> lines;
  std::int32_t zip;
  std::int32_t addOn;
  std::int32_t deliveryPoint;
  std::int32_t recordType;
  char recordTypeLetter;
  std::int32_t termcode;
};

TEST(LookupPipelineTest, ALookupFillsTheResultFromTheLinesToItsTimeStamp) {
  const LoadedLookupDirectory directory;
  const WholeLookupCase cases[] = {
      {"PO Box", {"PITTSBURGH PA 15201", "PO BOX 123"}, 15201, 123, 23, 48, 'P', 0},
      {"PO Box of a range record", {"PITTSBURGH PA 15201", "PO BOX 250"}, 15201, 250, 50, 48, 'P', 0},
      {"street", {"PITTSBURGH PA 15201", "123 MAIN ST"}, 15201, 1, 23, 17, 'S', 0},
      // The matched box gives its two-digit code as the delivery point,
      // so the box range's add-on stays.
      {"rural route", {"PITTSBURGH PA 15201", "RR 2 BOX 15"}, 15201, 101, 15, 36, 'R', 0},
  };
  for (const WholeLookupCase& c : cases) {
    auto lookup = JoinedInterface();
    auto data = DataOf(c.lines);
    lookup->LookupTheAddress(data.get(), 7, 41, 0, nullptr, 0);
    const LookupResult& r = data->result;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addOn) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint) << c.name;
    EXPECT_EQ(r.recordTypeCode, c.recordType) << c.name;
    EXPECT_EQ(r.recordTypeLetter, c.recordTypeLetter) << c.name;
    EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(TerminationText(r), TermcodeText(c.termcode)) << c.name;
    EXPECT_EQ(r.pipeline.inquirySequence, 41) << c.name;
    EXPECT_EQ(r.pipeline.callerWord, 7) << c.name;
    EXPECT_NE(r.pipeline.finishedAt, 0u) << c.name;
    EXPECT_EQ(lookup->lookupContext.stepTimer.Depth(), 0) << c.name;
    EXPECT_TRUE(lookup->Database().CurrentPoBoxBlock().empty()) << c.name;
    EXPECT_EQ(lookup->CurrentLookupData(), data.get()) << c.name;
    EXPECT_EQ(lookup->lookupContext.currentData, nullptr) << c.name;
    // The street-span words of the match are cleared for the next lookup.
    for (const std::int32_t word : {lookup->streetNameStart, lookup->streetNameLength, lookup->suffixPosition,
                                    lookup->suffixLength, lookup->predirectionalPosition, lookup->predirectionalLength})
      EXPECT_EQ(word, 0) << c.name;
  }
}

// The answer carries the finance number of the part of its city whose
// ZIP Code blocks hold the answer's ZIP Code; a ZIP Code in no part of the
// city has none.
TEST(LookupPipelineTest, TheAnswerCarriesTheFinanceNumberOfTheCitysPartHoldingItsZipCode) {
  const struct {
    const char* row;
    std::vector<testkit::DirectorySegment> segments;
    std::int32_t finance;
  } rows[] = {
      {"a part holding the ZIP Code", {{.value = 0x1F00, .zips = {15203}}, {.value = 4321, .zips = {15201}}}, 4321},
      {"parts holding other ZIP Codes", {{.value = 0x1F00, .zips = {15203}}}, 0},
      {"no parts", {}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    testkit::DirectoryDescription description = JoinedDeliveryDirectory();
    ASSERT_FALSE(description.states.empty());
    ASSERT_FALSE(description.states[0].cities.empty());
    ASSERT_EQ(description.states[0].cities[0].name, "PITTSBURGH");
    description.states[0].cities[0].segments = row.segments;
    const LoadedLookupDirectory directory(description);
    auto lookup = JoinedInterface();
    auto data = DataOf({"PITTSBURGH PA 15201", "123 MAIN ST"});
    lookup->LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
    ASSERT_EQ(data->result.assignedCodes.zip, 15201);
    EXPECT_EQ(data->result.financeNumber, row.finance);
  }
}

// The inquiry's inputs survive the resets of the lookup: the
// input-presence flags and the DPV table requests.
TEST(LookupPipelineTest, TheInquirysInputsSurviveTheResetsOfTheLookup) {
  const LoadedLookupDirectory directory;
  auto lookup = JoinedInterface();
  auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  data->result.urbanizationGiven = 1;
  data->result.thirdLineGiven = 1;
  data->result.noLastLineFields = 1;
  data->result.dpv.SetRequested(DpvDetailRecord::kHsvRequest, true);
  data->result.dpv.SetRequested(DpvDetailRecord::kHsnRequest, true);
  data->result.terminationCode = 99;
  lookup->LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
  const LookupResult& r = data->result;
  EXPECT_EQ(r.urbanizationGiven, 1);
  EXPECT_EQ(r.thirdLineGiven, 1);
  EXPECT_EQ(r.noLastLineFields, 1);
  EXPECT_TRUE(r.dpv.Requested(DpvDetailRecord::kHsvRequest));
  EXPECT_TRUE(r.dpv.Requested(DpvDetailRecord::kHsnRequest));
  EXPECT_EQ(r.terminationCode, 0);
  // With the call's DPV switch off, the three confirmation tables are
  // not asked for; the others stay asked.
  auto off = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  for (const std::size_t request : DpvDetailRecord::kRequests) off->result.dpv.SetRequested(request, true);
  lookup->lookupContext.dpvThisCall = 0;
  lookup->LookupTheAddress(off.get(), 0, 2, 0, nullptr, 0);
  for (const std::size_t request : DpvDetailRecord::kRequests) {
    const bool cleared = request == DpvDetailRecord::kHscRequest || request == DpvDetailRecord::kHsvRequest ||
                         request == DpvDetailRecord::kHsxRequest;
    EXPECT_EQ(off->result.dpv.Requested(request), !cleared) << request;
  }
}

// The ways a lookup ends early: no stamp, the result reset, the held
// blocks given back.
TEST(LookupPipelineTest, ALookupWithoutLinesUnderOptionThirtyEightEndsResetAndUnstamped) {
  const LoadedLookupDirectory directory;
  auto lookup = JoinedInterface();
  // A first lookup leaves a PO Box block and a result behind.
  auto first = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  lookup->LookupTheAddress(first.get(), 0, 1, 0, nullptr, 0);
  ASSERT_EQ(first->result.assignedCodes.zip, 15201);
  const struct {
    const char* name;
    std::uint8_t option38;
    bool stamped;
  } cases[] = {{"option 38", 1, false}, {"without option 38", 0, true}};
  for (const auto& c : cases) {
    const OptionScope option(Option::kProfileNineRules, c.option38);
    vqm::LookupData& data = *first;
    data.lines = InputLines{};
    data.result.pipeline.finishedAt = 0;
    lookup->LookupTheAddress(&data, 0, 2, 0, nullptr, 0);
    EXPECT_EQ(data.result.assignedCodes.zip, 0) << c.name;
    EXPECT_EQ(data.result.assignedCodes.deliveryPoint, -1) << c.name;
    EXPECT_EQ(data.result.recordTypeCode, 0) << c.name;
    EXPECT_EQ(TerminationText(data.result), TermcodeText(0)) << c.name;
    EXPECT_EQ(data.result.pipeline.finishedAt != 0, c.stamped) << c.name;
    EXPECT_TRUE(lookup->Database().CurrentPoBoxBlock().empty()) << c.name;
    EXPECT_EQ(lookup->lookupContext.stepTimer.Depth(), 0) << c.name;
  }
}

// A directory that is not loaded: nothing is looked up, the result comes
// back reset and stamped, and the lookup is not counted.
TEST(LookupPipelineTest, WithTheDirectoryNotLoadedTheResultComesBackStampedAndOtherwiseReset) {
  const LoadedLookupDirectory directory;
  for (const std::int32_t status : {kStatusClosed, kStatusFileMissing, kStatusLoader}) {
    const DirectoryStatusScope unloaded(status);
    auto lookup = JoinedInterface();
    auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
    const std::int32_t counted = vqm::TotalSortStatisticsSubject().lookups.load();
    lookup->LookupTheAddress(data.get(), 3, 9, 0, nullptr, 0);
    const LookupResult& r = data->result;
    EXPECT_EQ(r.assignedCodes.zip, 0) << status;
    EXPECT_EQ(r.assignedCodes.zip4, 0) << status;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, -1) << status;
    EXPECT_EQ(r.terminationCode, 0) << status;
    EXPECT_EQ(TerminationText(r), TermcodeText(0)) << status;
    EXPECT_EQ(r.pipeline.inquirySequence, 9) << status;
    EXPECT_EQ(r.pipeline.callerWord, 3) << status;
    EXPECT_NE(r.pipeline.finishedAt, 0u) << status;
    EXPECT_EQ(vqm::TotalSortStatisticsSubject().lookups.load(), counted) << status;
  }
}

// A time-out in the street step ends the pass; the lookup still gets its
// termination text, its statistics and its stamp.
TEST(LookupPipelineTest, ATimeOutInTheStreetStepEndsThePassButNotTheLookup) {
  const LoadedLookupDirectory directory;
  const OptionScope dpv(Option::kDpv, 1);
  auto lookup = JoinedInterface();
  lookup->lookupContext.timeoutCheck = [] { return std::int32_t{1}; };
  auto data = DataOf({"PITTSBURGH PA 15201", "123 MAIN ST"});
  const std::int32_t counted = vqm::TotalSortStatisticsSubject().lookups.load();
  SetStepTiming(true);
  lookup->LookupTheAddress(data.get(), 0, 5, 0, nullptr, 0);
  std::vector<std::string> names;
  for (const auto& timer : lookup->lookupContext.stepTimer.Timers()) names.push_back(timer->Name());
  lookup->ClearStepTimings();
  SetStepTiming(false);
  const LookupResult& r = data->result;
  EXPECT_NE(std::find(names.begin(), names.end(), "LacsProcessing"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "DpvProcessing"), names.end());
  EXPECT_NE(TerminationText(r), "");
  EXPECT_EQ(vqm::TotalSortStatisticsSubject().lookups.load(), counted + 1);
  EXPECT_NE(r.pipeline.finishedAt, 0u);
  EXPECT_EQ(lookup->lookupContext.stepTimer.Depth(), 0);
  // Without the time-out the same engine finds the street.
  lookup->lookupContext.timeoutCheck = nullptr;
  auto again = DataOf({"PITTSBURGH PA 15201", "123 MAIN ST"});
  lookup->LookupTheAddress(again.get(), 0, 6, 0, nullptr, 0);
  EXPECT_EQ(again->result.assignedCodes.zip, 15201);
  EXPECT_EQ(again->result.assignedCodes.zip4, 1);
}

// Any other exception leaves the lookup; the engine serves the next one
// as if nothing had happened, and the blocks the failed one held are
// given back.
TEST(LookupPipelineTest, AnExceptionLeavesTheLookupAndTheEngineServesTheNextOne) {
  const LoadedLookupDirectory directory;
  auto lookup = JoinedInterface();
  lookup->lookupContext.timeoutCheck = []() -> std::int32_t { throw std::runtime_error("broken step"); };
  auto failing = DataOf({"PITTSBURGH PA 15201", "123 MAIN ST"});
  EXPECT_THROW(lookup->LookupTheAddress(failing.get(), 0, 1, 0, nullptr, 0), std::runtime_error);
  EXPECT_TRUE(lookup->Database().CurrentPoBoxBlock().empty());
  lookup->lookupContext.timeoutCheck = nullptr;
  auto next = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  lookup->LookupTheAddress(next.get(), 0, 2, 0, nullptr, 0);
  EXPECT_EQ(next->result.assignedCodes.zip, 15201);
  EXPECT_EQ(next->result.assignedCodes.zip4, 123);
  EXPECT_EQ(next->result.assignedCodes.deliveryPoint, 23);
  EXPECT_NE(next->result.pipeline.finishedAt, 0u);
}

// The mode word: 0 runs the engine's processing directly, any other value
// through the interface's slot; both give the same answer.
TEST(LookupPipelineTest, EveryModeWordGivesTheSameAnswer) {
  const LoadedLookupDirectory directory;
  for (const std::int32_t mode : {0, 1, 7}) {
    auto lookup = JoinedInterface();
    auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 250"});
    lookup->LookupTheAddress(data.get(), 0, 1, 0, nullptr, mode);
    EXPECT_EQ(data->result.assignedCodes.zip, 15201) << mode;
    EXPECT_EQ(data->result.assignedCodes.zip4, 250) << mode;
    EXPECT_EQ(data->result.recordTypeCode, 48) << mode;
  }
}

// Every interface built adds one unit to the pool.
TEST(LookupPipelineTest, EveryInterfaceBuiltAddsOneUnitToThePool) {
  for (const int count : {1, 3}) {
    int units = 0;
    vqm::SetLookupPoolHook([&units] { ++units; });
    {
      std::vector<std::unique_ptr<vqm::AddressLookupInterface>> interfaces;
      for (int i = 0; i < count; ++i) interfaces.push_back(std::make_unique<vqm::AddressLookupInterface>(0, 0));
      EXPECT_EQ(vqm::LiveLookupInterfaces(), count);
    }
    vqm::SetLookupPoolHook(nullptr);
    EXPECT_EQ(units, count);
    EXPECT_EQ(vqm::LiveLookupInterfaces(), 0);
  }
}

// The detail layer's tables are released once, with the last interface:
// the interfaces still alive keep reading them.
TEST(LookupPipelineTest, TheDetailLayersTablesGoWithTheLastInterface) {
  Zip4DetailRecord::CloseNameFiles();
  testkit::TempDir dir;
  testkit::DirectoryDescription d;
  d.scfStates = {{152, 40}};
  const std::string saved = directoryData.folder;
  directoryData.folder = testkit::DirectoryWriter(d).Write(dir.Join("dir")).folder;
  auto first = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  auto second = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), 40);
  first.reset();
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), 40);
  second.reset();
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), -1);
  directoryData.folder = saved;
}

// The data error code belongs to the engine whose lookup met it: another
// engine's lookup leaves it, the engine's own next lookup clears it and
// the process-wide copy it made.
TEST(LookupPipelineTest, TheDataErrorCodeBelongsToTheEngineThatRecordedIt) {
  const LoadedLookupDirectory directory;
  const std::int32_t saved = directoryErrorState.errorKind;
  directoryErrorState.errorKind = 0;
  auto a = JoinedInterface();
  auto b = JoinedInterface();
  a->RecordDataError(kErrorFileRead);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileRead);
  auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  b->LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
  EXPECT_EQ(a->lookupContext.dataErrorCode, kErrorFileRead);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileRead);
  a->LookupTheAddress(data.get(), 0, 2, 0, nullptr, 0);
  EXPECT_EQ(a->lookupContext.dataErrorCode, 0);
  EXPECT_EQ(directoryErrorState.errorKind, 0);
  // A code another engine recorded since stays in the process-wide record.
  a->RecordDataError(kErrorFileRead);
  b->RecordDataError(kErrorFileOpen);
  a->LookupTheAddress(data.get(), 0, 3, 0, nullptr, 0);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileOpen);
  directoryErrorState.errorKind = saved;
}

// The steps a lookup times, with step timing on.
TEST(LookupPipelineTest, ALookupTimesItsStepsUnderTheirNames) {
  const LoadedLookupDirectory directory;
  auto lookup = JoinedInterface();
  SetStepTiming(true);
  auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  lookup->LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
  std::vector<std::string> names;
  for (const auto& timer : lookup->lookupContext.stepTimer.Timers()) names.push_back(timer->Name());
  lookup->ClearStepTimings();
  SetStepTiming(false);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "LookupTheAddress");
  EXPECT_EQ(names[1], "LookUpABL");
  EXPECT_EQ(names.back(), "BuildStandardization");
  EXPECT_NE(std::find(names.begin(), names.end(), "format_analysis"), names.end());
  EXPECT_TRUE(lookup->lookupContext.stepTimer.Timers().empty());
  EXPECT_EQ(lookup->lookupContext.stepTimer.Depth(), 0);
}

TEST(LookupPipelineTest, TheSecondPassIsCalledForByOneUnconfirmedStreetAnswer) {
  const SecondPassFacts wanted{0, 3, true, true, 'N'};
  struct Case {
    const char* name;
    SecondPassFacts facts;
    bool called;
  };
  auto with = [&wanted](const std::function<void(SecondPassFacts&)>& change) {
    SecondPassFacts f = wanted;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"all hold", wanted, true},
      {"in the second pass", with([](SecondPassFacts& f) { f.secondPass = 1; }), false},
      {"classification 2", with([](SecondPassFacts& f) { f.classification = 2; }), false},
      {"classification 4", with([](SecondPassFacts& f) { f.classification = 4; }), false},
      {"a key", with([](SecondPassFacts& f) { f.keyBlank = false; }), false},
      {"a secondary number", with([](SecondPassFacts& f) { f.secondaryEmpty = false; }), false},
      {"second indicator Y", with([](SecondPassFacts& f) { f.secondIndicator = 'Y'; }), false},
      {"second indicator blank", with([](SecondPassFacts& f) { f.secondIndicator = ' '; }), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondPassCalledFor(c.facts), c.called) << c.name;
}

}  // namespace
}  // namespace tarnwicktest

namespace tarnwicktest {
namespace {

// A ZIP Code the city did not confirm (line class 1), without a delivery
// point, is taken back with termination code 50. Option 22 leaves the code
// alone; its own rule takes back a ZIP Code on file that DPV did not find.
TEST(LookupPipelineTest, AnUnconfirmedZipCodeWithoutADeliveryPointIsTakenBackUnlessOptionTwentyTwo) {
  const LoadedLookupDirectory directory;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::uint8_t option22;
    std::int32_t zip;
    std::int32_t termcode;
    std::int32_t lineClass;
  } cases[] = {
      {"ZIP Code alone, box not listed", {"15201", "PO BOX 999"}, 0, 0, 50, 1},
      {"ZIP Code alone, box not listed, option 22", {"15201", "PO BOX 999"}, 1, 0, 0, 1},
      {"ZIP Code alone, box listed", {"15201", "PO BOX 123"}, 0, 15201, 0, 1},
      {"city confirms the ZIP Code", {"PITTSBURGH PA 15201", "PO BOX 999"}, 0, 15201, 0, 3},
  };
  for (const auto& c : cases) {
    const OptionScope option(Option::kPartialProfileRules, c.option22);
    auto lookup = JoinedInterface();
    auto data = DataOf(c.lines);
    lookup->LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
    EXPECT_EQ(data->result.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(data->result.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(lookup->Afbuf().line_class, c.lineClass) << c.name;
    EXPECT_EQ(data->result.pipeline.lineClass, c.lineClass) << c.name;
  }
}

}  // namespace
}  // namespace tarnwicktest

namespace tarnwicktest {
namespace {

// An interface whose address processing ends as the nine-digit path ends
// when it answered the lookup: the answer is marked as a nine-digit match.
class NineDigitAnsweringInterface : public vqm::AddressLookupInterface {
 public:
  NineDigitAnsweringInterface() : vqm::AddressLookupInterface(0, 0) {
    LastLine().stateNames = JoinedDeliveryStateNames();
    LastLine().specialNames = JoinedDeliverySpecialNames();
  }
  bool ProcessAddress(vqm::LookupData* data, std::int32_t value) override {
    const bool processed = ZIP5::ProcessAddress(data, value);
    data->result.SetNineDigitMatch();
    lookupContext.nineDigitHandled = 1;
    return processed;
  }
};

// A lookup the nine-digit path answered ends inside the address
// processing: no finishing, no stamp, and no standardization step.
TEST(LookupPipelineTest, ANineDigitAnswerEndsTheLookupWithoutStandardization) {
  const LoadedLookupDirectory directory;
  NineDigitAnsweringInterface lookup;
  auto data = DataOf({"PITTSBURGH PA 15201", "PO BOX 123"});
  SetStepTiming(true);
  // Through the interface's slot (mode 1), as the nine-digit answer comes.
  lookup.LookupTheAddress(data.get(), 0, 1, 0, nullptr, 1);
  std::vector<std::string> names;
  for (const auto& timer : lookup.lookupContext.stepTimer.Timers()) names.push_back(timer->Name());
  lookup.ClearStepTimings();
  SetStepTiming(false);
  EXPECT_EQ(std::find(names.begin(), names.end(), "BuildStandardization"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "LacsProcessing"), names.end());
  EXPECT_EQ(data->result.pipeline.finishedAt, 0u);
  EXPECT_EQ(data->result.assignedCodes.zip, 15201);
  EXPECT_TRUE(lookup.Database().CurrentPoBoxBlock().empty());
  EXPECT_EQ(lookup.lookupContext.stepTimer.Depth(), 0);
}

}  // namespace
}  // namespace tarnwicktest
