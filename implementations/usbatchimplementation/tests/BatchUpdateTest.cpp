// Records through the batch task: matching, reuse of stored results in
// recoding modes 0 and 4, names through a parser double, and the failures
// that stop an update without output.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BatchTaskTestSupport.h"
#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/ResultCodes.h"
#include "platform/text.h"
#include "testing/corpus_lot_rdi.h"
#include "testing/street_corpus.h"

namespace {

using ErrorHandling::CGenericError;
using USImplementation::USBatchImp;
namespace ResultCode = ErrorHandling::ResultCode;

// The description published as the thread's error information (consumed).
std::string PublishedText() {
  std::string text;
  ErrorHandling::GetErrorInfoDescription(&text);
  return text;
}

// Moves a salutation found in the first name and upper-cases every part in
// casing mode 0.
class NameParserDouble final : public USImplementation::INameParser {
 public:
  // The counter belongs to the test, since the task takes the parser by unique_ptr and the test
  // keeps no handle on it. The int must outlive the task.
  explicit NameParserDouble(int* calls) : calls_(calls) {}
  int Initialize() override { return 0; }
  USImplementation::NameParts ParseName(const USImplementation::NameParts& input,
                                        std::optional<int> casingMode) override {
    ++*calls_;
    // The work is done on a copy, so the caller's input parts stay as they were.
    USImplementation::NameParts parts = input;
    // The prefix is matched with its blank and in upper case only: "DR Ann" gives the salutation
    // "DR" and, after dropping three characters, the first name "Ann". A salutation that was
    // already there is overwritten.
    if (parts.first.rfind("DR ", 0) == 0) {
      parts.salutation = "DR";
      parts.first = parts.first.substr(3);
    }
    // An empty optional does not compare equal to 0, so without a casing mode the parts keep their
    // letters.
    if (casingMode == 0) {
      // The loop runs over pointers so that the upper-cased text lands in the parts themselves and
      // not in copies of them.
      for (std::string* part : {&parts.salutation, &parts.first, &parts.middle, &parts.last, &parts.suffix}) {
        *part = platform::ToUpperAscii(*part);
      }
    }
    return parts;
  }

 private:
  int* calls_;
};

// A parser whose work fails.
class FailingNameParser final : public USImplementation::INameParser {
 public:
  int Initialize() override { return 0; }
  USImplementation::NameParts ParseName(const USImplementation::NameParts&, std::optional<int>) override {
    // The task is expected to turn this exception into an error result that carries the text, not
    // to let it escape to the caller.
    throw std::runtime_error("name table damaged");
  }
};

// The second address line is left out, so the text is complete only for addresses without one,
// which is what PlainStreet looks for.
std::string LineOf(const testkit::StreetCorpusAddress& a) { return a.line1 + "|" + a.lastLine; }

TEST(BatchUpdateTest, RecordsAreMatchedAndWrittenInOrder) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  USBatchImp task;
  // The capacity of 3 is more than the two records sent, so this also covers a block that does not
  // fill the task.
  batchtest::Configure(task, "FLD_RECORD_ID|FLD_ADDRESSLINE1|FLD_LASTLINE",
                       "FLD_RECORD_ID|FLD_ZIPCODE|FLD_CARRIER_ROUTE|FLD_SKIPPED_CERTIFY|FLD_ORIG_ADDRESSLINE1", 3);
  ASSERT_FALSE(task.ValidateProperties().IsError());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  const auto& b = batchtest::PlainStreet(data.corpus, 1);
  std::string text = "k1|" + LineOf(a) + "/k2|" + LineOf(b);
  ASSERT_EQ(task.UpdateText(text), 0);
  // The record ids show that the answers keep the order of the input. The original address line
  // comes back as sent, beside the matched ZIP+4 and route, and the skip flag is 0 because both
  // records were matched here.
  EXPECT_EQ(text, "k1|" + a.zip + "-" + a.addOn + "|" + a.carrierRoute + "|0|" + a.line1 + "/k2|" + b.zip + "-" +
                      b.addOn + "|" + b.carrierRoute + "|0|" + b.line1);
  EXPECT_EQ(task.GetRecordCount(), 2);
  EXPECT_EQ(task.Statistics().GetCounter(102), 2);
}

// A task answers each block as a fresh task would: nothing of a larger block
// before it (records, values, fields left empty now) is carried over.
TEST(BatchUpdateTest, EachBlockIsAnsweredAsByAFreshTask) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  const char* inputs = "FLD_RECORD_ID|FLD_ADDRESSLINE1|FLD_LASTLINE";
  const char* outputs = "FLD_RECORD_ID|FLD_ZIPCODE|FLD_CARRIER_ROUTE|FLD_ORIG_ADDRESSLINE1|FLD_ORIG_LASTLINE";
  USBatchImp used;
  batchtest::Configure(used, inputs, outputs, 3);
  ASSERT_FALSE(used.ValidateProperties().IsError());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  const auto& b = batchtest::PlainStreet(data.corpus, 1);
  // This block fills all three places of the capacity, so each row holds values that a later,
  // shorter block could wrongly pick up.
  std::string first = "k1|" + LineOf(a) + "/k2|" + LineOf(b) + "/k3|" + LineOf(a);
  ASSERT_EQ(used.UpdateText(first), 0);
  // The first block leaves both address fields empty, the second only the last line. A value kept
  // from row one of the larger block would show up in the original or matched fields of the
  // answer.
  for (const std::string& block : {std::string("k4||"), "k5|" + b.line1 + "|"}) {
    // The expected text is taken from a new task with the same lists and capacity, so the test
    // compares behaviour and needs no fixed answer for such incomplete addresses.
    USBatchImp fresh;
    batchtest::Configure(fresh, inputs, outputs, 3);
    ASSERT_FALSE(fresh.ValidateProperties().IsError());
    std::string expected = block;
    ASSERT_EQ(fresh.UpdateText(expected), 0);
    std::string answer = block;
    ASSERT_EQ(used.UpdateText(answer), 0);
    EXPECT_EQ(answer, expected) << block;
    EXPECT_EQ(used.GetRecordCount(), 1);
  }
}

// The LOT number and residence flag of each record with a ZIP+4 are written
// when their fields are asked for, and counted in the statistics; a record
// without ZIP+4 gets neither, and a task that does not ask counts none.
TEST(BatchUpdateTest, LotNumberAndResidenceAreWrittenAndCountedWhenAsked) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  // The files have to be in the folder before ValidateProperties runs in the loop below. The ZIP+4
  // passed here, 62704-1002, is the one that comes out with residence flag 0, while 62704-1001
  // gets 1.
  testkit::WriteCorpusLotAndRdi(data.dir, "data", data.corpus, {"627041002"});
  // The third record lacks the street suffix and gets only the five-digit ZIP. It therefore shows
  // the case without ZIP+4: an empty LOT number and the flag 0.
  const std::string records =
      "150 MAIN ST|SPRINGFIELD IL 62704/151 MAIN ST|SPRINGFIELD IL 62704/150 MAIN|SPRINGFIELD IL 62704";
  const struct {
    const char* what;
    const char* outputs;
    const char* written;
    // The LOT count is the number of records that got a LOT number, here 2 of 3. The residence
    // count covers only those flagged 1, so it is 1 although two records have a ZIP+4.
    int lotCount, residenceCount;
  } rows[] = {
      {"both asked", "FLD_ZIPCODE|FLD_LOT_NUMBER|FLD_IS_RESIDENCE",
       "62704-1001|A1001|1/62704-1002|A1002|0/62704||0", 2, 1},
      {"eLOT asked", "FLD_ZIPCODE|FLD_LOT_NUMBER", "62704-1001|A1001/62704-1002|A1002/62704|", 2, 0},
      {"RDI asked", "FLD_ZIPCODE|FLD_IS_RESIDENCE", "62704-1001|1/62704-1002|0/62704|0", 0, 1},
      {"neither asked", "FLD_ZIPCODE", "62704-1001/62704-1002/62704", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", row.outputs, 3);
    ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(1)).IsError());  // certified: LOT without input route
    const CGenericError validated = task.ValidateProperties();
    ASSERT_FALSE(validated.IsError()) << validated.message;
    std::string text = records;
    ASSERT_EQ(task.UpdateText(text), 0);
    EXPECT_EQ(text, row.written);
    EXPECT_EQ(task.Statistics().GetCounter(106), row.lotCount);
    EXPECT_EQ(task.Statistics().GetCounter(130), row.residenceCount);
  }
}

TEST(BatchUpdateTest, FailuresStopTheUpdateWithoutOutput) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  struct Case {
    const char* name;
    std::string outputs;
    std::string text;
    std::int32_t type;
    std::int32_t code;
    std::string message;
    std::string published;
  };
  // Update returns the bare message for the first two rows, while the published text puts the
  // record number in front. In the last row the message already begins with the number, and it is
  // not added twice. For the capacity, the number is that of the first record too many: 3 with a
  // capacity of 2.
  const Case cases[] = {
      {"beyond the capacity", "FLD_ZIPCODE", LineOf(a) + "|0/" + LineOf(a) + "|0/" + LineOf(a) + "|0",
       ErrorHandling::ErrorType::InvalidArgument, ResultCode::InputRecord,
       "3 records were found, but the batch capacity is 2.",
       "Record 3: 3 records were found, but the batch capacity is 2."},
      {"value count", "FLD_ZIPCODE", LineOf(a) + "|0|extra", ErrorHandling::ErrorType::InvalidArgument,
       ResultCode::InputRecord, "3 input fields were expected, but 4 fields were found.",
       "Record 1: 3 input fields were expected, but 4 fields were found."},
      {"delimiter in an output value", "FLD_ADDRESS_BLOCK", LineOf(a) + "|0", ErrorHandling::ErrorType::InvalidArgument,
       ResultCode::InputRecord, "Record 1: the value of FLD_ADDRESS_BLOCK holds a field or record delimiter.",
       "Record 1: the value of FLD_ADDRESS_BLOCK holds a field or record delimiter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_CASSDATE", c.outputs, 2);
    if (c.outputs.find("BLOCK") != std::string::npos) {
      // A record delimiter that the composed block holds (in its ZIP+4):
      // only the output itself can tell.
      ASSERT_FALSE(task.SetPropertyImp(176, VokraVariant('-')).IsError());
    }
    ASSERT_FALSE(task.ValidateProperties().IsError());
    // A marker text, not an empty string, is needed to tell an output left alone from one that was
    // cleared.
    std::string out = "untouched";
    const CGenericError error = task.Update(c.text, out);
    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.code, c.code);
    if (!c.message.empty()) {
      EXPECT_EQ(error.message, c.message);
    }
    // Reading consumes the published text, so it is taken here, before UpdateText below fails on
    // the same input.
    EXPECT_EQ(PublishedText(), c.published);
    EXPECT_EQ(out, "untouched");
    // UpdateText takes its input and gives its answer in the same string, so a failure must leave
    // the caller's records in it unchanged. It returns the error's type, not its code.
    std::string text = c.text;
    EXPECT_EQ(task.UpdateText(text), c.type);
    EXPECT_EQ(text, c.text);
    // The task stays ready.
    std::string good = LineOf(a) + "|0";
    // The row with the address block fails again even for a good record, because its record
    // delimiter is still '-' and the ZIP+4 holds one. The other two rows must now succeed with 0.
    EXPECT_EQ(task.UpdateText(good), c.outputs.find("BLOCK") != std::string::npos ? c.type : 0);
  }
}

// A block with one damaged record fails as a whole; the failure published
// for the host names the record's number in the block with the parser's
// message, and a block that runs publishes nothing.
TEST(BatchUpdateTest, ARefusedBlockPublishesTheNumberAndMessageOfItsDamagedRecord) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  const std::string good = LineOf(batchtest::PlainStreet(data.corpus, 0)) + "|0";
  // The block of the capacity's records with the damaged one in place.
  auto block = [&good](int records, int damagedAt, const std::string& damaged) {
    std::string text;
    // Records are counted from 1 so that damagedAt equals the number in the message. A damagedAt
    // of 0 matches no record and gives a block of good ones only.
    for (int record = 1; record <= records; ++record) {
      if (record > 1) text += "/";
      text += record == damagedAt ? damaged : good;
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string published;
  };
  // An empty record still splits into one empty field, hence "1 fields" in the second row. The
  // damaged records stand in the middle, near the start and at the very end, so the number
  // reported cannot be a fixed one. An empty text is refused as well and counts as record 1.
  const Case cases[] = {
      {"too few fields", block(1000, 501, "1 NOWHERE RD|0"),
       "Record 501: 3 input fields were expected, but 2 fields were found."},
      {"an empty record", block(1000, 2, ""), "Record 2: 3 input fields were expected, but 1 fields were found."},
      {"too many fields", block(1000, 1000, good + "|extra"),
       "Record 1000: 3 input fields were expected, but 4 fields were found."},
      {"one record more than the capacity", block(1001, 0, ""),
       "Record 1001: 1001 records were found, but the batch capacity is 1000."},
      {"no record", "", "Record 1: Unable to parse input records in: ''"},
  };
  // One task serves all the rows, so each refusal must also leave it able to judge the next block.
  USBatchImp task;
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_CASSDATE", "FLD_ZIPCODE", 1000);
  ASSERT_FALSE(task.ValidateProperties().IsError());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading consumes, so this drops a text left over from earlier steps; the check below then
    // sees only what this update published.
    PublishedText();
    std::string text = c.text;
    EXPECT_EQ(task.UpdateText(text), ErrorHandling::ErrorType::InvalidArgument);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(PublishedText(), c.published);
  }
  // After five refusals the same task must run a good block, far smaller than its capacity, and
  // leave no error text behind.
  std::string text = block(3, 0, "");
  EXPECT_EQ(task.UpdateText(text), 0);
  EXPECT_EQ(PublishedText(), "");
}

// Runs one record in recoding mode 1 and returns its standardized fields and
// its code word: line 1, city, state, ZIP+4, word.
std::vector<std::string> FirstRun(const testkit::StreetCorpusAddress& address) {
  USBatchImp task;
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE",
                       "FLD_ADDRESSLINE1|FLD_CITY|FLD_STATE|FLD_ZIPCODE|FLD_CASSDATE|FLD_DPV_INDICATOR");
  // EXPECT is used because the ASSERT macros of GoogleTest return without a value and so do not
  // compile in a function that returns one. A failure here is recorded, but the run goes on.
  EXPECT_FALSE(task.ValidateProperties().IsError());
  std::string text = LineOf(address);
  EXPECT_EQ(task.UpdateText(text), 0);
  return batchtest::Fields(text);
}

TEST(BatchUpdateTest, StoredResultsAreReusedInModeZeroWhenTheyStillFit) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  const auto first = FirstRun(batchtest::PlainStreet(data.corpus, 0));
  // The size is asserted first because the fields are read by index from here on: 3 is the ZIP+4,
  // 4 the code word and 5 the DPV indicator.
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(first[5], "Y");
  const std::string zip5 = first[3].substr(0, 5);
  struct Case {
    const char* name;
    std::string zip;
    std::string dsf;  // empty: no FLD_DSF_DATA column
    bool reused;
  };
  // Reuse needs the full ZIP+4: with only its first five digits the record is matched again. A DSF
  // column adds a condition of its own, where six characters are too few and seven are enough.
  const Case cases[] = {
      {"ZIP+4", first[3], "", true},
      {"five digits", zip5, "", false},
      {"DSF data of 6", first[3], "ABCDEF", false},
      {"DSF data of 7", first[3], "ABCDEFG", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    USBatchImp task;
    const bool dsf = !c.dsf.empty();
    batchtest::Configure(task,
                         std::string("FLD_ADDRESSLINE1|FLD_CITY|FLD_STATE|FLD_ZIPCODE|FLD_CASSDATE") +
                             (dsf ? "|FLD_DSF_DATA" : ""),
                         std::string("FLD_SKIPPED_CERTIFY|FLD_ZIPCODE|FLD_CASSDATE") + (dsf ? "|FLD_DSF_DATA" : ""));
    ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(0)).IsError());
    ASSERT_FALSE(task.ValidateProperties().IsError());
    // The record is built from the standardized fields and the code word of the first run, in the
    // order of the input list, so that only the ZIP and the DSF data decide between reuse and a
    // new match.
    const std::string input =
        first[0] + "|" + first[1] + "|" + first[2] + "|" + c.zip + "|" + first[4] + (dsf ? "|" + c.dsf : "");
    std::string out;
    const CGenericError error = task.Update(input, out);
    ASSERT_FALSE(error.IsError()) << error.message;
    // Code 2 marks reuse without being an error, as IsError is false just above. A caller that
    // takes every code other than 0 for a failure would reject good output.
    EXPECT_EQ(error.code, c.reused ? 2 : 0);
    const auto fields = batchtest::Fields(out);
    EXPECT_EQ(fields[0], c.reused ? "1" : "0");
    // The answer is the same either way: the five-digit row gets its full ZIP+4 back from the new
    // match, the others from the stored result.
    EXPECT_EQ(fields[1], first[3]);
    EXPECT_EQ(fields[2], first[4]);
    if (dsf) {
      // The DSF data comes back as it was sent, even in the row where it was too short for reuse.
      EXPECT_EQ(fields[3], c.dsf);
    }
    // The host sees a success with its records, reused or not.
    std::string text = input;
    EXPECT_EQ(task.UpdateText(text), 0);
    EXPECT_EQ(text, out);
  }
}

TEST(BatchUpdateTest, ModeFourMatchesNothingAndCountsEveryRecord) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  USBatchImp task;
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_CASSDATE|FLD_DPV_INDICATOR",
                       "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_ZIPCODE|FLD_DPV_INDICATOR|FLD_SKIPPED_CERTIFY");
  ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(4)).IsError());
  ASSERT_FALSE(task.ValidateProperties().IsError());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  // The records differ in code word and indicator, 0 with Y and 9 with N, so each must keep its
  // own indicator in the answer.
  std::string text = LineOf(a) + "|0|Y/" + LineOf(a) + "|9|N";
  ASSERT_EQ(task.UpdateText(text), 0);
  // The address and the indicator pass through as they came, while the ZIP and the skip flag stay
  // empty because nothing was matched.
  EXPECT_EQ(text, LineOf(a) + "||Y|/" + LineOf(a) + "||N|");
  EXPECT_EQ(task.Statistics().GetCounter(102), 2);
  // Only the sum is fixed: across these four counters the two records must be counted exactly once
  // each.
  EXPECT_EQ(task.Statistics().GetCounter(124) + task.Statistics().GetCounter(125) +
                task.Statistics().GetCounter(126) + task.Statistics().GetCounter(127),
            2);
}

TEST(BatchUpdateTest, NamesPassThroughTheParserOnNewMatchesOnly) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  int calls = 0;
  USBatchImp task(std::make_unique<NameParserDouble>(&calls));
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_FIRST_NAME|FLD_LAST_NAME",
                       "FLD_NAME_SALUTATION|FLD_FIRST_NAME|FLD_LAST_NAME|FLD_ORIG_FIRSTNAME|FLD_ZIPCODE");
  // Update-case together with casing 0 makes the task pass mode 0 to the parser. The double
  // upper-cases only in that mode, so "ANN" and "SMITH" below prove that the setting arrived.
  ASSERT_FALSE(task.SetPropertyImp(401, VokraVariant(true)).IsError());
  ASSERT_FALSE(task.SetPropertyImp(295, VokraVariant(0)).IsError());
  const CGenericError validation = task.ValidateProperties();
  ASSERT_FALSE(validation.IsError()) << validation.message;
  EXPECT_TRUE(task.IsNameParsingOn());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  std::string text = LineOf(a) + "|DR Ann|smith";
  ASSERT_EQ(task.UpdateText(text), 0);
  EXPECT_EQ(calls, 1);
  // The original first name keeps "DR Ann", so it has to be saved before the parser's parts
  // replace the name fields.
  EXPECT_EQ(text, "DR|ANN|SMITH|DR Ann|" + a.zip + "-" + a.addOn);
  // A record that is not matched anew keeps its names as they came.
  ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(4)).IsError());
  ASSERT_FALSE(task.ValidateProperties().IsError());
  text = LineOf(a) + "|DR Ann|smith";
  ASSERT_EQ(task.UpdateText(text), 0);
  EXPECT_EQ(calls, 1);
  // Without a new match even the original first name stays empty, as do the salutation and the
  // ZIP.
  EXPECT_EQ(text, "|DR Ann|smith||");
}

}  // namespace

namespace {

TEST(BatchUpdateTest, AFailureInsideARecordStopsTheUpdateWithNoOutput) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  USBatchImp task(std::make_unique<FailingNameParser>());
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_LAST_NAME", "FLD_LAST_NAME|FLD_ZIPCODE");
  ASSERT_FALSE(task.ValidateProperties().IsError());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  // Two records are sent so that the failure comes inside a block; neither of them may appear in
  // the output.
  const std::string input = LineOf(a) + "|Smith/" + LineOf(a) + "|Jones";
  std::string out = "untouched";
  const CGenericError error = task.Update(input, out);
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::FailedResult);
  EXPECT_EQ(error.code, ResultCode::UnexpectedException);
  EXPECT_NE(error.message.find("name table damaged"), std::string::npos) << error.message;
  EXPECT_EQ(out, "untouched");
  std::string text = input;
  // The second call goes through the in-place form, which must report the same failure and keep
  // the input text.
  EXPECT_EQ(task.UpdateText(text), ErrorHandling::ErrorType::FailedResult);
  EXPECT_EQ(text, input);
}

}  // namespace

// A capacity raised after validation leaves the columns at their validated
// size until the lists are read again: the block is refused, not written
// beyond the columns.
TEST(BatchUpdateTest, ACapacityRaisedAfterValidationIsRefusedUntilTheListsAreReadAgain) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  USBatchImp task;
  batchtest::Configure(task, "FLD_RECORD_ID|FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_RECORD_ID|FLD_ZIPCODE", 1);
  ASSERT_FALSE(task.ValidateProperties().IsError());
  // No validation follows this change yet, so the next update still works with columns made for
  // one record.
  ASSERT_FALSE(task.SetPropertyImp(202, VokraVariant(3)).IsError());
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  std::string text = "k1|" + LineOf(a) + "/k2|" + LineOf(a) + "/k3|" + LineOf(a);
  std::string out;
  const CGenericError error = task.Update(text, out);
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::InvalidArgument);
  EXPECT_EQ(error.code, ResultCode::InputRecord);
  // The message gives the capacity in force, 1, and not the 3 just set.
  EXPECT_EQ(error.message, "3 records were found, but the batch capacity is 1.");
  // Validating again reads the lists and sizes the columns for three records, after which the very
  // same text is accepted.
  ASSERT_FALSE(task.ValidateProperties().IsError());
  ASSERT_EQ(task.UpdateText(text), 0);
  EXPECT_EQ(text, "k1|" + a.zip + "-" + a.addOn + "/k2|" + a.zip + "-" + a.addOn + "/k3|" + a.zip + "-" + a.addOn);
}
