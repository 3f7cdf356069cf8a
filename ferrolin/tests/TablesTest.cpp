// Tables: field order, record bytes, the header and text records, the
// layout listing, and the table file (counting, buffered appending,
// in-place field access, status upkeep and clean-up).
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enum_mapper.h"
#include "table_fixtures.h"
#include "tables.h"
#include "testing/tempdir.h"

namespace ferrolin {
namespace {

using test::Cell;
using test::MakeTable;
using test::Record;

// Tests the table classes directly, below the exports, so failures show as exceptions and not as
// return codes. A table is put together from fields, given a base path and opened; writeRecord
// formats a line and keeps it pending, and reading or rewriting a field, flushing or closing
// brings the pending lines into the file. The tests follow both sides of that state, the counts in
// memory and the bytes on disk, also when a write fails part of the way. The header and text
// tables describe other tables of the job and find them through a table map.
std::vector<std::string> Names(const MDTable& table) {
  std::vector<std::string> names;
  for (const auto& field : table.fields()) names.push_back(field->name());
  return names;
}

std::unique_ptr<MDField> Field(const char* name) { return createField(name, "A", 1, 0); }

// An empty "after" name puts a field first, a known one puts it directly behind the named field: Q
// comes in after R but lands between P and R.
TEST(FieldOrder, InsertsAfterTheNamedFieldOrAtTheFront) {
  MDTable table("MDTSEG", "seg");
  table.addField(Field("P"), "");
  table.addField(Field("R"), "P");
  table.addField(Field("Q"), "P");
  EXPECT_EQ(Names(table), (std::vector<std::string>{"P", "Q", "R"}));
  // P was placed first with an empty name: unknown "after" names now land
  // behind the first field.
  table.addField(Field("T"), "X");
  EXPECT_EQ(Names(table), (std::vector<std::string>{"P", "T", "Q", "R"}));
}

// P comes in behind the unknown "Z" here, not with an empty name, so the unknown "X" still leads
// to the front. S therefore stands before P, where the test above puts T behind it.
TEST(FieldOrder, UnknownAfterGoesFirstUntilAFieldWasPlacedFirst) {
  MDTable table("MDTSEG", "seg");
  table.addField(Field("P"), "Z");  // an empty list: the only field
  table.addField(Field("Q"), "P");
  table.addField(Field("S"), "X");
  EXPECT_EQ(Names(table), (std::vector<std::string>{"S", "P", "Q"}));
}

TEST(FieldOrder, ReplacesAFieldOfTheSameNameUnlessPlacedFirst) {
  MDTable table("MDTSEG", "seg");
  table.addField(Field("P"), "");
  table.addField(Field("A"), "P");
  // Names are compared without letter case here, so "a" takes out "A"; the width of 7 proves that
  // the new field is the one kept.
  table.addField(createField("a", "A", 7, 0), "P");  // replaces A
  EXPECT_EQ(Names(table), (std::vector<std::string>{"P", "a"}));
  EXPECT_EQ(table.fields()[1]->width(), 7);
  table.addField(Field("A"), "");  // placed first: both stay
  EXPECT_EQ(Names(table), (std::vector<std::string>{"A", "P", "a"}));
  // Ignoring letter case here would find the leading "A" and give A, B, P, a.
  table.addField(Field("B"), "a");  // "after" names match exactly
  EXPECT_EQ(Names(table), (std::vector<std::string>{"A", "P", "a", "B"}));
}

TEST(FieldOrder, RemoveIgnoresLetterCase) {
  auto table = MakeTable("MDTSEG", "seg", {{"One", "A", 1}, {"Two", "A", 1}});
  table->removeField("TWO");
  table->removeField("absent");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"One"}));
}

// The last three letters, in either case, select the number, so the table name MDTSEG and the file
// name job1.seg both give 32. The two letters of "MD" are too few and throw.
TEST(EnumMapper, TableNumbersAndHeaderSlots) {
  EnumMapper mapper;
  EXPECT_EQ(mapper.tableNumber("MDTSEG"), 32);
  EXPECT_EQ(mapper.tableNumber("mdtseg"), 32);
  EXPECT_EQ(mapper.tableNumber("job1.seg"), 32);
  EXPECT_EQ(mapper.tableNumber("MDTHDR"), 12);
  EXPECT_EQ(mapper.tableNumber("MDTTXT"), 41);
  EXPECT_EQ(mapper.tableNumber("MDTRMB"), 0);
  EXPECT_EQ(mapper.tableNumber("MDTRMS"), 0);
  EXPECT_EQ(mapper.tableNumber("MDTTST"), 0);
  EXPECT_THROW(mapper.tableNumber("MD"), std::out_of_range);

  // Slots 1 and 2 are the version and the revision. After them a table takes a pair, the odd slot
  // for its record count and the even one for its status: 3 and 4 belong to MDTSEG. A name in
  // other letter case answers 0.
  EXPECT_EQ(mapper.headerSlot("MDFHdrIDEAVersion"), 1);
  EXPECT_EQ(mapper.headerSlot("MDFHdrRevision"), 2);
  EXPECT_EQ(mapper.headerSlot("mdfhdrrevision"), 0);
  EXPECT_EQ(mapper.headerSlot("MDFHdrSegRecCount"), 3);
  EXPECT_EQ(mapper.headerSlot("MDFHdrSegFileStat"), 4);
  // The record status shares the slot of the file status, so a header record shows the same letter
  // in both fields.
  EXPECT_EQ(mapper.headerSlot("MDFSegRecordStatus"), 4);
  EXPECT_EQ(mapper.headerSlot("mdfhdrsegreccount"), 0);
  EXPECT_EQ(mapper.headerSlot("MDFHdrRmrRecCount"), 61);
  EXPECT_EQ(mapper.headerSlot("MDFHdrRmsRecCount"), 63);
  EXPECT_EQ(mapper.headerSlot("MDFHdrRmbRecCount"), 65);
  EXPECT_EQ(mapper.headerSlot("MDFHdrCfrFileStat"), 84);
  EXPECT_EQ(mapper.headerTableOf(3), "MDTSEG");
  EXPECT_EQ(mapper.headerTableOf(84), "MDTCFR");
  EXPECT_EQ(mapper.headerTableOf(65), "MDTRMB");

  ASSERT_EQ(mapper.tableNames().size(), 43u);
  EXPECT_EQ(mapper.tableNames().front(), "MDTHDR");
  EXPECT_EQ(mapper.tableNames()[1], "MDTAPF");
  EXPECT_EQ(mapper.textTableName(), "MDTTXT");
  ASSERT_EQ(mapper.recordStatusNames().size(), 41u);
  EXPECT_EQ(mapper.recordStatusNames().front(), "MDFApfRecordStatus");
  EXPECT_EQ(mapper.textTableExtension(), "txt");
  EXPECT_EQ(mapper.defaultExtension(), "xxx");
}

// The table number picks the class: 12 gives the header table, 41 the text table, and 0 a table
// that is no MDLookupTable. A new table is closed, without records and with an empty status.
TEST(EnumMapper, CreatesTheClassTheNumberSelects) {
  EnumMapper mapper;
  EXPECT_NE(dynamic_cast<MDHeaderTable*>(mapper.createTable("MDTHDR", "hdr").get()), nullptr);
  EXPECT_NE(dynamic_cast<MDTextTable*>(mapper.createTable("mdttxt", "txt").get()), nullptr);
  auto plain = mapper.createTable("MDTTST", "tst");
  EXPECT_EQ(dynamic_cast<MDLookupTable*>(plain.get()), nullptr);
  EXPECT_EQ(plain->name(), "MDTTST");
  EXPECT_EQ(plain->extension(), "tst");
  EXPECT_EQ(plain->recordCount(), 0);
  EXPECT_FALSE(plain->isOpen());
  EXPECT_EQ(plain->status(), "");
}

// The file name is what follows the last slash or backslash of the base path, plus the extension.
// The dot in v1.2 belongs to a folder and must not be taken for an extension.
TEST(TablePaths, FileNameAndPathFromTheBasePath) {
  MDTable table("MDTSEG", "seg");
  EXPECT_EQ(table.filePath(), ".seg");
  table.setBasePath("C:\\Jobs\\JOB1");
  EXPECT_EQ(table.filePath(), "C:\\Jobs\\JOB1.seg");
  EXPECT_EQ(table.fileName(), "JOB1.seg");
  table.setBasePath("/jobs/v1.2/JOB1");
  EXPECT_EQ(table.fileName(), "JOB1.seg");
  table.setBasePath("JOB1");
  EXPECT_EQ(table.fileName(), "JOB1.seg");
}

// A job table in a temporary folder, with three fields of widths 3, 8 and 5.
class TableFile : public ::testing::Test {
 protected:
  // Returns a closed table, which a test opens in the mode it needs. Amount has two decimals, so
  // its five places hold at most 999.99.
  std::unique_ptr<MDTable> NewTable() {
    auto table = MakeTable("MDTSEG", "seg", {{"Code", "AN", 3}, {"Name", "A", 8}, {"Amount", "N", 5, 2}});
    table->setBasePath(dir.Join("JOB1"));
    return table;
  }
  // The expected bytes of one record: 3 + 8 + 5 characters and CR LF, 18 in all. The offsets and
  // file sizes below build on that 18.
  static std::string Rec(std::string_view code, std::string_view name, std::string_view amount) {
    return Record({{code, 3}, {name, 8}, {amount, 5}});
  }
  std::string Path() const { return dir.Join("JOB1.seg"); }
  std::string Contents() const { return testkit::ReadFile(Path()); }
  static void Write(MDTable& table, const char* code, const char* name, double amount) {
    const FieldValue values[] = {{code, 0}, {name, 0}, {"", amount}};
    table.writeRecord(values);
  }

  testkit::TempDir dir;
};

// A text too long is cut to its field, "Jones-Lee" to "Jones-Le", while a number is rounded to its
// decimals, 12.345 to "01235". The number -1.0 means empty and is stored as five blanks.
TEST_F(TableFile, RecordsAreTheFieldTextsAndCrLf) {
  auto table = NewTable();
  table->open("w+");
  Write(*table, "A1", "Smith", 12.345);
  Write(*table, "B22", "Jones-Lee", -1.0);
  EXPECT_EQ(table->recordCount(), 2);
  EXPECT_EQ(Contents(), "");  // still pending
  table->close();
  EXPECT_EQ(Contents(), Rec("A1", "Smith", "01235") + Rec("B22", "Jones-Le", "     "));
  EXPECT_EQ(table->recordLength(), 18);
}

// A value that does not fit its field is refused; nothing of the record is
// buffered or counted.
TEST_F(TableFile, ARecordWithAValueTooWideIsNotWritten) {
  auto table = NewTable();
  table->open("w+");
  Write(*table, "A1", "Smith", 1.5);
  // 1234.5 needs the six digits 123450, one more than the field has. The two texts before it would
  // fit, so the refusal must leave nothing of them behind.
  const FieldValue values[] = {{"B2", 0}, {"Jones", 0}, {"", 1234.5}};
  EXPECT_THROW(table->writeRecord(values), std::runtime_error);
  EXPECT_EQ(table->recordCount(), 1);
  EXPECT_EQ(table->pendingLines(), 1);
  table->close();
  EXPECT_EQ(Contents(), Rec("A1", "Smith", "00150"));
}

TEST_F(TableFile, OpeningCountsWholeRecords) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += Rec("X", "Y", "00001");
  auto table = NewTable();
  dir.WriteFile("JOB1.seg", ten);
  table->open("r+");
  EXPECT_EQ(table->recordCount(), 10);
  table->close();
  // A file that ends inside a record was cut or written over: its records
  // and those appended to it would not lie where the layout puts them.
  dir.WriteFile("JOB1.seg", ten + "partial");
  try {
    table->open("r+");
    ADD_FAILURE() << "a file that ends inside a record was opened";
  } catch (const std::runtime_error& e) {
    // Ten records and 7 bytes make 187, which 18 does not divide.
    EXPECT_EQ(e.what(), dir.Join("JOB1.seg") + " holds " + std::to_string(ten.size() + 7) +
                            " bytes, not a whole number of " + std::to_string(ten.size() / 10) + "-byte records");
  }
  EXPECT_FALSE(table->isOpen());
  // An emptied file holds no records, whatever was counted before.
  dir.WriteFile("JOB1.seg", "");
  table->open("r+");
  // The same table object counted 10 before, so opening has to set the count anew.
  EXPECT_EQ(table->recordCount(), 0);
}

TEST_F(TableFile, OpeningAMissingFileForUpdateFails) {
  auto table = NewTable();
  EXPECT_THROW(table->open("r+"), std::system_error);
  EXPECT_FALSE(table->isOpen());
}

// A write that finds 1000 lines pending puts them into the file and then keeps its own line:
// 18,000 bytes on disk with one line pending, and 18,018 after the close.
TEST_F(TableFile, TheThousandAndFirstLineWritesThePendingOnes) {
  auto table = NewTable();
  table->open("w+");
  for (int i = 0; i < 1000; ++i) Write(*table, "A", "B", 1);
  EXPECT_EQ(Contents().size(), 0u);
  Write(*table, "A", "B", 1);
  EXPECT_EQ(Contents().size(), 1000u * 18);
  EXPECT_EQ(table->pendingLines(), 1);
  table->close();
  EXPECT_EQ(Contents().size(), 1001u * 18);
}

// A table class with a record format of its own gets every record, also
// when it hands the line on to MDTable's format.
class MarkedRecordTable : public MDTable {
 public:
  using MDTable::MDTable;
  // Replaces the first value by M and leaves the rest to the base class, so the marker shows
  // whether a record came through this override.
  std::int32_t formatRecord(const FieldValue* values) override {
    const FieldValue marked[] = {{"M", 0}, values[1], values[2]};
    return MDTable::formatRecord(marked);
  }
};

TEST_F(TableFile, ATableClassWithItsOwnRecordFormatGetsEveryRecord) {
  auto table =
      MakeTable<MarkedRecordTable>("MDTSEG", "seg", {{"Code", "AN", 3}, {"Name", "A", 8}, {"Amount", "N", 5, 2}});
  table->setBasePath(dir.Join("JOB1"));
  table->open("w+");
  // Three in a row, because a shortcut for repeated writes that passed over the override would
  // leave A1 in the later records.
  for (int i = 0; i < 3; ++i) Write(*table, "A1", "Smith", 1);
  EXPECT_EQ(table->recordCount(), 3);
  table->close();
  EXPECT_EQ(Contents(), Rec("M", "Smith", "00100") + Rec("M", "Smith", "00100") + Rec("M", "Smith", "00100"));
}

TEST_F(TableFile, ReadsAFieldOfARecordAtItsOffset) {
  dir.WriteFile("JOB1.seg", Rec("A1", "Smith", "01234") + Rec("B2", "Jones", "     "));
  auto table = NewTable();
  table->open("r+");
  // Amount starts at 3 + 8 = 11 in its record, and the Name of record 2 at 18 + 3 = 21. The
  // padding of a text stays in the value read.
  MDField* field = table->readField("AMOUNT", 1);
  ASSERT_NE(field, nullptr);
  EXPECT_DOUBLE_EQ(field->getNumber(), 12.34);
  field = table->readField("name", 2);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getString(), "Jones   ");
  EXPECT_EQ(table->readField("Amount", 2)->getNumber(), -1.0);  // blanks: the empty number
  // Records run from 1 to the count. A number outside that range or an unknown field gives null,
  // not an exception.
  EXPECT_EQ(table->readField("Name", 3), nullptr);
  EXPECT_EQ(table->readField("Name", 0), nullptr);
  EXPECT_EQ(table->readField("Name", -1), nullptr);
  EXPECT_EQ(table->readField("Missing", 1), nullptr);
}

TEST_F(TableFile, AFieldOfARecordOutOfItsLayoutIsRefusedNamingTheFile) {
  const std::string good = Rec("A1", "Smith", "01234");
  struct Case {
    const char* what;
    std::string second;  // the bytes of record 2
    const char* field;
    const char* refusal;  // after the path
  };
  // The second records are all 18 bytes long, so opening accepts the file and the fault is met
  // when the record is read. The string with the zero byte is built with its length, or it would
  // stop after "Jo".
  const Case cases[] = {
      {"a record that does not end in CR LF", good.substr(0, 16) + "\n\n", "Name", ": record 2 does not end in CR LF"},
      {"a field that holds a zero byte", Rec("B2", std::string("Jo\0es", 5), "00001"), "Name",
       ": record 2, field Name: a zero byte"},
      {"a number followed by another character", Rec("B2", "Jones", "00j01"), "Amount",
       ": record 2, field Amount: not a number: \"00j01\""},
  };
  for (const Case& c : cases) {
    dir.WriteFile("JOB1.seg", good + c.second);
    auto table = NewTable();
    table->open("r+");
    // Record 1 stays readable beside a bad record 2, since the check is made on the record that is
    // read.
    EXPECT_DOUBLE_EQ(table->readField("Amount", 1)->getNumber(), 12.34) << c.what;
    try {
      table->readField(c.field, 2);
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), Path() + c.refusal) << c.what;
    }
    table->close();
  }
}

TEST_F(TableFile, ReadsARecordThatIsStillPending) {
  auto table = NewTable();
  table->open("w+");
  Write(*table, "A1", "Smith", 1);
  Write(*table, "B2", "Jones", 2);
  MDField* field = table->readField("Name", 2);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getString(), "Jones   ");
  EXPECT_EQ(table->pendingLines(), 0);
}

// Records written after fields were read or rewritten go to the end of the
// table, never over the records there.
TEST_F(TableFile, NewRecordsAreAppendedAfterFieldAccess) {
  dir.WriteFile("JOB1.seg", Rec("A1", "Smith", "00100") + Rec("B2", "Jones", "00200"));
  auto table = NewTable();
  table->open("r+");
  // The rewrite works inside record 1, yet the next record has to go behind record 2.
  table->setTextField("Name", "Brown", 1);
  Write(*table, "C3", "Green", 3);
  ASSERT_NE(table->readField("Code", 1), nullptr);
  for (int i = 0; i < 1000; ++i) Write(*table, "D4", "White", 4);  // the 1001st flushes on its own
  EXPECT_EQ(table->recordCount(), 1003);
  table->close();
  const std::string bytes = Contents();
  ASSERT_EQ(bytes.size(), 1003u * 18);
  EXPECT_EQ(bytes.substr(0, 36), Rec("A1", "Brown", "00100") + Rec("B2", "Jones", "00200"));
  EXPECT_EQ(bytes.substr(36, 18), Rec("C3", "Green", "00300"));
  EXPECT_EQ(bytes.substr(bytes.size() - 18), Rec("D4", "White", "00400"));
}

// Fields are read through a window of the file's bytes: whatever the table
// wrote last (in place, appended, after emptying the file) is what the next
// read finds, also beyond one window.
TEST_F(TableFile, ReadsWhatTheTableWroteLast) {
  dir.WriteFile("JOB1.seg", Rec("A1", "Smith", "00100") + Rec("B2", "Jones", "00200"));
  auto table = NewTable();
  table->open("r+");
  EXPECT_EQ(table->readField("Name", 2)->getString(), "Jones   ");
  // The read before may have left the old name in the window, so the rewrite must replace or drop
  // those bytes; otherwise the next read would give Jones again.
  table->setTextField("Name", "Brown", 2);
  EXPECT_EQ(table->readField("Name", 2)->getString(), "Brown   ");
  Write(*table, "C3", "Green", 3);
  EXPECT_EQ(table->readField("Name", 3)->getString(), "Green   ");
  table->reset();
  Write(*table, "D4", "White", 4);
  // Neither the window nor the count may outlive the reset: record 1 is now D4, and record 2 is
  // gone.
  EXPECT_EQ(table->readField("Code", 1)->getString(), "D4 ");
  EXPECT_EQ(table->readField("Name", 2), nullptr);
  for (int i = 0; i < 5000; ++i) Write(*table, "E", std::to_string(i).c_str(), 1);  // 90,018 bytes
  // Record 1 is D4, so number i lies in record i + 2: 4999 in 5001 and 0 in 2. The second read has
  // to go back to the start.
  EXPECT_EQ(table->readField("Name", 5001)->getString(), "4999    ");
  EXPECT_EQ(table->readField("Name", 2)->getString(), "0       ");
  table->close();
  EXPECT_EQ(Contents().substr(0, 36), Rec("D4", "White", "00400") + Rec("E", "0", "00100"));
}

// Records go after the file's last byte whatever changed it between two
// writes of pending lines: emptying, a field rewritten in place, closing
// and opening again, a file shortened by someone else while closed. Each
// record is numbered, so a record written at a stale end shows.
TEST_F(TableFile, RecordsFollowTheFileEndThroughEveryChange) {
  enum class Step { Write, Flush, Reset, Rewrite, Reopen, ShortenWhileClosed };
  // The counts fall around the limit of 1000 pending lines: 1500 and 1200 leave lines pending for
  // the next step, 1001 goes one over, 999 stays one below, and 1000 fills the buffer, so that the
  // single write after it empties it.
  const struct {
    Step step;
    int count;
  } steps[] = {{Step::Write, 1500}, {Step::Reset, 0},  {Step::Write, 1200},
               {Step::Rewrite, 0},  {Step::Write, 1001}, {Step::Flush, 0},
               {Step::Reopen, 0},   {Step::Write, 999},  {Step::Flush, 0},
               {Step::Write, 2},    {Step::ShortenWhileClosed, 0},
               {Step::Write, 1000}, {Step::Write, 1},    {Step::Reset, 0},
               {Step::Write, 3}};
  auto table = NewTable();
  table->open("w+");
  std::vector<std::string> expected;
  int number = 0;
  for (const auto& step : steps) {
    switch (step.step) {
      case Step::Write:
        // The number runs on across the steps and is not set back by a reset, so no two records
        // written are alike.
        for (int i = 0; i < step.count; ++i, ++number) {
          const std::string name = std::to_string(number);
          Write(*table, "R", name.c_str(), 1);
          expected.push_back(Rec("R", name, "00100"));
        }
        break;
      case Step::Flush:
        table->flush();
        break;
      case Step::Reset:
        table->reset();
        expected.clear();
        break;
      case Step::Rewrite:
        table->setTextField("Code", "W", 2);
        // Record 2 is entry 1 here, and its code takes three bytes with the padding.
        expected[1].replace(0, 3, "W  ");
        break;
      case Step::Reopen:
        table->close();
        table->open("r+");
        break;
      case Step::ShortenWhileClosed:
        table->close();
        // 3202 records have been written since the last reset and ten go, which cuts the file to
        // 3192 * 18 = 57,456 bytes. The cut falls between records, because opening refuses a file
        // that ends inside one.
        expected.resize(expected.size() - 10);
        ASSERT_EQ(::truncate(Path().c_str(), static_cast<off_t>(expected.size() * 18)), 0);
        table->open("r+");
        break;
    }
  }
  table->close();
  std::string all;
  for (const std::string& record : expected) all += record;
  const std::string bytes = Contents();
  ASSERT_EQ(bytes.size(), all.size());
  // The comparison is a truth value, so a failure prints a record number and not two whole files.
  // The assert above makes both strings equally long, which keeps the index in range. A difference
  // at byte 40 gives 40 / 18 + 1 = 3.
  EXPECT_TRUE(bytes == all) << "the first record that differs: " << [&] {
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == all[at]) ++at;
    return at / 18 + 1;
  }();
}

TEST_F(TableFile, RewritesOneFieldInPlace) {
  dir.WriteFile("JOB1.seg", Rec("A1", "Smith", "00100") + Rec("B2", "Jones", "00200"));
  auto table = NewTable();
  table->open("r+");
  // Field names ignore letter case. 7.5 becomes "00750", and the long name is cut to eight
  // characters, so it cannot run into the amount behind it.
  table->setNumberField("amount", 7.5, 2);
  table->setTextField("NAME", "A much longer name", 1);
  table->setTextField("Name", "Nobody", 3);  // no such record: nothing happens
  table->setTextField("Nothing", "x", 1);
  table->close();
  EXPECT_EQ(Contents(), Rec("A1", "A much l", "00100") + Rec("B2", "Jones", "00750"));
}

TEST_F(TableFile, RefusesAValueOfTheOtherFamilyOrTooWide) {
  const std::string original = Rec("A1", "Smith", "00100");
  dir.WriteFile("JOB1.seg", original);
  auto table = NewTable();
  table->open("r+");
  try {
    table->setNumberField("Name", 5, 1);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not correct field type");
  }
  EXPECT_THROW(table->setTextField("Amount", "5", 1), std::runtime_error);
  // 1000 with two decimals is 100000, six digits for five places. The three refusals leave the
  // file as it was.
  EXPECT_THROW(table->setNumberField("Amount", 1000, 1), std::runtime_error);
  table->close();
  EXPECT_EQ(Contents(), original);
}

TEST_F(TableFile, HighestValueOfAColumn) {
  dir.WriteFile("JOB1.seg", Rec("12AB", "x", "-0500") + Rec("7", "y", "     ") + Rec("  3", "z", "-0200"));
  auto table = NewTable();
  table->open("r+");
  // The search starts from 0, so a column of negative and empty values answers 0 and not its
  // highest member, -2.
  EXPECT_EQ(table->highestValue("Amount"), 0.0);  // -5, empty and -2
  EXPECT_EQ(table->highestValue("Code"), 12.0);   // leading digits of the text
  EXPECT_EQ(table->highestValue("Missing"), 0.0);
  table->setNumberField("Amount", 42.42, 2);
  EXPECT_DOUBLE_EQ(table->highestValue("Amount"), 42.42);
}

TEST_F(TableFile, FixStatusMarksEmptyTables) {
  struct Case {
    const char* name;
    const char* status;
    bool withRecord;
    const char* expected;
  };
  // A table without records gets "N". An existing "D" stays, but not for MDTCCR, where it becomes
  // "N" as well. With a record the status is left alone.
  const Case cases[] = {
      {"MDTSEG", "", false, "N"}, {"MDTSEG", "O", false, "N"}, {"MDTSEG", "D", false, "D"},
      {"MDTCCR", "D", false, "N"}, {"MDTSEG", "O", true, "O"}, {"MDTCCR", "D", true, "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.status);
    auto table = MakeTable(c.name, "tst", {{"F", "A", 2}});
    table->setBasePath(dir.Join("FIX"));
    table->open("w+");
    if (c.withRecord) {
      const FieldValue value{"x", 0};
      table->writeRecord(&value);
    }
    table->setStatus(c.status);
    table->fixStatus();
    EXPECT_EQ(table->status(), c.expected);
    table->close();
  }
}

// The file goes when the table is open, has the status "N" and holds no records; the test breaks
// each condition once. A successful clean-up also closes the table.
TEST_F(TableFile, CleanupDeletesTheFileOfAnEmptyNoDataTable) {
  auto table = NewTable();
  table->open("w+");
  EXPECT_FALSE(table->cleanup());  // status is not "N"
  table->setStatus("N");
  EXPECT_TRUE(table->cleanup());
  EXPECT_FALSE(table->isOpen());
  EXPECT_FALSE(testkit::FileExists(Path()));
  EXPECT_FALSE(table->cleanup());  // no open file

  auto full = NewTable();
  full->open("w+");
  Write(*full, "A", "B", 1);
  full->setStatus("N");
  // The record is still pending and the file on disk empty, so it is the record count that keeps
  // the file, not its size.
  EXPECT_FALSE(full->cleanup());
  EXPECT_TRUE(full->isOpen());
}

TEST_F(TableFile, CleanupReportsAFailedDelete) {
  auto table = NewTable();
  table->open("w+");
  table->setStatus("N");
  // Something that cannot be deleted now stands where the file was.
  std::filesystem::rename(Path(), dir.Join("moved.seg"));
  // A folder with a file inside cannot be removed by a plain delete. The rename left the table's
  // open file untouched, so the delete is what fails.
  dir.WriteFile("JOB1.seg/keep", "x");
  EXPECT_THROW(table->cleanup(), std::system_error);
  EXPECT_FALSE(table->isOpen());
}

// Lines that cannot be written stay pending, the file keeps no part of them,
// and writing them later puts each exactly once.
TEST_F(TableFile, FailedWritesAreReportedAndTheLinesKept) {
  // Without this the signal sent for a write past the limit would end the test process; ignored,
  // it lets the write fail with an error.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto table = NewTable();
  table->open("w+");
  for (int i = 0; i < 10; ++i) Write(*table, "A", "B", i);

  rlimit small = old;
  small.rlim_cur = 50;  // room for two records and a part of the third
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(table->close(), std::system_error);
  EXPECT_TRUE(table->isOpen());
  EXPECT_EQ(table->pendingLines(), 10);
  // The part that fitted below the limit was taken back. Left there, it would stand twice once all
  // ten lines are written again.
  EXPECT_EQ(Contents(), "");
  EXPECT_THROW(table->readField("Code", 1), std::system_error);  // reading needs the lines written first

  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  table->close();
  EXPECT_FALSE(table->isOpen());
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += Rec("A", "B", i == 0 ? "00000" : "00" + std::to_string(i) + "00");
  EXPECT_EQ(Contents(), expected);
}

TEST_F(TableFile, AFailedAutomaticFlushRefusesTheNewRecord) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto table = NewTable();
  table->open("w+");
  for (int i = 0; i < 1000; ++i) Write(*table, "A", "B", 1);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FieldValue values[] = {{"Z", 0}, {"Z", 0}, {"", 1}};
  // The 1001st record forces the buffer out, and that fails at 100 of 18,000 bytes. The new record
  // is neither counted nor kept, while the 1000 before it stay pending.
  EXPECT_THROW(table->writeRecord(values), std::system_error);
  EXPECT_EQ(table->recordCount(), 1000);
  EXPECT_EQ(table->pendingLines(), 1000);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  table->close();
  EXPECT_EQ(Contents().size(), 1000u * 18);
}

TEST_F(TableFile, WritesToAFullDeviceAreReported) {
  // On Linux /dev/full can be opened but answers writes with an error for a full device. The link
  // puts it at the path the table builds for itself.
  std::filesystem::create_symlink("/dev/full", Path());
  auto table = NewTable();
  table->open("r+");
  Write(*table, "A", "B", 1);
  EXPECT_THROW(table->close(), std::system_error);
  EXPECT_TRUE(table->isOpen());
  EXPECT_EQ(table->pendingLines(), 1);
}

// The header record takes the version, the revision and each table's count
// and status itself, and reaches the file at once.
TEST(HeaderRecord, FillsCountsAndStatusesOfTheJob) {
  testkit::TempDir dir;
  EnumMapper mapper;
  TableMap tables;
  tables.emplace("MDTHDR", mapper.createTable("MDTHDR", "hdr"));
  auto& hdr = static_cast<MDHeaderTable&>(*tables.at("MDTHDR"));
  const test::FieldDef defs[] = {
      {"MDFHdrIDEAVersion", "AN", 5}, {"MDFHdrRevision", "AN", 5}, {"MDFHdrJobID", "A", 8},
      {"MDFHdrSegRecCount", "N", 6},  {"MDFHdrSegFileStat", "A", 1}, {"MDFHdrCptRecCount", "N", 6},
      {"MDFHdrCptFileStat", "A", 1},  {"MDFSegRecordStatus", "A", 1}, {"MDFHdrPbcRecCount", "A", 4},
  };
  std::string previous;
  for (const auto& def : defs) {
    // The first field goes in with an empty name and so to the front; the later ones name the
    // field before them, which keeps the order of the list.
    hdr.addField(createField(def.name, def.type, def.width, 0), previous);
    previous = def.name;
  }
  auto seg = MakeTable("MDTSEG", "seg", {{"F", "A", 2}});
  seg->setBasePath(dir.Join("JOB1"));
  seg->open("w+");
  // These records are not flushed, so the header must take the count from the table and not from
  // its file.
  for (int i = 0; i < 3; ++i) {
    const FieldValue value{"x", 0};
    seg->writeRecord(&value);
  }
  seg->setStatus("O");
  tables.emplace("MDTSEG", std::move(seg));
  // MDTPBC is held but not opened, and MDTCPT is missing from the map; both count as 0.
  auto pbc = MakeTable("MDTPBC", "pbc", {{"F", "A", 2}});
  tables.emplace("MDTPBC", std::move(pbc));

  hdr.version().major = 24;
  hdr.version().minor = 1;
  hdr.version().revisionMinor = 2;
  hdr.setTables(tables);
  hdr.setBasePath(dir.Join("JOB1"));
  hdr.open("w+");
  // Just entry 2, set below, reaches the record; the header puts its own values in place of the
  // other texts.
  std::vector<FieldValue> values(std::size(defs), FieldValue{"ignored", 0});
  values[2] = FieldValue{"JOB-77", 0};
  EXPECT_EQ(hdr.writeRecord(values.data()), 0);
  EXPECT_EQ(hdr.recordCount(), 1);
  // Read before the close. A numeric count is zero-filled, "000003", while the count of MDTPBC
  // stands in a text field as a plain "0" with blanks. MDTCPT has a blank status, and the record
  // status repeats the "O" of MDTSEG.
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.hdr")),
            Record({{"24-1", 5}, {"0.2", 5}, {"JOB-77", 8}, {"000003", 6}, {"O", 1}, {"000000", 6}, {" ", 1},
                    {"O", 1}, {"0", 4}}));
  hdr.close();
  tables.at("MDTSEG")->close();
}

TEST(HeaderRecord, RefusesATextForANumericStatusField) {
  EnumMapper mapper;
  auto hdr = mapper.createTable("MDTHDR", "hdr");
  // A status is a text, but this layout declares its field numeric. The mismatch is found while
  // the record is put together, so nothing is counted or written.
  hdr->addField(createField("MDFHdrSegFileStat", "N", 2, 0), "");
  testkit::TempDir dir;
  hdr->setBasePath(dir.Join("JOB1"));
  hdr->open("w+");
  const FieldValue value{"", 0};
  EXPECT_THROW(hdr->writeRecord(&value), std::runtime_error);
  EXPECT_EQ(hdr->recordCount(), 0);
  hdr->close();
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.hdr")), "");
}

TEST(TextRecord, FreeTextThenTheActiveFilesOfTheJob) {
  testkit::TempDir dir;
  EnumMapper mapper;
  TableMap tables;
  for (const char* name : {"MDTSEG", "MDTHDR", "MDTCPT", "MDTTXT", "MDTPBC"}) {
    std::string ext(name + 3);
    for (char& c : ext) c = static_cast<char>(c - 'A' + 'a');
    auto table = mapper.createTable(name, ext);
    table->addField(createField("F", "A", 2, 0), "");
    table->setBasePath(dir.Join("JOB1"));
    tables.emplace(name, std::move(table));
  }
  // One table for each case: MDTSEG is open and listed, MDTHDR is listed in spite of its "N",
  // MDTCPT is open but left out for its "N", and MDTPBC is not open at all.
  tables.at("MDTSEG")->open("w+");
  tables.at("MDTHDR")->open("w+");
  tables.at("MDTHDR")->setStatus("N");  // the header counts as active while open
  tables.at("MDTCPT")->open("w+");
  tables.at("MDTCPT")->setStatus("N");
  auto& text = static_cast<MDTextTable&>(*tables.at("MDTTXT"));
  text.setTables(tables);
  text.open("w+");
  // The bare line feed at the end comes out as CR LF, while the CR LF after the first line is not
  // doubled.
  const FieldValue value{"first line\r\nsecond line\n", 0};
  EXPECT_EQ(text.writeRecord(&value), 0);
  EXPECT_EQ(text.recordCount(), 1);
  text.close();
  // MDTHDR stands before MDTSEG although it was made and opened later, so the list does not follow
  // the order of creation.
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.txt")),
            "first line\r\nsecond line\r\n"
            "Filename          : JOB1.hdr\r\n"
            "Filename          : JOB1.seg\r\n"
            "\r\n");
  for (auto& [name, table] : tables) table->close();
}

// A null text and a null value array are refused alike, and the count stays at 0.
TEST(TextRecord, AMissingTextIsReportedAndNotCounted) {
  testkit::TempDir dir;
  MDTextTable text("MDTTXT", "txt");
  text.setBasePath(dir.Join("JOB1"));
  text.open("w+");
  const FieldValue value{nullptr, 0};
  EXPECT_THROW(text.writeRecord(&value), std::runtime_error);
  EXPECT_THROW(text.writeRecord(nullptr), std::runtime_error);
  EXPECT_EQ(text.recordCount(), 0);
  text.close();
}

TEST(RecordLayout, ListsEveryFieldWithItsPlace) {
  testkit::TempDir dir;
  // A field starts one place after the last: widths 5, 12, 8 and 456 give 1-5, 6-17, 18-25 and
  // 26-481. A long name is not cut but pushes the columns behind it to the right.
  auto table = MakeTable("MDTHDR", "hdr",
                         {{"MDFHdrIDEAVersion", "AN", 5}, {"MDFHdrAmount", "N", 12, 2}, {"MDFHdrDate", "DATE", 8},
                          {"AVeryLongFieldNameThatIsLongerThanFortyChars", "ZAN", 123456 % 1000}});
  table->writeRecordLayout(dir.path());
  EXPECT_EQ(testkit::ReadFile(dir.Join("MDTHDR.records")),
            "Table version: 00-0\r\n"
            "-------------------\r\n"
            "MDFHdrIDEAVersion                           1-5        5 AN   \r\n"
            "MDFHdrAmount                                6-17      12 N    \r\n"
            "MDFHdrDate                                 18-25       8 AN - DATE\r\n"
            "AVeryLongFieldNameThatIsLongerThanFortyChars   26-481    456 AN - ZeroFill\r\n");
  const std::string first = "MDFHdrIDEAVersion                           1-5        5 AN   ";
  EXPECT_EQ(first.size(), 62u);

  // A table without fields has nothing to list, so no file is made for it.
  auto empty = MakeTable("MDTSEG", "seg", {});
  empty->writeRecordLayout(dir.path());
  EXPECT_FALSE(testkit::FileExists(dir.Join("MDTSEG.records")));
}

}  // namespace
}  // namespace ferrolin
