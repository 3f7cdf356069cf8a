// Delimited records with '|' between fields and '/' between records, so that
// every case reads as the bytes it stands for: field lists, splitting,
// formatting, the value operations and the composed fields.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "generalcode/RecordFieldNames.h"
#include "matchinglogic/MatchingInput.h"
#include "platform/cstring.h"
#include "usbatch/DelimRecord.h"

namespace {

using USImplementation::CVokraDelimRecord;

// Builds the record that the tests below start from. The capacity is given here, before a caller
// sets the field lists, because the columns get their slots when a list is read; a capacity
// changed later does not give them more.
CVokraDelimRecord SlashRecord(int capacity) {
  CVokraDelimRecord record;
  record.SetFieldDelimiter('|');
  record.SetRecordDelimiter('/');
  record.SetBatchCapacity(capacity);
  return record;
}

// An id of -1 marks a column that is kept although its name is empty, unknown or a number that
// names no field.
struct ListCase {
  const char* list;
  std::vector<int> ids;  // the column ids in order
};

// Each list is read by a fresh record and the resulting ids are compared as one vector, so order,
// number and value are checked together. In "FLD_CITY||FLD_STATE" the empty middle name still
// takes column 1, which puts FLD_STATE at column 2. A number is taken as an id: "17" gives
// FLD_CITY and "632" is accepted, while "633" gives -1.
TEST(DelimRecordTest, FieldListsGiveOneColumnPerNameWithItsId) {
  const ListCase cases[] = {
      {"FLD_CITY|FLD_STATE", {FLD_CITY, FLD_STATE}},
      {"FLD_CITY|FLD_STATE/", {FLD_CITY, FLD_STATE}},              // trailing record delimiter dropped
      {"FLD_CITY|FLD_STATE|", {FLD_CITY, FLD_STATE, -1}},          // trailing field delimiter: empty name
      {"|FLD_CITY", {-1, FLD_CITY}},
      {"fld_city|FLD_STATE", {-1, FLD_STATE}},                     // letter case counts
      {"NO_SUCH_FIELD|17", {-1, FLD_CITY}},                        // decimal ids
      {" FLD_ZIPCODE |632", {FLD_ZIPCODE, 632}},
      {"633|FLD_CITY", {-1, FLD_CITY}},
      {"FLD_CITY||FLD_STATE", {FLD_CITY, -1, FLD_STATE}},
      {"/", {-1}},
  };
  for (const ListCase& c : cases) {
    CVokraDelimRecord record = SlashRecord(2);
    ASSERT_TRUE(record.SetInputFieldList(c.list)) << c.list;
    std::vector<int> ids;
    for (const auto& field : record.InputFields()) ids.push_back(field.id);
    EXPECT_EQ(ids, c.ids) << c.list;
    // The count includes the columns without a known field, since an input text must bring a value
    // for those too.
    EXPECT_EQ(record.GetInputCount(), static_cast<int>(c.ids.size())) << c.list;
  }
}

// The final '|' makes a third column with id -1 in both lists. That id must not be mistaken for
// the record key, which has to stay at position 0 on both sides.
TEST(DelimRecordTest, AnEmptyNameLeavesTheRecordKeyInItsOwnColumn) {
  CVokraDelimRecord record = SlashRecord(2);
  ASSERT_TRUE(record.SetInputFieldList("FLD_RECORD_ID|FLD_CITY|"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_RECORD_ID|FLD_CITY|"));
  EXPECT_EQ(record.InputPosition(FLD_RECORD_ID), 0);
  EXPECT_EQ(record.OutputPosition(FLD_RECORD_ID), 0);
  // Three values are needed, because the unnamed column counts as a field. Its value "x" is
  // accepted here but does not reach the output, whose third column stays empty.
  ASSERT_EQ(record.ParseInput("K1|Springfield|x", nullptr), 1);
  record.InitOutputFromInput(0);
  std::string out;
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "K1|Springfield|");
}

// With the same name at columns 0 and 1, the position lookup answers 1. The two kinds of list
// differ on empty text: an input list refuses it and keeps its two columns, while an output list
// accepts it and ends with none.
TEST(DelimRecordTest, TheLaterOfTwoEqualNamesIsTheFieldAndAnEmptyListIsRefused) {
  CVokraDelimRecord record = SlashRecord(1);
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY|FLD_CITY"));
  EXPECT_EQ(record.InputPosition(FLD_CITY), 1);
  EXPECT_FALSE(record.SetInputFieldList(""));
  EXPECT_EQ(record.GetInputCount(), 2);  // unchanged
  EXPECT_TRUE(record.SetOutputFieldList(""));
  EXPECT_EQ(record.GetOutputCount(), 0);
}

// The return value and the parsed count are separate: result is 0 on a failure, while parsed still
// tells how many records had the right number of fields. Two good records for a capacity of 1 give
// result 0 and parsed 2.
struct ParseCase {
  const char* text;
  int capacity;
  int result;
  int parsed;
  const char* message;
  std::vector<std::vector<std::string>> slots;  // stored values per slot
};

// A failure does not undo what was stored before it. For "a|b/c|d|e" the first record counts as
// parsed, and the second leaves "c" and "d" in slot 1 although its third field makes the call
// return 0. One trailing '/' ends the last record, but a second one starts a record with a single
// empty field, which fails against two columns.
TEST(DelimRecordTest, InputTextsSplitIntoRecordsAndValues) {
  const ParseCase cases[] = {
      {"a|b/c|d/", 2, 2, 2, "", {{"a", "b"}, {"c", "d"}}},
      {"a|b/c|d", 5, 2, 2, "", {{"a", "b"}, {"c", "d"}}},
      {"a|b", 1, 1, 1, "", {{"a", "b"}}},
      {"|", 1, 1, 1, "", {{"", ""}}},
      {" a | b ", 1, 1, 1, "", {{" a ", " b "}}},                          // no trimming
      {"\"a|b\"|c", 1, 0, 0, "2 input fields were expected, but 3 fields were found.", {{"\"a", "b\""}}},
      {"a|b/c|d/", 1, 0, 2, "2 records were found, but the batch capacity is 1.", {{"a", "b"}}},
      {"a|b//c|d", 3, 0, 1, "2 input fields were expected, but 1 fields were found.", {{"a", "b"}, {"", ""}}},
      {"a|b/c|d|e", 2, 0, 1, "2 input fields were expected, but 3 fields were found.", {{"a", "b"}, {"c", "d"}}},
      {"a|b//", 2, 0, 1, "2 input fields were expected, but 1 fields were found.", {{"a", "b"}}},
      {"", 2, 0, 0, "Unable to parse input records in: ''", {{"", ""}}},
      {"/", 1, 0, 0, "2 input fields were expected, but 1 fields were found.", {{"", ""}}},
      {"a|b", 0, 0, 1, "1 records were found, but the batch capacity is 0.", {}},
      {"x\ty|z\r\n", 1, 1, 1, "", {{"x\ty", "z\r\n"}}},                       // only the two delimiters split
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    CVokraDelimRecord record = SlashRecord(c.capacity);
    ASSERT_TRUE(record.SetInputFieldList("FLD_CITY|FLD_STATE"));
    platform::CString message;
    EXPECT_EQ(record.ParseInput(c.text, &message), c.result);
    EXPECT_EQ(record.GetRecordsParsed(), c.parsed);
    EXPECT_EQ(std::string(message.GetString()), c.message);
    // Just the slots named by the case are read. The case with capacity 0 names none, so no slot
    // is asked for there.
    for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
      std::string city;
      std::string state;
      record.GetInputStdString(static_cast<int>(slot), FLD_CITY, city);
      record.GetInputStdString(static_cast<int>(slot), FLD_STATE, state);
      EXPECT_EQ(city, c.slots[slot][0]) << slot;
      EXPECT_EQ(state, c.slots[slot][1]) << slot;
    }
  }
}

// One record goes through the stages in order: a parse before any list exists, a parse that fills
// both slots, and a shorter parse that must leave nothing of the earlier one in slot 1.
TEST(DelimRecordTest, ParsingWithoutListsOrMessageAndAgainEmptiesEarlierValues) {
  CVokraDelimRecord record = SlashRecord(2);
  platform::CString message;
  EXPECT_EQ(record.ParseInput("a", &message), 0);
  EXPECT_EQ(std::string(message.GetString()), "Field list has not been defined.");
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_CITY"));
  ASSERT_EQ(record.ParseInput("a/b", nullptr), 2);
  // The status is set by hand so that the next parse has something to reset: slot 1 gets no record
  // from "c", yet its status must return to 0 and its value to empty.
  record.SetRecordStatus(1, 77);
  ASSERT_EQ(record.ParseInput("c", nullptr), 1);
  // Starts as "?" so that the empty text afterwards shows the call really wrote to it.
  std::string second = "?";
  EXPECT_TRUE(record.GetInputStdString(1, FLD_CITY, second));
  EXPECT_EQ(second, "");
  EXPECT_EQ(record.GetRecordStatus(1), 0);
  // Two fields against one column fail, and the failure must be reported by the return value alone
  // when there is no message to fill.
  EXPECT_EQ(record.ParseInput("c|d", nullptr), 0);  // null message: same result
}

// The steps run on one record and their order matters, because each starts from the values the
// step before left. With the switch off, the blank type of the second step leaves 'S' in place;
// with it on, the last step replaces 7 by 0 and 'F' by a blank.
TEST(DelimRecordTest, OutputValuesFollowTheWriteEmptySwitch) {
  CVokraDelimRecord record = SlashRecord(1);
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_CITY|FLD_ERRORCODE|FLD_RECORD_TYPE|FLD_DPV_CODED"));
  ASSERT_EQ(record.ParseInput("X", nullptr), 1);
  struct Step {
    bool writeEmpty;
    int errorCode;
    char type;
    const char* expected;
  };
  const Step steps[] = {
      {true, 0, 'S', "X|0|S|0"},
      {false, 0, ' ', "X|0|S|0"},  // zero and blank keep the earlier values
      {false, 7, 'F', "X|7|F|0"},
      {true, 0, ' ', "X|0| |0"},
  };
  for (const Step& s : steps) {
    record.SetWriteEmptyValues(s.writeEmpty);
    record.CopyFieldToOutput(0, FLD_CITY);
    record.SetOutputInt(0, FLD_ERRORCODE, s.errorCode);
    record.SetOutputChar(0, FLD_RECORD_TYPE, s.type);
    // A false flag shows as "0" and not as an empty column.
    record.SetOutputFlag(0, FLD_DPV_CODED, false);
    std::string out;
    ASSERT_TRUE(record.FormatOutput(out, nullptr));
    EXPECT_EQ(out, s.expected);
  }
  // With the switch off, the empty text leaves "X" in FLD_CITY, and a field missing from the
  // output list changes no column. ClearOutputValue is not held back by the switch: it empties the
  // error code, which gives "X|| |0".
  record.SetWriteEmptyValues(false);
  record.SetOutputString(0, FLD_CITY, "");
  record.SetOutputString(0, FLD_LASTLINE, "not listed");
  record.ClearOutputValue(0, FLD_ERRORCODE);
  std::string out;
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "X|| |0");
  // The three refusals have different causes: a field that is not in the output list, an id
  // without a column, and slot 5 of a record set that has one slot.
  EXPECT_FALSE(record.SetOutputInt(0, FLD_LASTLINE, 3));
  EXPECT_FALSE(record.SetOutputInt(0, 9999, 3));
  EXPECT_FALSE(record.SetOutputInt(5, FLD_ERRORCODE, 3));
}

// Values are not checked when they are set but when the output is formatted. The bad value sits in
// slot 1, and the message calls it record 2 because it counts from 1.
TEST(DelimRecordTest, AValueHoldingADelimiterStopsTheOutputNamingRecordAndField) {
  CVokraDelimRecord record = SlashRecord(3);
  ASSERT_TRUE(record.SetInputFieldList("FLD_RECORD_ID"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_RECORD_ID|FLD_ADDRESS_BLOCK"));
  ASSERT_EQ(record.ParseInput("1/2/3", nullptr), 3);
  for (int slot = 0; slot < 3; ++slot) record.InitOutputFromInput(slot);
  const char* bad[] = {"A|B", "A/B"};
  for (const char* value : bad) {
    record.SetOutputString(1, FLD_ADDRESS_BLOCK, value);
    // The preset text shows that a refused output leaves the caller's string as it was, with no
    // partly written records in it.
    std::string out = "kept";
    platform::CString message;
    EXPECT_FALSE(record.FormatOutput(out, &message)) << value;
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(std::string(message.GetString()),
              "Record 2: the value of FLD_ADDRESS_BLOCK holds a field or record delimiter.");
  }
  // Replacing the bad value is enough to make the output work again. Line breaks pass, since they
  // are neither of the two delimiters. The records are joined by '/' with none after the last.
  record.SetOutputString(1, FLD_ADDRESS_BLOCK, "A\r\nB");
  std::string out;
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "1|/2|A\r\nB/3|");
}

// Two ways to fill the output are compared. The first pair of copies moves FLD_BUSINESS to
// FLD_ORIG_BUSINESS and takes over the record key, but leaves out the ZIP Code and keeps the route
// "C001" that was set before.
TEST(DelimRecordTest, UnknownNamesKeepTheirColumnsAndCopiesFollowTheLists) {
  CVokraDelimRecord record = SlashRecord(1);
  ASSERT_TRUE(record.SetInputFieldList("FLD_RECORD_ID|MY_NOTE|FLD_BUSINESS|FLD_ZIPCODE"));
  ASSERT_TRUE(record.SetOutputFieldList(
      "FLD_RECORD_ID|MY_NOTE|FLD_ORIG_BUSINESS|FLD_ORIG_CITY|FLD_ZIPCODE|FLD_CARRIER_ROUTE"));
  ASSERT_EQ(record.ParseInput("7|note|Acme|62704", nullptr), 1);
  record.SetOutputString(0, FLD_CARRIER_ROUTE, "C001");
  // FLD_CITY is not in the input list, so FLD_ORIG_CITY has no source. Its preset text must be
  // gone after the copies, not remain as if it came from the input.
  record.SetOutputString(0, FLD_ORIG_CITY, "stale");
  record.CopyOrigFields(0);
  record.CopyPassThroughFields(0);
  std::string out;
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  // The unknown column is shown by nobody; ZIP Code and route are the engine's.
  EXPECT_EQ(out, "7||Acme|||C001");
  // This copy works by equal names: the key and the ZIP Code are taken from the input. Columns
  // without a source are emptied, so "Acme" and "C001" from the first part disappear.
  record.InitOutputFromInput(0);
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "7||||62704|");
}

// Parsing into the copy must not show in the original, whose slot 0 stays empty; shared columns
// would give "a" there.
TEST(DelimRecordTest, CopiesAreDeepAndCapacityRulesHold) {
  CVokraDelimRecord record = SlashRecord(2);
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_CITY"));
  CVokraDelimRecord copy(record);
  ASSERT_EQ(copy.ParseInput("a/b", nullptr), 2);
  std::string value;
  record.GetInputStdString(0, FLD_CITY, value);
  EXPECT_EQ(value, "");
  EXPECT_EQ(copy.GetFieldDelimiter(), '|');
  // SlashRecord does not touch the suggestion delimiters, so these are the values a record starts
  // with. The second copy then shows that changed ones are carried over too.
  EXPECT_EQ(copy.GetSuggestionFieldDelimiter(), '\x19');
  EXPECT_EQ(copy.GetSuggestionRecordDelimiter(), '\x1A');
  record.SetSuggestionFieldDelimiter('~');
  record.SetSuggestionRecordDelimiter('^');
  const CVokraDelimRecord second(record);
  EXPECT_EQ(second.GetSuggestionFieldDelimiter(), '~');
  EXPECT_EQ(second.GetSuggestionRecordDelimiter(), '^');
  // A negative capacity is reported as a failure but still changes the record: the capacity goes
  // from 2 to 1. Zero is accepted as it is.
  EXPECT_FALSE(record.SetBatchCapacity(-5));
  EXPECT_EQ(record.GetBatchCapacity(), 1);
  EXPECT_TRUE(record.SetBatchCapacity(0));
  EXPECT_EQ(record.GetBatchCapacity(), 0);
}

// A record set renewed from its model after an exchange answers the next
// text as a fresh copy of the model would: the values written before are
// gone, and a change of the model's lists, capacity or delimiters is taken.
TEST(DelimRecordTest, ARenewedRecordSetAnswersAsAFreshCopyOfItsModel) {
  // The changes are lambdas without captures, so they convert to plain function pointers, and the
  // model reaches them as an argument.
  struct Change {
    const char* what;
    void (*apply)(CVokraDelimRecord&);
  };
  const Change changes[] = {
      {"no change", [](CVokraDelimRecord&) {}},
      {"output list", [](CVokraDelimRecord& m) { m.SetOutputFieldList("FLD_STATE|FLD_CITY|FLD_ERRORCODE"); }},
      {"input list", [](CVokraDelimRecord& m) { m.SetInputFieldList("FLD_STATE|FLD_CITY"); }},
      {"capacity", [](CVokraDelimRecord& m) { m.SetBatchCapacity(1); }},
      {"capacity and lists", [](CVokraDelimRecord& m) {
         // The capacity comes first, so that the lists read after it make columns with three
         // slots.
         m.SetBatchCapacity(3);
         m.SetInputFieldList("FLD_CITY|FLD_STATE");
         m.SetOutputFieldList("FLD_CITY|FLD_STATE");
       }},
      {"delimiter", [](CVokraDelimRecord& m) { m.SetFieldDelimiter(';'); }},
      {"suggestion delimiters", [](CVokraDelimRecord& m) {
         m.SetSuggestionFieldDelimiter('~');
         m.SetSuggestionRecordDelimiter('^');
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    CVokraDelimRecord model = SlashRecord(2);
    ASSERT_TRUE(model.SetInputFieldList("FLD_CITY|FLD_STATE"));
    ASSERT_TRUE(model.SetOutputFieldList("FLD_CITY|FLD_ERRORCODE|FLD_STATE"));
    // Starts without lists or delimiters, so the parse below succeeds only if the first renewal
    // brought them from the model.
    CVokraDelimRecord renewed;
    renewed.RenewFrom(model);
    ASSERT_EQ(renewed.ParseInput("a|b/c|d", nullptr), 2);
    // Leaves traces for the second renewal to remove: values in both slots, an error code, and the
    // switch turned off. If the switch stayed off, the zeros set in the loop would not be written
    // and the two outputs would differ.
    renewed.InitOutputFromInput(0);
    renewed.SetOutputInt(1, FLD_ERRORCODE, 7);
    renewed.SetWriteEmptyValues(false);
    change.apply(model);
    renewed.RenewFrom(model);
    CVokraDelimRecord fresh(model);
    // The texts cover one record, two records, another field delimiter and one field too many.
    // "x;y/z;w" splits into two fields only after the change to ';', while "x|y" then fails, so
    // both success and refusal are compared. Both record sets go through the texts in the same
    // order, which also compares how a later parse treats earlier values.
    for (const std::string text : {"x|y", "x|y/z|w", "x;y/z;w", "x|y|q/z|w|r"}) {
      std::string renewedOut = "before";
      std::string freshOut = "before";
      platform::CString renewedMessage, freshMessage;
      EXPECT_EQ(renewed.ParseInput(text, &renewedMessage), fresh.ParseInput(text, &freshMessage)) << text;
      EXPECT_EQ(std::string(renewedMessage.GetString()), std::string(freshMessage.GetString())) << text;
      for (int slot = 0; slot < 2; ++slot) {
        renewed.InitOutputFromInput(slot);
        fresh.InitOutputFromInput(slot);
        // The two results are compared with each other and not expected to be true, because the
        // "capacity and lists" change drops FLD_ERRORCODE from the output list.
        EXPECT_EQ(renewed.SetOutputInt(slot, FLD_ERRORCODE, 0), fresh.SetOutputInt(slot, FLD_ERRORCODE, 0)) << text;
      }
      EXPECT_EQ(renewed.FormatOutput(renewedOut, nullptr), fresh.FormatOutput(freshOut, nullptr)) << text;
      EXPECT_EQ(renewedOut, freshOut) << text;
      EXPECT_EQ(renewed.GetRecordsParsed(), fresh.GetRecordsParsed()) << text;
    }
    // The formatted texts do not show the suggestion delimiters, so they are compared directly.
    EXPECT_EQ(renewed.GetSuggestionFieldDelimiter(), fresh.GetSuggestionFieldDelimiter());
    EXPECT_EQ(renewed.GetSuggestionRecordDelimiter(), fresh.GetSuggestionRecordDelimiter());
  }
}

// A capacity raised after the lists were read reaches no slot beyond the
// columns: the record set counts only the slots its columns hold.
TEST(DelimRecordTest, ACapacityRaisedAfterTheListsCountsOnlyTheSlotsOfTheColumns) {
  CVokraDelimRecord record = SlashRecord(1);
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_CITY|FLD_ERRORCODE"));
  // The call succeeds although the columns already read keep their single slot; the message below
  // therefore names 1 and not 3.
  ASSERT_TRUE(record.SetBatchCapacity(3));
  platform::CString message;
  EXPECT_EQ(record.ParseInput("a/b/c", &message), 0);
  EXPECT_EQ(std::string(message.GetString()), "3 records were found, but the batch capacity is 1.");
  ASSERT_EQ(record.ParseInput("a", nullptr), 1);
  // Slot 2 lies within the new capacity but outside the columns: setting a value is refused and
  // the copy has no effect. The output is one record with two empty columns, as nothing was copied
  // to slot 0.
  EXPECT_FALSE(record.SetOutputInt(2, FLD_ERRORCODE, 5));
  record.CopyFieldToOutput(2, FLD_CITY);
  std::string out;
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "|");
  // Reading the same lists again gives the columns three slots, after which the text refused above
  // is accepted and slot 2 takes its error code.
  ASSERT_TRUE(record.SetInputFieldList("FLD_CITY"));
  ASSERT_TRUE(record.SetOutputFieldList("FLD_CITY|FLD_ERRORCODE"));
  ASSERT_EQ(record.ParseInput("a/b/c", nullptr), 3);
  for (int slot = 0; slot < 3; ++slot) record.InitOutputFromInput(slot);
  EXPECT_TRUE(record.SetOutputInt(2, FLD_ERRORCODE, 5));
  ASSERT_TRUE(record.FormatOutput(out, nullptr));
  EXPECT_EQ(out, "a|/b|/c|5");
}

// Of the separate fields, the city " Springfield\t", the state and the ZIP Code lose their outer
// blanks, while the address line keeps its own. FLD_CASSDATE is read as a number into the last
// argument.
TEST(DelimRecordTest, MatchingInputFromFieldsOrFromTheBlock) {
  CVokraDelimRecord fields = SlashRecord(1);
  ASSERT_TRUE(fields.SetInputFieldList("FLD_ADDRESSLINE1|FLD_CITY|FLD_STATE|FLD_ZIPCODE|FLD_CASSDATE|FLD_BUSINESS"));
  ASSERT_EQ(fields.ParseInput(" 1 MAIN ST | Springfield\t| IL |62704 |12345|Acme", nullptr), 1);
  AddressMatching::MatchingLogic::CMatchingInput input;
  std::uint32_t word = 0;
  fields.FillMatchingInput(0, input, word);
  EXPECT_EQ(input.AddressLine1, " 1 MAIN ST ");
  EXPECT_EQ(input.City, "Springfield");
  EXPECT_EQ(input.State, "IL");
  EXPECT_EQ(input.ZipCode, "62704");
  EXPECT_EQ(input.Business, "Acme");
  EXPECT_EQ(word, 12345u);

  // With an address block in the input, the city column is passed over and "Elsewhere" does not
  // arrive. The block keeps its line break.
  CVokraDelimRecord block = SlashRecord(1);
  ASSERT_TRUE(block.SetInputFieldList("FLD_ADDRESS_BLOCK|FLD_CITY|FLD_CASSDATE"));
  ASSERT_EQ(block.ParseInput("1 MAIN ST\r\nSPRINGFIELD IL|Elsewhere|99", nullptr), 1);
  AddressMatching::MatchingLogic::CMatchingInput blockInput;
  // Preset to 5 so that an untouched number can be told from one that was read or set to zero; the
  // input holds 99.
  std::uint32_t blockWord = 5;
  block.FillMatchingInput(0, blockInput, blockWord);
  EXPECT_EQ(blockInput.AddressBlock, "1 MAIN ST\r\nSPRINGFIELD IL");
  EXPECT_EQ(blockInput.City, "");
  EXPECT_EQ(blockWord, 5u);  // only the block is read
}

struct ComposeCase {
  const char* city;
  const char* state;
  const char* zip;
  const char* dpc;
  const char* lastLine;
  const char* barcode;
};

// The last line joins the parts that are not empty with one blank and takes the ZIP Code
// untrimmed, hence the two blanks in "IL  12345 6789 ". The barcode uses the digits of the ZIP
// Code: nine digits with the three-digit "012" give twelve, nine with "01" stay nine, five stay
// five, and four give an empty text.
TEST(DelimRecordTest, LastLineAndBarcodeDigitsComposedFromTheInput) {
  const ComposeCase cases[] = {
      {"Springfield", "", "12345", "01", "Springfield 12345", ":12345:"},
      {"Springfield", "IL", "12345-6789", "012", "Springfield IL 12345-6789", ":123456789012:"},
      {"", "IL", " 12345 6789 ", "01", "IL  12345 6789 ", ":123456789:"},
      {"A", "B", "1234", "012", "A B 1234", ""},
      {"A", "B", "12345", "01X", "A B 12345", ":12345:"},
  };
  for (const ComposeCase& c : cases) {
    CVokraDelimRecord record = SlashRecord(1);
    ASSERT_TRUE(record.SetInputFieldList("FLD_CITY|FLD_STATE|FLD_ZIPCODE|FLD_DPC"));
    ASSERT_TRUE(record.SetOutputFieldList("FLD_LASTLINE|FLD_DP_BARCODE"));
    const std::string text = std::string(c.city) + "|" + c.state + "|" + c.zip + "|" + c.dpc;
    ASSERT_EQ(record.ParseInput(text, nullptr), 1);
    record.ComposeLastLine(0);
    record.ComposeBarcodeDigits(0);
    std::string out;
    ASSERT_TRUE(record.FormatOutput(out, nullptr));
    EXPECT_EQ(out, std::string(c.lastLine) + "|" + c.barcode) << text;
  }
}

}  // namespace
