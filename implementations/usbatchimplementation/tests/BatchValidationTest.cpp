// Call order, task-level properties and every validation rule of the batch
// task, with the message and codes each failure reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BatchTaskTestSupport.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "platform/errors.h"
#include "tasksupport/TaskStatistics.h"
#include "testing/datafile.h"
#include "testing/dpv_cas.h"
#include "testing/sample_data_set.h"
#include "testing/sample_file_damage.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"

namespace {

using ErrorHandling::CGenericError;
using USImplementation::USBatchImp;
namespace ResultCode = ErrorHandling::ResultCode;
// Failures are compared in two parts, a type for the broad class and a code for the exact cause.
// These are the two types the tables below expect most often, and one type can go with several
// codes.
constexpr std::int32_t kFailed = ErrorHandling::ErrorType::FailedResult;
constexpr std::int32_t kInvalid = ErrorHandling::ErrorType::InvalidArgument;

// One task object is taken from fresh, to prepared, to a failed validation, so the order of the
// steps is itself under test. ValidateProperties is refused until PrepareTask has run, and Update
// until both have succeeded.
TEST(BatchValidationTest, CallOrderIsEnforcedWithItsMessages) {
  batchtest::BatchData data(false);
  USBatchImp task;
  CGenericError error = task.ValidateProperties();
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::OutOfSequence);
  EXPECT_EQ(error.message, "PrepareTask must be called before ValidateProperties.");
  std::string text = "a";
  std::string out;
  error = task.Update(text, out);
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::OutOfSequence);
  EXPECT_EQ(error.code, ResultCode::CallSequence);
  EXPECT_EQ(error.message, "PrepareTask and ValidateProperties must be called before Update.");
  // UpdateText hands back just the error type, without code or message. The check on the text
  // after it makes sure a refused call leaves the caller's record as it was.
  EXPECT_EQ(task.UpdateText(text), ErrorHandling::ErrorType::OutOfSequence);
  EXPECT_EQ(text, "a");
  // Field lists set before preparation are emptied by it.
  EXPECT_FALSE(batchtest::SetText(task, 200, "FLD_ADDRESSLINE1|FLD_ZIPCODE").IsError());
  EXPECT_FALSE(task.PrepareTask().IsError());
  VokraVariant list;
  EXPECT_FALSE(task.GetPropertyImp(200, list).IsError());
  EXPECT_EQ(list.ToStdString(), "");
  // The sequence check is now passed, so the error comes from the emptied list instead. Callers
  // therefore have to set the field lists after PrepareTask, since lists set earlier do not
  // survive to validation.
  EXPECT_EQ(task.ValidateProperties().message, "ValidateProperties failed to parse the input field list.");
  EXPECT_FALSE(task.IsValidated());
}

TEST(BatchValidationTest, TaskLevelPropertiesFollowTheirRules) {
  batchtest::BatchData data(false);
  USBatchImp task;
  // A row holds what is set, the result expected from the set call, and the text the property then
  // reads back as. The readback can differ from the value set, because some properties accept a
  // value without an error and keep another one.
  struct Case {
    int id;
    VokraVariant set;
    std::int32_t type;
    std::int32_t code;
    const char* message;
    const char* readBack;  // nullptr: not read back
  };
  // The rows share one task and run in order, so a later row sees what an earlier one stored.
  // Property 202 takes 0 and -4 without an error but reads back 1, while 250 is kept. Properties
  // 409, 410 and 412 accept false and still read true.
  const Case cases[] = {
      {202, VokraVariant(0), 0, 0, "", "1"},
      {202, VokraVariant(-4), 0, 0, "", "1"},
      {202, VokraVariant(250), 0, 0, "", "250"},
      {409, VokraVariant(false), 0, 0, "", "true"},
      {410, VokraVariant(false), 0, 0, "", "true"},
      {412, VokraVariant(false), 0, 0, "", "true"},
      {175, VokraVariant(std::string(",")), 0, 0, "", ","},
      {286, VokraVariant(3), kFailed, ResultCode::InvalidArgument, "UnitOutput must be 0, 1 or 2", nullptr},
      {286, VokraVariant(-1), kFailed, ResultCode::InvalidArgument, "UnitOutput must be 0, 1 or 2", nullptr},
      {609, VokraVariant(std::string("x")), ErrorHandling::ErrorType::OutOfSequence, ResultCode::CallSequence,
       "The VOKRA_PRINTER_LIST property can not be set.", nullptr},
      {999, VokraVariant(1), kInvalid, ResultCode::InvalidArgument, "The property ID 999 is invalid for the CASSTask.",
       nullptr},
      {415, VokraVariant(std::string("Mailer")), 0, 0, "", "Mailer"},
      {7183, VokraVariant(true), 0, 0, "", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CGenericError error = task.SetPropertyImp(c.id, c.set);
    EXPECT_EQ(error.type, c.type);
    // Code and message are compared for failures alone, so the 0 and the empty text in the rows
    // that succeed are fillers and are not checked.
    if (c.type != 0) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.message, c.message);
    }
    // The value is read through the public getter and compared as text, which lets one column
    // serve numbers, flags and strings: 250 is compared as "250" and true as "true".
    if (c.readBack != nullptr) {
      VokraVariant value;
      ASSERT_FALSE(task.GetPropertyImp(c.id, value).IsError());
      EXPECT_EQ(value.ToStdString(), c.readBack);
    }
  }
  // The exact version text is pinned here, so a change of the version the task reports has to be
  // made in this test as well.
  VokraVariant version;
  ASSERT_FALSE(task.GetPropertyImp(212, version).IsError());
  EXPECT_EQ(version.ToStdString(), "2024.01.02.60130");
  VokraVariant unknown;
  EXPECT_EQ(task.GetPropertyImp(998, unknown).message, "The property ID 998 is invalid for the CASSTask.");
  // The data folder is set only before preparation.
  ASSERT_FALSE(task.PrepareTask().IsError());
  // The type is InvalidArgument although the code is CallSequence. Property 609 above pairs that
  // same code with the type OutOfSequence, so callers can't derive the type from the code.
  const CGenericError late = batchtest::SetText(task, 100, data.folder);
  EXPECT_EQ(late.type, kInvalid);
  EXPECT_EQ(late.code, ResultCode::CallSequence);
  EXPECT_EQ(late.message, "The \"DATAFILE_LOCATION\" property can not be set after PrepareTask is called.");
}

// One rule violation: the two field lists, an optional property to set on top of them, and the
// full result expected. With property 0 the value is left default constructed and is not used.
struct RuleCase {
  const char* name;
  std::string inputs;
  std::string outputs;
  int property;  // set before validation (0: none)
  VokraVariant value;
  std::int32_t type;
  std::int32_t code;
  std::string message;
};

// Each row breaks one rule and keeps to the others, so the message shows which rule fired.
// "FLD_CITY|FLD_ZIPCODE" has a last line through the ZIP Code but no address line.
// "FLD_ADDRESSLINE2|FLD_CITY" has an address line, but a city without a state is no last line.
TEST(BatchValidationTest, EveryRuleFailsWithItsOwnMessage) {
  const std::string lines = "FLD_ADDRESSLINE1|FLD_ZIPCODE";
  // Rows that change the field delimiter (175) write their input list with the new one, since the
  // list is split by it at validation. The literal with \x19 is cut in two because a hex escape
  // takes in every hex digit that follows: joined up, the F of FLD_ZIPCODE would become part of
  // the escape.
  const RuleCase cases[] = {
      {"no address line", "FLD_CITY|FLD_ZIPCODE", "FLD_CITY", 0, {}, kFailed, ResultCode::InputFieldList,
       "The input field list is incorrect: AddressLine1 or AddressLine2 must be mapped."},
      {"no last line", "FLD_ADDRESSLINE2|FLD_CITY", "FLD_CITY", 0, {}, kFailed, ResultCode::InputFieldList,
       "The input field list is incorrect: The City and State fields or the ZIP Code field or the LastLine field "
       "must be mapped."},
      {"LOT without route", lines, "FLD_LOT_NUMBER", 0, {}, kFailed, ResultCode::InputFieldList,
       "To return the field \"FLD_LOT_NUMBER\" either set the \"CT_CERTIFY_FLAG\" property to 1 or include "
       "\"FLD_CARRIER_ROUTE\" as an input field."},
      {"suggestion list, record delimiter", lines, "FLD_ADDRESS_SUGGESTION_LIST", 176, VokraVariant('\x1A'), kFailed,
       platform::E_FAIL, "ValidateProperties: record deliminator conflicts with FLD_ADDRESS_SUGGESTION_LIST."},
      {"suggestion list, field delimiter", "FLD_ADDRESSLINE1\x19" "FLD_ZIPCODE", "FLD_ADDRESS_SUGGESTION_LIST", 175,
       VokraVariant('\x19'), kFailed, platform::E_FAIL,
       "ValidateProperties: field deliminator conflicts with FLD_ADDRESS_SUGGESTION_LIST."},
      {"block output, line feed", lines, "FLD_ADDRESS_BLOCK", 176, VokraVariant('\n'), kFailed, platform::E_FAIL,
       "ValidateProperties: a carriage return or line feed delimiter conflicts with FLD_ADDRESS_BLOCK and "
       "FLD_VANITY_ADDRESS_BLOCK."},
      {"vanity block, carriage return", "FLD_ADDRESSLINE1\rFLD_ZIPCODE", "FLD_VANITY_ADDRESS_BLOCK", 175,
       VokraVariant('\r'), kFailed, platform::E_FAIL,
       "ValidateProperties: a carriage return or line feed delimiter conflicts with FLD_ADDRESS_BLOCK and "
       "FLD_VANITY_ADDRESS_BLOCK."},
      {"3553 incomplete", lines, "FLD_ZIPCODE", 416, VokraVariant(std::string("Second")), kInvalid,
       ResultCode::InvalidArgument, "If any of the 3553 customization properties are set, all three must be set."},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Data and task are built anew for each row, so a property set for one rule can't cause or
    // hide the failure of the next. A failed ASSERT leaves the whole test, not just the row, and
    // the remaining rows are then not run.
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    USBatchImp task;
    batchtest::Configure(task, c.inputs, c.outputs);
    // The property is set after Configure, which leaves the task prepared with its lists filled,
    // and before ValidateProperties. The set call itself has to succeed: a delimiter that
    // conflicts with the lists is accepted here and refused at validation, where both are known.
    if (c.property != 0) {
      ASSERT_FALSE(task.SetPropertyImp(c.property, c.value).IsError());
    }
    const CGenericError error = task.ValidateProperties();
    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.message, c.message);
    EXPECT_FALSE(task.IsValidated());
  }
}

TEST(BatchValidationTest, TheFieldAndRecordDelimitersMustDiffer) {
  struct Case {
    char field;
    char record;
    bool refused;
  };
  // The three equal pairs show that the rule holds for tab and line feed as well as for a
  // printable character. The pair of tab and line feed passes because no address block is among
  // the outputs, so the line feed rule for blocks does not apply.
  const Case cases[] = {
      {'|', '|', true}, {'\t', '\t', true}, {'\n', '\n', true}, {'|', '/', false}, {'\t', '\n', false},
  };
  for (const Case& c : cases) {
    // std::to_string turns the char into its number, so the trace stays readable for control
    // characters: a tab shows as 9, a line feed as 10 and '|' as 124.
    SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + ", record " + std::to_string(c.record));
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    USBatchImp task;
    // The input list is joined with the row's own field delimiter so that it still splits into two
    // fields once property 175 is set. The output list is a single field and needs no delimiter.
    batchtest::Configure(task, std::string("FLD_ADDRESSLINE1") + c.field + "FLD_ZIPCODE", "FLD_ZIPCODE");
    ASSERT_FALSE(task.SetPropertyImp(175, VokraVariant(c.field)).IsError());
    ASSERT_FALSE(task.SetPropertyImp(176, VokraVariant(c.record)).IsError());
    const CGenericError error = task.ValidateProperties();
    if (c.refused) {
      EXPECT_EQ(error.type, kFailed);
      EXPECT_EQ(error.code, platform::E_FAIL);
      EXPECT_EQ(error.message, "ValidateProperties: field deliminator conflicts with record deliminator.");
    } else {
      EXPECT_FALSE(error.IsError()) << error.message;
    }
    EXPECT_EQ(task.IsValidated(), !c.refused);
  }
}

// The suggestion list's delimiters (7270, 7271) go to the record set the
// validation builds and to the matching preferences; a record delimiter
// they then name conflicts with the list, the default one no longer does.
TEST(BatchValidationTest, TheSuggestionDelimitersReachTheRecordSetAndThePreferences) {
  // An empty optional means the property is not set at all, so the row expects the default for it.
  // The wanted characters are checked in the refused rows too.
  struct Case {
    const char* name;
    std::optional<char> field, record;  // 7270, 7271 when set
    char wantField, wantRecord;
    bool refused;  // the record delimiter '/' conflicts with the list
  };
  // The task's own record delimiter is '/' in all four rows. It clashes when either suggestion
  // delimiter is '/', so the second row is refused although just 7270, the field delimiter, was
  // changed. With '~' and '^' nothing matches '/', and validation passes.
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, '\x19', '\x1A', false},
      {"field delimiter set", '/', std::nullopt, '/', '\x1A', true},
      {"record delimiter set", std::nullopt, '/', '\x19', '/', true},
      {"both set elsewhere", '~', '^', '~', '^', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_ZIPCODE|FLD_ADDRESS_SUGGESTION_LIST");
    if (c.field) {
      ASSERT_FALSE(task.SetPropertyImp(7270, VokraVariant(*c.field)).IsError());
    }
    if (c.record) {
      ASSERT_FALSE(task.SetPropertyImp(7271, VokraVariant(*c.record)).IsError());
    }
    ASSERT_FALSE(task.SetPropertyImp(176, VokraVariant('/')).IsError());
    const CGenericError error = task.ValidateProperties();
    EXPECT_EQ(error.IsError(), c.refused) << error.message;
    if (c.refused) {
      EXPECT_EQ(error.message, "ValidateProperties: record deliminator conflicts with FLD_ADDRESS_SUGGESTION_LIST.");
    }
    // This holds for the refused rows as well: the record set exists and carries the delimiters
    // even when validation ends in the conflict. Checking for the conflict before building the
    // record set or filling the preferences would break these expectations.
    ASSERT_NE(task.RecordSet(), nullptr);
    EXPECT_EQ(task.RecordSet()->GetSuggestionFieldDelimiter(), c.wantField);
    EXPECT_EQ(task.RecordSet()->GetSuggestionRecordDelimiter(), c.wantRecord);
    EXPECT_EQ(task.Prefs().suggestionSeparators[0], c.wantField);
    EXPECT_EQ(task.Prefs().suggestionSeparators[1], c.wantRecord);
  }
}

TEST(BatchValidationTest, ListsThatPassTheRules) {
  struct Case {
    std::string inputs;
    std::string outputs;
    int certify;
  };
  // The last two rows are the two ways to be allowed FLD_LOT_NUMBER: certify flag 1, or the
  // carrier route as an input. The first row has neither and still passes, because its address
  // comes in as a block. The second and third rows cover the pairs city with state and second
  // address line with last line.
  const Case cases[] = {
      {"FLD_ADDRESS_BLOCK", "FLD_LOT_NUMBER|FLD_ADDRESS_BLOCK", 0},  // block input: no further rule
      {"FLD_ADDRESSLINE1|FLD_CITY|FLD_STATE", "FLD_ZIPCODE", 0},
      {"FLD_ADDRESSLINE2|FLD_LASTLINE", "FLD_ZIPCODE", 0},
      {"FLD_ADDRESSLINE1|FLD_ZIPCODE", "FLD_LOT_NUMBER", 1},
      {"FLD_ADDRESSLINE1|FLD_ZIPCODE|FLD_CARRIER_ROUTE", "FLD_LOT_NUMBER", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs + " -> " + c.outputs);
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    USBatchImp task;
    batchtest::Configure(task, c.inputs, c.outputs);
    ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(c.certify)).IsError());
    const CGenericError error = task.ValidateProperties();
    // eLOT data is not installed: a list that passed the rules fails only
    // when the eLOT file is opened.
    if (error.IsError()) {
      // An error is accepted just when it names the eLOT file, is not a field list error, and the
      // lot switch is set. Without these three checks a list wrongly refused by a rule could pass
      // for the expected failure to open the file.
      EXPECT_NE(error.message.find("\"ELot.cas\""), std::string::npos) << error.message;
      EXPECT_NE(error.code, ResultCode::InputFieldList) << error.message;
      EXPECT_TRUE(task.Prefs().lotRequested) << error.message;
    } else {
      EXPECT_TRUE(task.IsValidated());
    }
  }
}

TEST(BatchValidationTest, ALaterFailedValidationLeavesTheTaskUnvalidated) {
  struct Case {
    int id;
    VokraVariant value;
  };
  // Both changes turn a valid setup into a refused one: 415 set without the other customization
  // properties, and a record delimiter equal to the suggestion list's default record delimiter,
  // '\x1A'.
  const Case cases[] = {{415, VokraVariant(std::string("First"))}, {176, VokraVariant('\x1A')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_ZIPCODE|FLD_ADDRESS_SUGGESTION_LIST");
    const CGenericError first = task.ValidateProperties();
    ASSERT_FALSE(first.IsError()) << first.message << " " << first.code;
    // The task has to be validated at this point, or the checks below would prove nothing: they
    // show that a failed validation takes back an earlier success instead of leaving the old state
    // usable.
    ASSERT_TRUE(task.IsValidated());
    ASSERT_FALSE(task.SetPropertyImp(c.id, c.value).IsError());
    EXPECT_TRUE(task.ValidateProperties().IsError());
    std::string out;
    // The record has two fields, matching the two inputs configured, so it is the state of the
    // task that refuses it. The message is the one given to a task that was never validated.
    EXPECT_EQ(task.Update("1 MAIN ST|SPRINGFIELD IL 62704", out).message,
              "PrepareTask and ValidateProperties must be called before Update.");
  }
}

// The product dates are read after the products opened. A product whose head
// names a length other than the file's opens (its reader does not use that
// word), but its head fails the date read, and its date slot stays as it
// was. Each read replaces the result, so the last read made decides it:
// with SuiteLink read last, a DPV or LACSLink date that cannot be read does
// not fail the validation, and a SuiteLink date that cannot be read does.
// An address release date that is no calendar date ends the validation as
// an unknown exception.
TEST(BatchValidationTest, TheLastDateReadDecidesTheValidation) {
  using USImplementation::CTaskStatistics;
  // The slot is a pointer to a member of the statistics, so a row can name the date that must stay
  // unread without a branch for each product.
  struct Case {
    const char* name;
    const char* misLength;  // the data file whose head names a wrong length, or none
    bool badAddressDate;
    std::int32_t type;
    std::int32_t code;
    std::int64_t CTaskStatistics::*unreadSlot;  // the slot left as it was, or none
  };
  const Case cases[] = {
      {"every date readable", nullptr, false, ErrorHandling::ErrorType::None, 0, nullptr},
      {"DPV, read first", "DPV.cas", false, ErrorHandling::ErrorType::None, 0, &CTaskStatistics::dpvDate},
      {"LACSLink", "LACSLink.cas", false, ErrorHandling::ErrorType::None, 0, &CTaskStatistics::lacsLinkDate},
      {"SuiteLink, read last", "SuiteLink.cas", false, ErrorHandling::ErrorType::DataFileCorrupt,
       ResultCode::DatafileCorrupt, &CTaskStatistics::suiteLinkDate},
      {"address release month 13", nullptr, true, kFailed, ResultCode::UnexpectedException, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    // A DPV head with its release date, so that every slot has one to take.
    testkit::DpvCas dpv = testkit::BuildStreetCorpusDpv(data.corpus);
    dpv.headVersion = 4;
    dpv.releaseDate = {2024, 5, 20};
    data.dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(dpv).bytes);
    if (c.misLength != nullptr) {
      // The damage comes after DPV.cas is written. The other way round, the write would replace
      // the damaged file with a sound one and the DPV row would test nothing.
      ASSERT_TRUE(testkit::WriteHeadLengthDamage(data.folder + "/" + c.misLength));
    }
    if (c.badAddressDate) {
      testkit::AddressCas cas = data.corpus.cas;
      // Just the release date differs from the sample address data. Month 13 fits the stored form,
      // so the file can still be written, and the fault shows when the date is turned into a time.
      cas.releaseDate = testkit::PackedDate{2024, 13, 15};
      data.dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(cas).bytes);
    }
    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_ZIPCODE");
    const CGenericError error = task.ValidateProperties();
    EXPECT_EQ(error.type, c.type) << error.message;
    EXPECT_EQ(error.code, c.code) << error.message;
    EXPECT_EQ(task.IsValidated(), c.type == ErrorHandling::ErrorType::None);
    if (c.badAddressDate) {
      EXPECT_EQ(error.message, "An unknown exception occurred in ValidateProperties.");
      // No slot is compared in this row: the exception cut validation short, so the row makes no
      // statement about the product dates.
      continue;
    }
    for (std::int64_t CTaskStatistics::*slot :
         {&CTaskStatistics::dpvDate, &CTaskStatistics::lacsLinkDate, &CTaskStatistics::suiteLinkDate}) {
      // Two truths are compared: a slot is 0 exactly when it is the row's unread one. In the DPV
      // row dpvDate must be 0 and the other two must not. Where unreadSlot is null no slot equals
      // it, so all three must hold a date. The task is new, so "as it was" means 0.
      EXPECT_EQ(task.Statistics().*slot == 0, slot == c.unreadSlot);
    }
  }
}

// Validation records the release dates of the data in the statistics: the
// address data's, and those of the products in use: DPV (DSF2 in its place
// when that is used), LACSLink and SuiteLink. A head without a release date
// leaves its slot as it was.
TEST(BatchValidationTest, ValidationRecordsTheReleaseDatesOfTheData) {
  using AddressMatching::DataFiles::CDataFileDate;
  // The arguments run year, month, day, as in the sample data, while CDataFileDate is filled day,
  // month, year. The helper keeps that reversal in one place.
  auto time = [](int year, int month, int day) { return CDataFileDate{day, month, year}.ToTime(); };
  struct Case {
    const char* name;
    bool useDsf;
    testkit::PackedDate dpvRelease;
    std::int64_t dpvDate;
  };
  // DPV is dated the 20th and DSF2 the 22nd, so the expected time tells which file the date came
  // from. The last row expects 0, the untouched value of a new task.
  const Case cases[] = {
      {"DPV", false, {2024, 5, 20}, time(2024, 5, 20)},
      {"DSF2 in place of DPV", true, {2024, 5, 20}, time(2024, 5, 22)},
      {"a DPV head without a release date", false, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batchtest::BatchData data;
    ASSERT_TRUE(data.configured);
    testkit::DpvCas dpv = testkit::BuildStreetCorpusDpv(data.corpus);
    dpv.headVersion = 4;
    dpv.releaseDate = c.dpvRelease;
    data.dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(dpv).bytes);
    // The DPV content is reused for the DSF2 file with another kind and date. It is written in
    // every row, so the rows without property 7183 also show that a DSF2 file lying in the folder
    // is not used unless asked for.
    dpv.kind = "SDSF";
    dpv.releaseDate = {2024, 5, 22};
    data.dir.WriteFile("data/DSF.cas", testkit::WriteDpvCas(dpv).bytes);
    // The corpus is copied before its date is changed. Address.cas was already written from the
    // original, and the copy keeps data.corpus in step with it at 15 May.
    testkit::StreetCorpus lacsLinkCorpus = data.corpus;
    lacsLinkCorpus.cas.releaseDate = {2024, 5, 18};
    data.dir.WriteFile("data/LACSLink.cas", testkit::SampleLacsLinkCas(lacsLinkCorpus));
    testkit::SuiteLinkCas suiteLink = testkit::SampleSuiteLinkCas();
    suiteLink.releaseDate = {2013, 12, 30};
    data.dir.WriteFile("data/SuiteLink.cas", testkit::WriteSuiteLinkCas(suiteLink).bytes);

    USBatchImp task;
    batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_ZIPCODE");
    ASSERT_FALSE(task.SetPropertyImp(7183, VokraVariant(c.useDsf)).IsError());
    const CGenericError error = task.ValidateProperties();
    ASSERT_FALSE(error.IsError()) << error.message;
    const USImplementation::CTaskStatistics& statistics = task.Statistics();
    EXPECT_EQ(statistics.addressDate, time(2024, 5, 15));
    // The run value starts out equal to the address date, not to the date of one of the products.
    EXPECT_EQ(statistics.runValue, statistics.addressDate);
    EXPECT_EQ(statistics.dpvDate, c.dpvDate);
    EXPECT_EQ(statistics.lacsLinkDate, time(2024, 5, 18));
    EXPECT_EQ(statistics.suiteLinkDate, time(2013, 12, 30));
    // The dates outlive the reset of the statistics at the end of the task.
    EXPECT_FALSE(task.EndTask().IsError());
    EXPECT_EQ(task.Statistics().lacsLinkDate, time(2024, 5, 18));
  }
}

// A name parser that cannot start.
class RefusingNameParser final : public USImplementation::INameParser {
 public:
  // Any result other than 0 from Initialize counts as a failed start; the success case is 0.
  // ParseName gives its input back because validation is expected to stop before a name is parsed.
  int Initialize() override { return 1; }
  USImplementation::NameParts ParseName(const USImplementation::NameParts& input, std::optional<int>) override {
    return input;
  }
};

TEST(BatchValidationTest, NameFieldsNeedAParserThatStarts) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  // The task takes ownership of the parser through the unique_ptr, so the test keeps no handle on
  // it and judges it by the results of validation.
  USBatchImp task(std::make_unique<RefusingNameParser>());
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE|FLD_FIRST_NAME", "FLD_ZIPCODE|FLD_FIRST_NAME");
  const CGenericError error = task.ValidateProperties();
  EXPECT_EQ(error.type, kInvalid);
  EXPECT_EQ(error.code, ResultCode::NameParserInit);
  EXPECT_EQ(error.message, "The Name Parser failed to Initialize.");
  EXPECT_FALSE(task.IsValidated());
  EXPECT_FALSE(task.IsNameParsingOn());
  // Without a name field among the outputs the parser is not asked.
  ASSERT_FALSE(batchtest::SetText(task, 201, "FLD_ZIPCODE|FLD_ORIG_FIRSTNAME").IsError());
  // The same task recovers from the failed validation once its outputs change. FLD_FIRST_NAME is
  // still among the inputs, and FLD_ORIG_FIRSTNAME is an output, so neither a name input nor the
  // original name as output calls for the parser.
  EXPECT_FALSE(task.ValidateProperties().IsError());
}

TEST(BatchValidationTest, TheEngineNameParserStartsForEachNameField) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  // Each name field is the sole one in its list, so it has to switch name parsing on by itself.
  // The task is new each time, or the switch left on by one field could hide that the next does
  // not set it. The data is not changed and is shared.
  for (const char* field : {"FLD_NAME_SALUTATION", "FLD_FIRST_NAME", "FLD_NAME_MIDDLE", "FLD_LAST_NAME",
                            "FLD_NAME_SUFFIX"}) {
    SCOPED_TRACE(field);
    USBatchImp task;
    batchtest::Configure(task, std::string("FLD_ADDRESSLINE1|FLD_LASTLINE|") + field,
                         std::string("FLD_ZIPCODE|") + field);
    const CGenericError error = task.ValidateProperties();
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_TRUE(task.IsNameParsingOn());
  }
}

TEST(BatchValidationTest, ValidationDerivesTheSwitchesAndRecodingMode) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  USBatchImp task;
  batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", "FLD_ZIPCODE|FLD_IS_RESIDENCE|FLD_ZIP4_RAW_DATA");
  ASSERT_FALSE(task.SetPropertyImp(251, VokraVariant(4)).IsError());
  ASSERT_FALSE(task.SetPropertyImp(295, VokraVariant(1)).IsError());
  ASSERT_FALSE(task.SetPropertyImp(286, VokraVariant(2)).IsError());
  const CGenericError error = task.ValidateProperties();
  // RDI data is not installed: its open fails after the switches are set.
  EXPECT_TRUE(error.IsError());
  // FLD_IS_RESIDENCE among the outputs raises the RDI switch and FLD_ZIP4_RAW_DATA the raw data
  // one. They can be read after the failure because validation fills the preferences before it
  // opens the products. No geocoding field is asked for, so that switch stays off.
  EXPECT_TRUE(task.Prefs().rdiRequested);
  EXPECT_TRUE(task.Prefs().zip4RawDataRequested);
  EXPECT_TRUE(task.Prefs().dpvEnabled);
  EXPECT_TRUE(task.Prefs().lacsLinkEnabled);
  EXPECT_TRUE(task.Prefs().suiteLinkEnabled);
  EXPECT_FALSE(task.Prefs().geocodingRequested);
  EXPECT_EQ(task.Prefs().CASING, 1);
  EXPECT_EQ(task.Prefs().UNIT_OUTPUT, 2);

  // Dropping the residence field removes the need for the RDI data, so the second validation of
  // the same task can succeed.
  ASSERT_FALSE(batchtest::SetText(task, 201, "FLD_ZIPCODE").IsError());
  ASSERT_FALSE(task.ValidateProperties().IsError());
  EXPECT_EQ(task.GetCertifyFlag(), 4);
  // The certify flag of 4 was set before the failed validation, outlives it, and becomes the
  // recoding mode in the release information.
  EXPECT_EQ(task.ReleaseInfo().GetRecodingMode(), 4);
  // The switches are worked out anew from the current lists at each validation. If they just added
  // up, the RDI request of the first round would still be set here.
  EXPECT_FALSE(task.Prefs().rdiRequested);
  EXPECT_TRUE(task.ReleaseInfo().IsReleaseCodeKnown());
}

}  // namespace

namespace {

TEST(BatchValidationTest, AFailedWriteOfTheDataFolderIsReported) {
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  ASSERT_TRUE(Configuration::ConfigurationBuilder(folder, '\t', "FATAL", false, "BatchFolderTest"));
  USBatchImp task;
  // The first write has to succeed. It shows that the folder property works in this setup, so the
  // later failure comes from the blocked settings file.
  ASSERT_FALSE(batchtest::SetText(task, 100, folder).IsError());
  // The settings file turned into a folder: the next write cannot succeed.
  const std::string settingsFile = system.windowsDir() + "/Vokra.INI";
  // The file has to go first, since a directory can't be created where a regular file exists. With
  // a directory in its place, opening that path for writing fails.
  std::filesystem::remove_all(settingsFile);
  std::filesystem::create_directories(settingsFile);
  const CGenericError error = batchtest::SetText(task, 100, folder + "/elsewhere");
  EXPECT_TRUE(error.IsError());
  EXPECT_NE(error.message.find("Vokra.INI"), std::string::npos) << error.message;
}

}  // namespace

namespace {

// The registry locator returns its failures instead of raising them; the
// task reports them all the same.
TEST(BatchValidationTest, AFailedRegistryWriteOfTheDataFolderIsReported) {
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  ASSERT_TRUE(Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BatchFolderTest"));
  // The location settings belong to no object and would carry over into later tests, so they are
  // saved here and put back below.
  const DataFileInfo::LocationSettings before = DataFileInfo::GetLocationSettings();
  DataFileInfo::LocationSettings registry = before;
  registry.locator = DataFileInfo::LocatorKind::Registry;
  registry.registryKeyPath = "";
  DataFileInfo::SetLocationSettings(registry);
  USBatchImp task;
  const CGenericError error = batchtest::SetText(task, 100, folder);
  // The settings are restored before the results are checked. No ASSERT may come between the
  // change and this line, as it would leave the function and keep the registry locator in force
  // for the tests that follow.
  DataFileInfo::SetLocationSettings(before);
  EXPECT_EQ(error.type, kInvalid);
  EXPECT_EQ(error.message, "No registry key is configured for the engine");
}

}  // namespace

namespace {

// It derives from nothing, so no handler for an exception class matches it and just a catch-all
// can stop it.
struct NotAnException {};

// A generic task of any kind whose own steps are scripted: its validation
// throws when asked to.
class ScriptedGenericTask final : public USImplementation::USGenTaskImp {
 public:
  // throwInValidation: 0 nothing, 1 an object of no exception class, 2 the
  // code 7, which does not read as a failure.
  ScriptedGenericTask(int kind, int throwInValidation) : USGenTaskImp(kind), throws_(throwInValidation) {}
  // Reports success without touching the record. The rows below do not depend on it: the one that
  // reaches Update is refused for its task kind and gets its output back unchanged.
  CGenericError DoWorkOnUpdateRec(int, USImplementation::CVokraDelimRecord&) override { return CGenericError(); }
  CGenericError ValidateTaskProperties() override {
    if (throws_ == 1) throw NotAnException{};
    // A plain int is thrown as an error code. The task has to report it as type FailedResult with
    // code 7, because the type is what IsError callers go by and a code that reads as success must
    // not turn the failure into one.
    if (throws_ == 2) throw 7;
    return CGenericError();
  }

 private:
  int throws_;
};

// The generic task's own failures: a task kind it does not implement, an
// update of a task that is no record list, and failures that are no
// exception class, one of them a code that does not read as a failure (it
// was reported with type 0, as a success).
TEST(GenericTaskTest, KindsItCannotRunAndUnknownFailuresAreReported) {
  // failingStep decides how far the task is driven: the steps before it must succeed, and the
  // result of that step is compared with type, code and message.
  struct Case {
    const char* name;
    int kind;
    int throwInValidation;
    const char* failingStep;  // "prepare", "validate" or "update"
    std::int32_t type;
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"kind 0", 0, 0, "prepare", kFailed, USImplementation::kComponentNotAvailable, "Unimplemented task type."},
      {"kind 4", 4, 0, "prepare", kFailed, USImplementation::kComponentNotAvailable, "Unimplemented task type."},
      {"kind 1 has no records to update", 1, 0, "update", ErrorHandling::ErrorType::OutOfSequence,
       ResultCode::CallSequence, "Wrong task type specified for update method."},
      {"a thrown object in validation", USImplementation::kBatchTaskKind, 1, "validate", kFailed,
       ResultCode::UnexpectedException, "A ... exception was caught."},
      {"a thrown success code in validation", USImplementation::kBatchTaskKind, 2, "validate", kFailed, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::IsolatedSystem system;
    ScriptedGenericTask task(c.kind, c.throwInValidation);
    // The same variable takes the result of each step in turn, so the checks at the end of the
    // loop see the last step that was run.
    CGenericError error = task.PrepareTask();
    const std::string step = c.failingStep;
    if (step != "prepare") {
      ASSERT_FALSE(error.IsError()) << error.message;
      // Field lists are given to the batch kind alone. Kind 1 has to pass validation without them,
      // so that its failure comes from Update.
      if (c.kind == USImplementation::kBatchTaskKind) {
        ASSERT_FALSE(batchtest::SetText(task, 200, "FLD_ADDRESSLINE1|FLD_LASTLINE").IsError());
        ASSERT_FALSE(batchtest::SetText(task, 201, "FLD_ZIPCODE").IsError());
      }
      error = task.ValidateProperties();
      if (step != "validate") {
        ASSERT_FALSE(error.IsError()) << error.message;
        // The output is filled beforehand so that a refused Update that clears or writes it would
        // be noticed.
        std::string out = "unchanged";
        error = task.Update("1 MAIN ST", out);
        EXPECT_EQ(out, "unchanged");
      }
    }
    EXPECT_EQ(error.type, c.type) << error.message;
    EXPECT_EQ(error.code, c.code) << error.message;
    // The expected message need only be contained in the reported one, so text added around it
    // does not fail the row.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // The update row is the one where validation succeeded, and a refused Update does not take
    // that back. In the other rows the task has not been validated.
    EXPECT_EQ(task.IsValidated(), step == "update");
  }
}

}  // namespace
