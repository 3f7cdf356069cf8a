// The address inquiry against the fake batch tasks: the set-up each task
// gets, the record it is handed, the output record written back, and every
// way a step of the engine fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "inquiry_block.h"
#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

using Lines = std::vector<std::string>;

// An output record of 53 fields (no geocode) with a few set by position.
std::string OutputRecord(const std::vector<std::pair<int, std::string>>& set) {
  // Positions count from 1, as in fields[position - 1], and must lie within 1 to 53. A separator
  // follows each field, the last one included, and then the record mark closes the record.
  std::vector<std::string> fields(53);
  for (const auto& [position, value] : set) fields[position - 1] = value;
  std::string record;
  for (const std::string& field : fields) (record += field) += '\x1D';
  return record + '\x1E';
}

// Field 53 holds name=value details separated by \x19. The literal is split after \x19 because the
// f of "finance" is a hex digit and would otherwise be read as part of the escape. The same split
// is needed wherever a digit or a letter from A to F follows an escape.
const std::string kAnswer = OutputRecord(
    {{3, "151 MAIN ST"}, {7, "SPRINGFIELD"}, {17, "IL"}, {23, "62704-1001"}, {24, "C001"}, {25, "51"},
     {26, "1"}, {30, "Y"}, {41, "1"}, {53, "prim_low=151\x19" "finance=4321"}});

// The constructor scripts an answer and fills in an address but does not open the bridge, so a
// test can also inquire before the opening.
class AddressInquiry : public ::testing::Test {
 protected:
  AddressInquiry() : bridge_(Files()) {
    bridge_.ScriptTolvane("record=" + kAnswer);
    SetText(parm_->iadl1, "151 MAIN ST");
    SetText(parm_->ictyi, "SPRINGFIELD");
    SetText(parm_->istai, "IL");
  }
  void OpenBridge() {
    ASSERT_EQ(Open(bridge_, OpenBlock('0').Address("/d")), 0);
    // Call counts in the tests then start with the first inquiry.
    bridge_.ClearCalls();
  }
  int Inquire(ZIP4_PARM& parm) { return bridge_.Export<InquiryFn>("z4adrinq")(&parm); }
  int Inquire() { return Inquire(*parm_); }
  // The trailing space keeps batch#1 from matching batch#10.
  Lines BatchCalls(const std::string& batch) { return CallsWith(bridge_.TolvaneCalls(), batch + " "); }

  BridgeScenario bridge_;
  std::unique_ptr<ZIP4_PARM> parm_ = ZeroBlock();
};

TEST_F(AddressInquiry, BeforeOpeningItAnswersMinusThreeAndChangesNothing) {
  // A nonzero pattern over the whole block makes a stray write visible, even one that stores
  // zeros.
  std::memset(parm_.get(), 0x5A, sizeof *parm_);
  auto before = *parm_;
  EXPECT_EQ(Inquire(), -3);
  EXPECT_EQ(std::memcmp(&before, parm_.get(), sizeof before), 0);
  EXPECT_EQ(bridge_.Export<InquiryFn>("z4adrinq")(nullptr), 1);
}

TEST_F(AddressInquiry, TheFirstInquirySetsTheTaskUpWithItsPropertiesInOrder) {
  OpenBridge();
  ASSERT_EQ(Inquire(), 0);
  Lines calls = BatchCalls("batch#1");
  // Twenty-eight calls prepare the task and set its properties, then come the validation and the
  // one Update that carries the address.
  ASSERT_EQ(calls.size(), 30u);
  const Lines expected{"PrepareTask",   "int 251=1",  "bool 259=false", "int 295=0",  "int 285=0",
                       "int 286=0",     "int 287=0",  "int 288=0",      "int 290=0",  "int 291=0",
                       "int 292=0",     "int 293=0",  "int 274=0",      "int 289=0",  "int 299=0",
                       "int 297=0",     "int 7297=1", "int 202=1",      "text 175=\x1D", "text 176=\x1E",
                       "text 200=",     "text 201=",  "int 7290=1",     "bool 7321=true", "int 294=0",
                       "int 265=1",     "bool 298=true", "int 413=0",   "ValidateProperties", "Update "};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Only the start of each call is compared, which leaves long values such as the field list in
    // text 200 to the checks below.
    EXPECT_EQ(calls[i].rfind("tolvane: batch#1 " + expected[i], 0), 0u) << calls[i];
  }
  EXPECT_EQ(calls[20].substr(std::strlen("tolvane: batch#1 text 200=")),
            "FLD_RECORD_ID\x1D" "FLD_BUSINESS\x1D" "FLD_ADDRESSLINE1\x1D" "FLD_ADDRESSLINE2\x1D"
            "FLD_LASTLINE\x1D" "FLD_URBANIZATION");
  // The six values follow the field list above: record ID 1, no business, the address line, no
  // second line, the last line and no urbanization. City, state and a blank run together in the
  // last line. Unlike the output record, the final field has no separator before the record mark.
  EXPECT_EQ(calls[29], "tolvane: batch#1 Update 1\x1D\x1D" "151 MAIN ST\x1D\x1D" "SPRINGFIELDIL \x1D\x1E");

  bridge_.ClearCalls();
  ASSERT_EQ(Inquire(), 0);
  // The one call left is the Update, since the set-up is kept.
  EXPECT_EQ(BatchCalls("batch#1").size(), 1u);
}

TEST_F(AddressInquiry, TheAnswerIsWrittenIntoTheBlock) {
  OpenBridge();
  ASSERT_EQ(Inquire(), 0);
  EXPECT_EQ(TextOf(parm_->dadl1), "151 MAIN ST");
  EXPECT_EQ(TextOf(parm_->zipc), "62704");
  EXPECT_EQ(TextOf(parm_->addon), "1001");
  // Numbers are padded with zeros to the width of their field: 51 becomes 051, and below 151
  // becomes 0000000151 and 4321 becomes 004321.
  EXPECT_EQ(TextOf(parm_->dpbc), "051");
  EXPECT_EQ(parm_->retcc, 31);
  EXPECT_EQ(parm_->respn, 1);
  EXPECT_EQ(parm_->rsvd4[Z4_RSVD4_ZIP5_IND], 'Y');
  EXPECT_EQ(TextOf(parm_->stack[0].prim_low), "0000000151");
  EXPECT_EQ(TextOf(parm_->stack[0].finance), "004321");

  auto viaMultipleLines = ZeroBlock();
  // Both blocks start the next inquiry byte for byte equal, so the comparison covers the whole
  // structure and shows that 77 and -5 change nothing in the answer.
  std::memcpy(viaMultipleLines.get(), parm_.get(), sizeof *parm_);
  ASSERT_EQ(Inquire(), 0);
  ASSERT_EQ(bridge_.Export<MultipleLinesFn>("z4adrmultiplelinesinq")(viaMultipleLines.get(), 77, -5), 0);
  EXPECT_EQ(std::memcmp(viaMultipleLines.get(), parm_.get(), sizeof *parm_), 0);
}

TEST_F(AddressInquiry, AbbreviationChoosesTheTaskAndEachIsSetUpOnce) {
  OpenBridge();
  // Y uses batch#2, set up with 413=1; N and an unset preference share batch#1 with 413=0. The
  // four inquiries thus give two updates on each task, and going back to Y sets nothing up again.
  for (char abbreviate : {'Y', 'N', 'Y', '\0'}) {
    parm_->rsvd4[Z4_RSVD4_ABADL_PREF] = abbreviate;
    ASSERT_EQ(Inquire(), 0);
  }
  Lines first = BatchCalls("batch#1");
  Lines second = BatchCalls("batch#2");
  EXPECT_EQ(CallsWith(first, "PrepareTask").size(), 1u);
  EXPECT_EQ(CallsWith(second, "PrepareTask").size(), 1u);
  EXPECT_EQ(CallsWith(first, "Update").size(), 2u);
  EXPECT_EQ(CallsWith(second, "Update").size(), 2u);
  EXPECT_EQ(CallsWith(first, "int 413=").front(), "tolvane: batch#1 int 413=0");
  EXPECT_EQ(CallsWith(second, "int 413=").front(), "tolvane: batch#2 int 413=1");
}

// A failing step: the inquiry returns the engine's code, leaves the block
// as it was and says what failed through z4geterror (a damaged data file as
// a failed read); the next inquiry sets the task up again when the set-up
// did not finish.
TEST(AddressInquiryFailures, AFailedStepLeavesTheBlockAndTheNextInquirySetsUpAgain) {
  // The value result is what the inquiry returns and reported is what z4geterror gives; they
  // differ for engine result 8, which is reported as 2. preparesAfter counts PrepareTask over the
  // failed inquiry and the retry together: 2 when the set-up broke off, 1 when only the update
  // failed.
  struct Case {
    const char* script;
    int result;
    std::size_t preparesAfter;
    std::int32_t reported;
    const char* says;
  };
  const Case cases[] = {
      {"prepare-result=7", 7, 2, 7, "the engine failed the inquiry (engine result 7)"},
      {"property-result.295=8", 8, 2, 2, "the engine found a data file damaged (engine result 8)"},
      {"property-result.201=9", 9, 2, 9, "the engine failed the inquiry (engine result 9)"},
      {"validate-result=4", 4, 2, 4, "the engine failed the inquiry (engine result 4)"},
      {"update-result=6", 6, 1, 6, "the engine ran out of memory (engine result 6)"},
      {"update-result=8", 8, 1, 2, "the engine found a data file damaged (engine result 8)"},
      {"update-result=11", 11, 1, 11, "a step of the engine failed (engine result 11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    BridgeScenario bridge(Files());
    bridge.ScriptTolvane("record=" + kAnswer);
    ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
    auto inquire = bridge.Export<InquiryFn>("z4adrinq");
    auto parm = ZeroBlock();
    // Filling the block shows any write by the failed inquiry and leaves the text fields without
    // terminators. The preference is then set to N so that the calls land on batch#1.
    std::memset(parm.get(), 0x41, sizeof *parm);
    parm->rsvd4[Z4_RSVD4_ABADL_PREF] = 'N';
    auto before = *parm;

    bridge.ScriptTolvane(c.script);
    EXPECT_EQ(inquire(parm.get()), c.result);
    EXPECT_EQ(std::memcmp(&before, parm.get(), sizeof before), 0);
    const Z4_ERROR error = LastError(bridge);
    EXPECT_EQ(error.iErrorCode, c.reported);
    EXPECT_NE(std::string(error.strDiagnostics).find(std::string("z4adrinq: ") + c.says), std::string::npos)
        << error.strDiagnostics;

    // Cuts the script after its equals sign, so "update-result=6" becomes "update-result=" and the
    // failure is lifted. The record scripted earlier still answers the retry.
    bridge.ScriptTolvane(std::string(c.script).substr(0, std::strchr(c.script, '=') - c.script + 1));
    EXPECT_EQ(inquire(parm.get()), 0);
    Lines calls = CallsWith(bridge.TolvaneCalls(), "batch#1 ");
    EXPECT_EQ(CallsWith(calls, "PrepareTask").size(), c.preparesAfter);
    EXPECT_EQ(TextOf(parm->zipc), "62704");
  }
}

TEST_F(AddressInquiry, TheGeocodeChoiceOfTheSetUpStaysWithTheTask) {
  OpenBridge();
  parm_->rsvd4[Z4_RSVD4_GEO_FLAG] = 'N';
  ASSERT_EQ(Inquire(), 0);
  // Asked for geocode later: the task's list has none, so the record is
  // read as it was set up and the geocode fields are not written.
  auto later = ZeroBlock();
  later->rsvd4[Z4_RSVD4_GEO_FLAG] = 'Y';
  // A value the inquiry would overwrite if it stored a latitude. It is copied in as bytes because
  // rsvd4 is a character array.
  double unset = -1.0;
  std::memcpy(later->rsvd4 + Z4_RSVD4_LATITUDE, &unset, sizeof unset);
  ASSERT_EQ(Inquire(*later), 0);
  // Shows that the record was read and stored, so the untouched latitude is not just the result of
  // an inquiry that did nothing.
  EXPECT_EQ(later->rsvd4[Z4_RSVD4_ZIP5_IND], 'Y');
  EXPECT_EQ(DoubleAt(*later, Z4_RSVD4_LATITUDE), -1.0);
  EXPECT_EQ(CallsWith(bridge_.TolvaneCalls(), "PrepareTask").size(), 1u);
}

TEST_F(AddressInquiry, InputFieldsWithoutTerminatorStopAtTheirWidth) {
  OpenBridge();
  SetText(parm_->iadl1, std::string(sizeof parm_->iadl1, 'A'));
  SetText(parm_->iadl2, "FIRM");
  ASSERT_EQ(Inquire(), 0);
  Lines updates = CallsWith(bridge_.TolvaneCalls(), "Update ");
  ASSERT_EQ(updates.size(), 1u);
  // iadl2 travels in the business field ahead of iadl1, and the address line ends after its 51
  // characters, with an empty second line behind it.
  EXPECT_NE(updates[0].find("1\x1D" "FIRM\x1D" + std::string(51, 'A') + "\x1D\x1D"), std::string::npos);
}

}  // namespace
}  // namespace quorbittest
