// The request dispatcher: the entry steps every request runs, the
// operations that the engine serves so far (ZIP Code records, street
// entries leaving the response stack, the cross-reference walk, release),
// and requests it does not serve refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "data/address_file.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// Sends single requests through zip4_engine_dispatch and checks the answer code, the fields left
// in the request and the last diagnostic. Tests that need data call Open, which writes a small
// data set to a temporary folder, points the configuration at it and opens the three files; Run
// then sets the operation and dispatches. One request lives through a whole test, so what one Run
// leaves in it is input to the next. The response stack and the engine state lie outside the
// request, and several tests fill them by hand before a Run.
class EngineDispatchTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the request and the folder and destroyed after
  // them.
  enginetest::FreshLibrary fresh_;

  EngineDispatchTest() : request_(std::make_unique<ENGINE_REQ>()) {}
  // Closes in the reverse order of Open, while dir_ still exists. It also runs after tests that
  // never called Open.
  void TearDown() override {
    xref_file_op('C', nullptr, nullptr, nullptr, nullptr);
    address_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  // The folders have to be in the configuration before the 'O' calls. A failed ASSERT here leaves
  // only Open; the calling test goes on, with the failure recorded.
  void Open(const testkit::AmsDataSet& set) {
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(xref_file_op('O', nullptr, nullptr, nullptr, nullptr), 0);
  }
  // The operation is a plain byte: most are letters, but the cross-reference walk passes the
  // numbers 16 and 17.
  std::uint8_t Run(char operation) {
    request_->operation = operation;
    return zip4_engine_dispatch(request_.get());
  }
  ADDR_DETAIL& Result() { return candidate_slot(request_.get(), 0)->detail; }

  testkit::TempDir dir_;
  std::unique_ptr<ENGINE_REQ> request_;
};

TEST_F(EngineDispatchTest, RequestsNotServedAreRefusedWithTheirLocation) {
  for (const char operation : {'X', 'Q', '\0'}) {
    SCOPED_TRACE(static_cast<int>(operation));
    // A nonzero value beforehand, so the 0 expected below shows that the dispatcher cleared it.
    request_->retcc = 33;
    EXPECT_EQ(Run(operation), 0);
    EXPECT_EQ(request_->retcc, 0);
    const amstest::Diagnostic d = amstest::LastDiagnostic();
    EXPECT_EQ(d.cls, 3);
    EXPECT_EQ(d.module, 4);
    EXPECT_EQ(d.location, 2729);
  }
}

TEST_F(EngineDispatchTest, LineLengthsAreClampedTo50) {
  // Only the upper bound is applied: 60 comes down to 50, 50 stays, and -5 passes through
  // unchanged.
  request_->iadl1_max = 60;
  request_->iadl2_max = 50;
  request_->iadl3_max = -5;
  Run('c');
  EXPECT_EQ(request_->iadl1_max, 50);
  EXPECT_EQ(request_->iadl2_max, 50);
  EXPECT_EQ(request_->iadl3_max, -5);
  EXPECT_EQ(request_->keys, engine_response_stack());
}

TEST_F(EngineDispatchTest, ReleaseEmptiesTheSettingsAndKeepsTheResult) {
  // Both stores are filled first; otherwise the null setting and the 0 switches below would hold
  // without any release.
  config_set("EWSFLAG", -1, "Y", -1);
  rtswitch_load(nullptr, "RI=G", -1);
  EXPECT_EQ(Run('c'), 91);
  EXPECT_EQ(config_get("EWSFLAG"), nullptr);
  EXPECT_EQ(rtswitch_any(nullptr), 0);
}

TEST_F(EngineDispatchTest, ZipCodeRecordsComeIntoTheCandidateArea) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  // 62702 is left out on purpose: 'Y' has to step over the gap from 62701 to 62703, and an exact
  // read of 62702 has to fail.
  set.zips = {enginetest::Zip5Record(62701), enginetest::Zip5Record(62703)};
  Open(set);
  // Points into the request itself, so the same pointer shows the new record after each Run.
  const auto* record = reinterpret_cast<const CITY_ZIP_REC*>(request_->recs);
  std::strcpy(request_->izipc, "62701");
  EXPECT_EQ(Run('Z'), 51);
  EXPECT_STREQ(record->zip_code, "62701");
  EXPECT_STREQ(record->entries[0].city_name, "SPRINGFIELD");
  EXPECT_EQ(Run('Y'), 51);
  EXPECT_STREQ(record->zip_code, "62703");
  std::strcpy(request_->izipc, "62702");
  // Kept in a variable so that the dispatch is finished before LastDiagnostic is read; the order
  // in which function arguments are evaluated is not fixed. The answer is 0 when a diagnostic was
  // recorded and 11 otherwise.
  const std::uint8_t missing = Run('Z');
  EXPECT_EQ(missing, amstest::LastDiagnostic().cls >= 0 ? 0 : 11);
}

TEST_F(EngineDispatchTest, TheCrossReferenceWalkAnswers31ThenNotFound) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  const std::vector<testkit::AmsAddressRecord> others = enginetest::OtherZipRecords(1500);
  set.addresses.insert(set.addresses.end(), others.begin(), others.end());
  Open(set);
  std::strcpy(request_->iadl1, "62701");
  std::vector<std::string> numbers;
  for (std::uint8_t r = Run(16); r == 31; r = Run(17)) {
    EXPECT_EQ(request_->respn, 1);
    numbers.push_back(std::string(Result().str_name) + "/" + Result().prim_high);
  }
  EXPECT_EQ(request_->retcc, 21);
  // The 1500 added records must not show up: only the 12 of the sample set answer.
  EXPECT_EQ(numbers.size(), 12u);
  EXPECT_EQ(numbers.front(), "STREET 0/100");
  EXPECT_EQ(numbers.back(), "STREET 2/106");
}

TEST_F(EngineDispatchTest, StreetEntriesLeaveTheResponseStack) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  set.addresses = enginetest::StreetRecords(1, 4);
  set.addresses[0].typeBits = 4;   // PO Box
  set.addresses[2].typeBits = 64;  // high-rise
  Open(set);
  std::vector<STACK_ENTRY> positions;
  const std::uint8_t start[12] = {};
  ADDR_DETAIL d{};
  // Reads the first record, then the one after each reported position, until a read returns
  // nonzero.
  for (int r = address_file_op('G', start, &d); r == 0;) {
    positions.push_back(STACK_ENTRY{d.block, d.offset, {0, 0}});
    const ADDRESS_POSITION p{d.block, d.offset};
    r = address_file_op('N', &p, &d);
  }
  ASSERT_EQ(positions.size(), 4u);
  STACK_ENTRY* stack = engine_response_stack();

  // With no entry or one entry the count stays as it was. The single entry here is the PO Box,
  // which the filter would keep in any case.
  for (const std::int16_t few : {0, 1}) {
    std::memcpy(stack, positions.data(), 4 * sizeof(STACK_ENTRY));
    request_->respn = few;
    request_->retcc = 22;
    EXPECT_EQ(Run('s'), 22);
    EXPECT_EQ(request_->respn, few);
  }
  std::memcpy(stack, positions.data(), 4 * sizeof(STACK_ENTRY));
  // Entries 1 and 3 are dropped, and entry 2 moves down to index 1 behind entry 0. The code 22
  // already in retcc is handed back unchanged.
  request_->respn = 4;
  request_->retcc = 22;
  EXPECT_EQ(Run('s'), 22);
  EXPECT_EQ(request_->respn, 2);
  EXPECT_EQ(stack[0].offset, positions[0].offset);
  EXPECT_EQ(stack[1].offset, positions[2].offset);

  stack[1].block = 4000;  // a position past the file
  request_->respn = 2;
  const std::uint8_t failed = Run('s');
  EXPECT_EQ(failed, amstest::LastDiagnostic().cls >= 0 ? 0 : 22);
  // An entry that cannot be read does not shorten the stack.
  EXPECT_EQ(request_->respn, 2);
}

// The positions of every record of the file, in file order.
std::vector<STACK_ENTRY> AllPositions() {
  std::vector<STACK_ENTRY> positions;
  const std::uint8_t start[12] = {};
  ADDR_DETAIL d{};
  // The end of the file and a failed read both end the loop, so the number of positions is what
  // shows a complete pass.
  for (int r = address_file_op('G', start, &d); r == 0;) {
    positions.push_back(STACK_ENTRY{d.block, d.offset, {0, 0}});
    const ADDRESS_POSITION p{d.block, d.offset};
    r = address_file_op('N', &p, &d);
  }
  return positions;
}

TEST_F(EngineDispatchTest, RecordReadsStepThroughTheFile) {
  Open(enginetest::SampleDataSet());
  const std::vector<STACK_ENTRY> positions = AllPositions();
  ASSERT_EQ(positions.size(), 12u);
  request_->mode = 'O';
  // Record reads start from the position in slot 0, so it has to be filled in before the first
  // Run.
  Result().block = positions[0].block;
  Result().offset = positions[0].offset;
  EXPECT_EQ(Run('N'), 31);  // the first 'N' after load reads the record at the position
  EXPECT_STREQ(Result().prim_high, "100");
  EXPECT_STREQ(request_->addon, "1000");
  EXPECT_EQ(candidate_slot(request_.get(), 0)->slotstate, '1');
  EXPECT_EQ(Run('N'), 31);
  EXPECT_STREQ(Result().prim_high, "102");
  EXPECT_EQ(Run('P'), 31);
  EXPECT_STREQ(Result().prim_high, "100");
  // Stepping back from the first record answers 68; stepping on from the last one, below, answers
  // 69.
  EXPECT_EQ(Run('P'), 68);
  Result().block = positions[11].block;
  Result().offset = positions[11].offset;
  // Unlike a stepping 'N', 'E' reads the record at the position just set: the twelfth, with add-on
  // 1023.
  EXPECT_EQ(Run('E'), 31);
  EXPECT_STREQ(Result().str_name, "STREET 2");
  EXPECT_STREQ(request_->dlast, "SPRINGFIELD IL 62701-1023");
  EXPECT_EQ(Run('N'), 69);
}

TEST_F(EngineDispatchTest, StackEntryIsStandardizedIntoTheOutput) {
  Open(enginetest::SampleDataSet());
  const std::vector<STACK_ENTRY> positions = AllPositions();
  std::memcpy(engine_response_stack(), positions.data(), 4 * sizeof(STACK_ENTRY));
  request_->respn = 4;
  request_->mode = 'O';
  // A binary index, not the digit '2': it picks the third entry, number 104 with add-on 1002. The
  // result still arrives in slot 0, and the stack keeps its four entries.
  request_->iadl1[0] = 2;
  EXPECT_EQ(Run('S'), 31);
  EXPECT_STREQ(Result().prim_high, "104");
  EXPECT_STREQ(request_->addon, "1002");
  EXPECT_STREQ(request_->dlast, "SPRINGFIELD IL 62701-1002");
  EXPECT_EQ(request_->respn, 4);
}

// While multiple answers are resolved by DPV, the standardized entry keeps
// the private mailbox on its line and takes the input's primary number
// when it is the record's high number.
TEST_F(EngineDispatchTest, RestandardizingForDpvKeepsMailboxAndNumber) {
  Open(enginetest::SampleDataSet());
  const std::vector<STACK_ENTRY> positions = AllPositions();
  std::memcpy(engine_response_stack(), positions.data(), 4 * sizeof(STACK_ENTRY));
  engine_state().multiple_response = 1;
  request_->operation = 'S';
  engine_start_request(request_.get());  // binds the work area that 'S' keeps
  const struct {
    const char* dadl3;
    const char* primary;
    const char* slotNumber;
  } cases[] = {{"", "104", "104"}, {"PMB 12", "103", "99"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dadl3);
    request_->respn = 4;
    request_->mode = 'O';
    request_->iadl1[0] = 2;
    std::strcpy(request_->pmb, "PMB");
    std::strcpy(request_->pmbnum, "12");
    std::strcpy(request_->dadl3, c.dadl3);
    std::strcpy(engine_records().parsed->ppnum, c.primary);
    std::strcpy(candidate_slot(request_.get(), 0)->mpnum, "99");
    // Slot 2 belongs to stack index 2. It is cleared so that its number must come from this Run,
    // either from slot 0 or from the parsed input.
    std::memset(candidate_slot(request_.get(), 2)->mpnum, 0, sizeof candidate_slot(request_.get(), 2)->mpnum);
    EXPECT_EQ(Run('S'), 31);
    EXPECT_STREQ(candidate_slot(request_.get(), 2)->mpnum, c.slotNumber);
    const std::string line = c.dadl3[0] != '\0' ? request_->dadl3 : request_->dadl1;
    // Compares the last six characters, the length of "PMB 12". The size check keeps the unsigned
    // subtraction from wrapping on a shorter line.
    EXPECT_EQ(line.substr(line.size() < 6 ? 0 : line.size() - 6), "PMB 12") << line;
  }
  engine_state().multiple_response = 0;
}

// The stack index is the first byte of line 1, signed: outside 0 to respn - 1
// it would read outside the stack. It answers 0 with a diagnostic.
TEST_F(EngineDispatchTest, StackIndexOutsideTheEntriesIsRefused) {
  Open(enginetest::SampleDataSet());
  const std::vector<STACK_ENTRY> positions = AllPositions();
  std::memcpy(engine_response_stack(), positions.data(), 4 * sizeof(STACK_ENTRY));
  // With four entries the valid indexes are 0 to 3. These values lie just outside both ends and at
  // the limits of a signed byte.
  for (const int index : {-1, -128, 4, 5, 127}) {
    SCOPED_TRACE(index);
    request_->respn = 4;
    request_->iadl1[0] = static_cast<char>(index);
    // Cleared so that the empty ZIP Code below shows that no record was read into the slot.
    std::memset(&Result(), 0, sizeof Result());
    EXPECT_EQ(Run('S'), 0);
    const amstest::Diagnostic d = amstest::LastDiagnostic();
    EXPECT_EQ(d.module, 4);
    EXPECT_EQ(d.location, 2731);
    EXPECT_STREQ(Result().zip_code, "");
  }
}

TEST_F(EngineDispatchTest, ZipPlusFourInquiryThroughTheCrossReference) {
  Open(enginetest::SampleDataSet());
  request_->mode = 'O';
  // ZIP Code 62701 and add-on 1012 in one string. The add-on comes back as a number in resaddon
  // and as text in addon.
  std::strcpy(request_->iadl1, "627011012");
  EXPECT_EQ(Run('5'), 31);
  EXPECT_EQ(request_->respn, 1);
  EXPECT_STREQ(Result().str_name, "STREET 1");
  EXPECT_STREQ(Result().prim_high, "104");
  EXPECT_EQ(candidate_slot(request_.get(), 0)->resaddon, 1012);
  EXPECT_STREQ(request_->addon, "1012");
  std::strcpy(request_->iadl1, "627019999");
  const std::uint8_t missing = Run('5');
  EXPECT_EQ(missing, amstest::LastDiagnostic().cls >= 0 ? 0 : 21);
}

}  // namespace
}  // namespace zemmitt
