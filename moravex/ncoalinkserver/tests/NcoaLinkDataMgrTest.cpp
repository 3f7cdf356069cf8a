/*
 * Runs the data manager singleton against small files written to a temporary directory, so that
 * the tables it builds can be compared with known bytes. A test usually writes or overwrites a
 * data file, asks the manager for a table by numeric id and ZIP context, and looks up keys in the
 * result. Some tests call a loader directly, others go through the factory (CreateTable) or the
 * cached requests (GetFlatTable, GetKeyedTable), which differ in how they report failure and in
 * what they register. RegisteredCount tells shared tables from those built anew per request. The
 * registry, settings and ANK flag belong to one shared manager, so the order of calls within a
 * test matters.
 */
#include "ncoalinkserver/NcoaLinkDataMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

#include "FreshDataManager.h"
#include "generalcode/ConfigJSON.h"
#include "ncoalinkserver/NcoaLinkFixedRecordTables.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "platform/errors.h"
#include "platform/libexception.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/lock_holder.h"
#include "testing/ncoalink_files.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
using platform::CString;

using LockHolderThread = testkit::LockHolderThread<CNcoaTryLock>;

// A table whose Close can be told to fail.
class ClosingTable : public CNcoaLinkKeyedTable {
 public:
  explicit ClosingTable(bool fails) : fails_(fails) {}
  CGenericError Close() override {
    // Counted before the outcome is chosen, so a failing Close is counted as well.
    ++closes;
    return fails_ ? CGenericError::CGenericErrorWithText(7, "broken") : CGenericError();
  }
  bool Add(std::int32_t, const CString&) override { return false; }
  bool Add(const CString&, const CString&) override { return false; }
  int closes = 0;

 private:
  bool fails_;
};

// The result code of the class library's result exception that f raises.
template <typename F>
platform::HRESULT InvalidArgumentRaised(F f) {
  // The exception is thrown as a pointer to a heap object, so its code must be read before Delete
  // frees it. No exception, or one of another class, gives 0, which cannot pass for E_INVALIDARG.
  platform::CLibException* raised = testkit::Raised<platform::CLibException*>(f);
  auto* result = dynamic_cast<platform::CLibResultException*>(raised);
  const platform::HRESULT code = result != nullptr ? result->Result() : 0;
  if (raised != nullptr) raised->Delete();
  return code;
}

// The text of the factory's failure that f raises.
template <typename F>
std::string FactoryFailure(F f) {
  // Just std::runtime_error and its subclasses are turned into text. Anything else leaves the
  // helper and fails the calling test.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "nothing raised";
}

// Gives each test a default set of data files and a configured manager. Members are constructed in
// declaration order and before the constructor body, so the directory exists when the files are
// written, and they are destroyed in reverse.
class NcoaLinkDataMgrTest : public ::testing::Test {
 protected:
  NcoaLinkDataMgrTest() {
    // The first two digits are the key and the rest is the context text: 90210 has the prefix 90
    // and so belongs to context C, 98121 to D. "05" has a key but no text. Many tests below rely
    // on these letters.
    data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"00A", "01B", "05", "90C", "98D"}}));
    data.WriteFile("ZIP.LST", testkit::WriteNcoaLineFile({{"00501", "00544", "601"}}));
    data.WriteFile("URBX.LST", testkit::WriteUrbanizationList({{"000012345", "  SAN JUAN GARDENS"}}));
    data.WriteFile("CZP.DAT", testkit::WriteZipToCityStateRecords({"00601ADJUNTAS PR"}));
    data.WriteFile("CRD.DAT", std::string("\x80\x01\x00", 3));  // one carrier route entry
    // The second argument is the default directory, used for tables without an entry of their own
    // in the section "Paths".
    mgr.SetDataSettings("Paths", CString(data.path()) + "\\");
  }

  testkit::FreshConfiguration fresh;  // so that the logger writes to the capture
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::LogCapture log{"FATAL"};
  ncoalinktest::FreshDataManager freshManager;
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
};

TEST_F(NcoaLinkDataMgrTest, TableNamesAndUnknownIdentifiers) {
  // 39 is the highest id tested that has a name. 40 and -1 share one text instead of raising.
  EXPECT_EQ(mgr.TableName(0), "FlatMoveTable");
  EXPECT_EQ(mgr.TableName(15), "CarrierIDTable");
  EXPECT_EQ(mgr.TableName(39), "ReturnCodeTable");
  EXPECT_EQ(mgr.TableName(40), "Table Id not added");
  EXPECT_EQ(mgr.TableName(-1), "Table Id not added");
}

TEST_F(NcoaLinkDataMgrTest, TableDirectoriesFollowTheActiveSection) {
  system.root().WriteFile("windows/brisvale.ini",
                          testkit::WriteIniFile({{"Paths",
                                                  {{"LCDTable", "  E:/lcd  "},
                                                   {"X", "E:\\x\\"},
                                                   {"FlatMoveDataTable", "F:\\flat"},
                                                   {"ElevenDigitAlternateTable", "E:\\x11\\"},
                                                   {"BusinessListTable", "G:\\b"},
                                                   {"ReturnCodeTable", "G:\\r"},
                                                   {"StreetNameTable", " "}}}}));
  mgr.SetDataSettings("Paths", "D:\\ncoa\\");
  // The blanks around the value are trimmed and a backslash is appended. The next check shows that
  // a value already ending in one does not get a second.
  EXPECT_EQ(mgr.TableDirectory(21), "E:/lcd\\");
  EXPECT_EQ(mgr.TableDirectory(35), "E:\\x11\\");
  EXPECT_EQ(mgr.TableDirectory(0), "F:\\flat\\");
  // These three ids give the default directory. For 11 and 39 that holds although the section has
  // BusinessListTable and ReturnCodeTable entries, so those entries have no effect here.
  EXPECT_EQ(mgr.TableDirectory(32), "D:\\ncoa\\");
  EXPECT_EQ(mgr.TableDirectory(11), "D:\\ncoa\\");
  EXPECT_EQ(mgr.TableDirectory(39), "D:\\ncoa\\");
  // Id 24 raises even though a default directory is set, so this lookup must not be used for every
  // table.
  EXPECT_EQ(InvalidArgumentRaised([&] { mgr.TableDirectory(24); }), platform::E_INVALIDARG);
  // Without a default, an id with its own entry still answers, while one that depended on the
  // default now raises.
  mgr.SetDataSettings("Paths", "");
  EXPECT_EQ(mgr.TableDirectory(21), "E:/lcd\\");
  EXPECT_EQ(InvalidArgumentRaised([&] { mgr.TableDirectory(32); }), platform::E_INVALIDARG);
}

TEST_F(NcoaLinkDataMgrTest, TableDirectoriesComeFromTheJsonConfiguration) {
  testkit::TempDir lcdFolder;
  lcdFolder.WriteFile("LCD", testkit::WriteLcdRecords({{12, 3}}));
  // LeftRightTable is placed in the section "Other" on purpose: it must not be picked up while
  // "Paths" is the active section.
  Configuration::LoadJsonConfiguration(R"({"Paths": {"LCDTable": ")" + lcdFolder.path() +
                                       R"(", "ElevenDigitAlternateTable": "E:\\x11\\", "ReturnCodeTable": "G:\\r"},
                                           "Other": {"LeftRightTable": "H:\\lr"}})");
  // The settings file is not read once the JSON configuration exists.
  system.root().WriteFile("windows/BRISVALE.INI", testkit::WriteIniFile({{"Paths", {{"LeftRightTable", "F:\\lr"}}}}));
  mgr.SetDataSettings("Paths", "D:\\ncoa\\");
  EXPECT_EQ(mgr.TableDirectory(21), CString(lcdFolder.path()) + "\\");
  EXPECT_EQ(mgr.TableDirectory(35), "E:\\x11\\");
  // Neither the entry under "Other" nor the one in the settings file counts, which leaves the
  // default.
  EXPECT_EQ(mgr.TableDirectory(22), "D:\\ncoa\\");
  EXPECT_EQ(mgr.TableDirectory(39), "D:\\ncoa\\");
  // A ZIP of -1 asks for the table without any context. Loading the file proves that the
  // configured directory is really used, since LCD exists just in that folder.
  auto lcd = mgr.GetKeyedTable(21, -1);
  ASSERT_TRUE(lcd);
  CString out;
  lcd->Find(12, out);
  EXPECT_EQ(out, "3");
}

TEST_F(NcoaLinkDataMgrTest, ListFilesBuildKeyMaps) {
  auto urbx = mgr.BuildUrbanizationTable();
  CString out;
  // The nine digits "000012345" become the number 12345, and the blanks before the name are
  // dropped.
  urbx->Find(12345, out);
  EXPECT_EQ(out, "SAN JUAN GARDENS");
  auto index = mgr.BuildZipCodeIndexTable();
  index->Find(0, out);
  EXPECT_EQ(out, "A");
  index->Find(1, out);
  EXPECT_EQ(out, "B");
  // The preset shows that Find overwrites its output for the line "05", whose text is empty.
  // Without it, a Find that left the output alone could not be told apart.
  out = "X";
  index->Find(5, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(index->GetSize(), 5u);
  auto czp = mgr.BuildZipToCityStateTable();
  czp->Find(601, out);
  // The value is the whole record, including the ZIP digits that also form the key.
  EXPECT_EQ(out, testkit::WriteZipToCityStateRecords({"00601ADJUNTAS PR"}));
}

TEST_F(NcoaLinkDataMgrTest, ALastLineWithoutLineFeedIsRead) {
  // The second flag adds a carriage return to each line and the third controls the line feed after
  // the last one, here left out.
  data.WriteFile("ZIP.LST", testkit::WriteNcoaLineFile({{"00501", "00544", "601"}, false, false}));
  auto list = mgr.BuildZipCodeListTable();
  EXPECT_EQ(list->GetSize(), 3u);
  CString out;
  // The keys of this list are positions counted from 0, so the third line is key 2. The text stays
  // as written, without padding to five digits.
  list->Find(2, out);
  EXPECT_EQ(out, "601");
  data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"00A", "98D"}, false, false}));
  mgr.BuildZipCodeIndexTable()->Find(98, out);
  EXPECT_EQ(out, "D");
}

TEST_F(NcoaLinkDataMgrTest, ListFileFailures) {
  // "1" is shorter than the two-digit key and raises, whereas "05" in the fixture's file is just
  // long enough and gives an empty text.
  data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"00A", "1"}}));
  EXPECT_THROW(mgr.BuildZipCodeIndexTable(), std::out_of_range);
  data.WriteFile("CZP.DAT", std::string(50, '1'));
  EXPECT_THROW(mgr.BuildZipToCityStateTable(), CGenericError);
  mgr.SetDataSettings("Paths", CString(data.Join("missing")) + "\\");
  // A direct loader call reports a missing file as a CGenericError that does not name the file.
  try {
    mgr.BuildZipToCityStateTable();
    FAIL() << "a missing file built a table";
  } catch (const CGenericError& e) {
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.message, "File is not open.");
  }
}

TEST_F(NcoaLinkDataMgrTest, FilesThatBreakTheirLayoutAreRefusedNamingTheFile) {
  const std::string urbanization = testkit::WriteUrbanizationList({{"000012345", "SAN JUAN GARDENS"}});
  struct Case {
    const char* file;
    std::string bytes;
    std::int32_t id;
    const char* refusal;
  };
  // 20 bytes are one 19-byte entry and one byte over; 13 are two 6-byte entries and one over.
  // Record numbers in the messages count from 1, so the bad ZIP in the second CZP record is
  // "Record 2". The URBX cases put an X in place of the ninth digit, and after the first 37 bytes
  // where the line end is expected.
  const Case cases[] = {
      {"NAM.DAT", std::string(20, '\0'), 24, "NAM.DAT holds 20 bytes, not a whole number of 19-byte entries."},
      {"SNO.DAT", std::string(13, '\0'), 33, "SNO.DAT holds 13 bytes, not a whole number of 6-byte entries."},
      {"CZP.DAT", testkit::WriteZipToCityStateRecords({"00601ADJUNTAS PR", "0060KADJUNTAS PR"}), 16,
       "CZP.DAT: Record 2 does not start with the five digits of a ZIP Code."},
      {"URBX.LST", "00001234X" + urbanization.substr(9), 34,
       "URBX.LST: Record 1 does not start with the nine digits of a ZIP+4."},
      {"URBX.LST", urbanization.substr(0, 37) + "X", 34, "URBX.LST: Record 1 does not end in a line end."},
  };
  for (const Case& c : cases) {
    data.WriteFile(c.file, c.bytes);
    std::string failure;
    // Depending on the table, the refusal arrives as either exception type, so both are reduced to
    // their text.
    try {
      mgr.CreateTable(static_cast<std::uint32_t>(c.id), -1);
      failure = "nothing raised";
    } catch (const std::runtime_error& e) {
      failure = e.what();
    } catch (const CGenericError& e) {
      failure = e.message;
    }
    // Searched for rather than compared whole, because the factory may put its own words around
    // the message.
    EXPECT_NE(failure.find(data.path() + "\\" + c.refusal), std::string::npos) << failure;
  }
  // A refused table must not stay in the registry, or a later request would be handed a broken
  // one.
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
  // Whole entries and records load.
  data.WriteFile("NAM.DAT", std::string(38, '\0'));
  // 38 bytes are exactly two 19-byte entries.
  EXPECT_TRUE(mgr.GetFlatTable(24, -1));
  data.WriteFile("URBX.LST", urbanization);
  EXPECT_TRUE(mgr.GetKeyedTable(34, -1));
}

TEST_F(NcoaLinkDataMgrTest, CityStateLinesAreKeyedByTheirFirstSixBytes) {
  struct Case {
    testkit::NcoaLineFile file;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  // Lines shorter than six bytes are their own key, and an empty line still makes an entry with an
  // empty key. A carriage return is not stripped: it stays in the value, and in the key when it
  // falls within the first six bytes, as in "ABC\r".
  const Case cases[] = {
      {{{"ABCDEFGHIJ", "ABC", ""}}, {{"ABCDEF", "ABCDEFGHIJ"}, {"ABC", "ABC"}, {"", ""}}},
      {{{"ABCDEFGHIJ", "ABC"}, true}, {{"ABCDEF", "ABCDEFGHIJ\r"}, {"ABC\r", "ABC\r"}}},
      {{{"ABCDEFGHIJ", "XYZ"}, false, false}, {{"ABCDEF", "ABCDEFGHIJ"}, {"XYZ", "XYZ"}}},
      {{{}}, {}},
  };
  for (const Case& c : cases) {
    data.WriteFile("CLN.TXT", testkit::WriteNcoaLineFile(c.file));
    auto table = mgr.LoadCityStateLastLineTable();
    // The size check catches extra entries that the lookups below would not notice.
    EXPECT_EQ(table->GetSize(), c.entries.size());
    for (const auto& [key, value] : c.entries) {
      CString out;
      EXPECT_TRUE(table->Find(CString(key), out));
      EXPECT_EQ(out, value) << key;
    }
  }
}

TEST_F(NcoaLinkDataMgrTest, GenderNamesGetTheirCodesAndTheFixedTitles) {
  // "  AB" is found as "AB", so leading blanks are trimmed. MS is given the code M here, although
  // the fixed titles list it as F.
  data.WriteFile("GENDER.TXT", testkit::WriteGenderFile({{"  AB", 'M'}, {"MS", 'M'}}));
  auto table = mgr.GetKeyedTable(19, -1);
  ASSERT_TRUE(table);
  CString out;
  table->Find(CString("AB"), out);
  EXPECT_EQ(out, "M");
  CStringArray all;
  table->FindAll(CString("MS"), all);
  // The entry from the file comes first and the fixed title is added after it, not in its place.
  EXPECT_EQ(all, (CStringArray{"M", "F"}));
  // An empty file is accepted and leaves just the three fixed titles.
  data.WriteFile("GENDER.TXT", "");
  auto titles = mgr.LoadGenderTable();
  EXPECT_EQ(titles->GetSize(), 3u);
  titles->Find(CString("MR"), out);
  EXPECT_EQ(out, "M");
  titles->Find(CString("MISS"), out);
  EXPECT_EQ(out, "F");
}

TEST_F(NcoaLinkDataMgrTest, HintRecordsAreNumberedFromOne) {
  data.WriteFile("HINT.DAT", testkit::WriteHintFile({"AB", "", "XYZ"}));
  auto table = mgr.LoadHintInfoTable();
  CString out;
  table->Find(1, out);
  EXPECT_EQ(out, "AB");
  out = "X";
  table->Find(2, out);
  EXPECT_EQ(out, "");
  table->Find(3, out);
  EXPECT_EQ(out, "XYZ");
  EXPECT_EQ(table->GetSize(), 3u);
  // Two whole records are followed by four bytes that do not make a third. The load fails instead
  // of returning the first two.
  data.WriteFile("HINT.DAT", testkit::WriteHintFile({"AB", "CD"}) + "XYZA");
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { mgr.LoadHintInfoTable(); }).message, "End of File.");
  std::filesystem::remove(data.Join("HINT.DAT"));
  // Built by the factory, the table's errors name its file.
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { mgr.CreateTable(20, -1); }).message,
            data.path() + "\\HINT.DAT: File is not open.");
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
}

TEST_F(NcoaLinkDataMgrTest, NamePairFilesSkipTheGapByte) {
  using Rows = std::vector<std::vector<std::string>>;
  // Two rows share the key BOB. Both are kept and come back in file order.
  data.WriteFile("NICK.DAT", testkit::WriteBlankPaddedRecords({15, 15}, Rows{{"BOB", "ROBERT"}, {"BOB", "BOBBY"}}));
  data.WriteFile("NORMALF.DAT", testkit::WriteBlankPaddedRecords({15, 1, 15}, Rows{{"KATE", "X", "KATHERINE"}}));
  // The key ends at the zero byte, so the record is found under "ANN" and the X and Y after it are
  // ignored.
  data.WriteFile("NORMALL.DAT", testkit::WriteBlankPaddedRecords(
                                    {20, 1, 20}, Rows{{std::string("ANN\0XY", 6), "Z", "ANNE"}}));
  const struct {
    std::int32_t id;
    const char* key;
    CStringArray values;
  } cases[] = {{25, "BOB", {"ROBERT", "BOBBY"}}, {28, "KATE", {"KATHERINE"}}, {29, "ANN", {"ANNE"}}};
  for (const auto& c : cases) {
    auto table = mgr.GetKeyedTable(c.id, -1);
    ASSERT_TRUE(table) << c.id;
    CStringArray all;
    table->FindAll(CString(c.key), all);
    EXPECT_EQ(all, c.values) << c.id;
    EXPECT_EQ(table->GetTableId(), c.id);
  }
  // This row is 45 bytes long while a nickname record takes 30. The first record reads whole and
  // the second ends after 15 bytes, hence the error.
  data.WriteFile("NICK.DAT", testkit::WriteBlankPaddedRecords({15, 15, 15}, Rows{{"BOB", "ROBERT", "X"}}));
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { mgr.LoadNicknameTable(); }).message, "End of File.");
  // An empty file gives an empty table, but a missing one is an error.
  data.WriteFile("NICK.DAT", "");
  EXPECT_EQ(mgr.LoadNicknameTable()->GetSize(), 0u);
  std::filesystem::remove(data.Join("NICK.DAT"));
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { mgr.LoadNicknameTable(); }).message, "File is not open.");
}

TEST_F(NcoaLinkDataMgrTest, WordSetsAnswerWhetherANameIsListed) {
  using Rows = std::vector<std::vector<std::string>>;
  // The line feed after each name is a one-byte field of its own, so the record length is 16 here
  // and 21 in the other file.
  data.WriteFile("NONOF.LST", testkit::WriteBlankPaddedRecords({15, 1}, Rows{{"SMITH", "\n"}, {"JONES", "\n"}}));
  data.WriteFile("NONOL.LST", testkit::WriteBlankPaddedRecords({20, 1}, Rows{{"GARCIA", "\n"}}));
  auto first = mgr.GetKeyedTable(26, -1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->Contains(CString("SMITH")));
  EXPECT_TRUE(first->Contains(CString("JONES")));
  CString out;
  // A listed name is stored with the value "TRUE", so Find works on these tables as well as
  // Contains.
  first->Find(CString("SMITH"), out);
  EXPECT_EQ(out, "TRUE");
  EXPECT_TRUE(mgr.GetKeyedTable(27, -1)->Contains(CString("GARCIA")));
}

TEST_F(NcoaLinkDataMgrTest, AWordRecordLongerThanTheBufferIsRefused) {
  const CString path = CString(data.Join("W.LST"));
  // 202 bytes divide evenly by 101 and by 202, so those refusals come from the record length and
  // not from a partial record.
  data.WriteFile("W.LST", std::string(202, 'A'));
  for (std::uint32_t length : {0u, 101u, 202u}) {
    EXPECT_EQ(testkit::Raised<CGenericError>([&] { CNcoaLinkDataMgr::LoadWordSetTable(path, length); }).type, 2)
        << length;
  }
  // 100 is the longest length accepted. The records follow each other without a separator, and the
  // second name comes back in full.
  data.WriteFile("W.LST", std::string(100, 'A') + std::string(100, 'B'));
  auto words = CNcoaLinkDataMgr::LoadWordSetTable(path, 100);
  EXPECT_EQ(words->GetSize(), 2u);
  EXPECT_TRUE(words->Contains(CString(std::string(100, 'B'))));
}

TEST_F(NcoaLinkDataMgrTest, FixedRecordTablesAnswerTheFirstMatch) {
  // Values are signed 16-bit numbers: 0xFFFF reads as -1 and 0x7FFF as 32767. Key 12 occurs twice
  // and the first one wins, so 3 is never returned.
  std::vector<std::uint8_t> lcd = testkit::WriteLcdRecords({{-5, 7}, {12, 0xFFFF}, {12, 3}, {300, 0x7FFF}});
  lcd.insert(lcd.end(), {0, 0});  // a partial last record is ignored
  data.WriteFile("LCD", lcd);
  data.WriteFile("X11", testkit::WriteAlternateElevenRecords({{"12345678901", "98765432109"}, {"22222222222", "1"}}));
  data.WriteFile("leftrite.txt", testkit::WriteLeftRightRecords({{"000000007", 'R'}, {"000012345", 'L'}}));
  // Rows with a text key use the text lookup, the others the numeric one. Ten digits do not match
  // an eleven-digit key, and a nine-digit key such as "000000007" is found as the number 7.
  const struct {
    std::int32_t id;
    std::int32_t key;
    const char* textKey;
    const char* expected;
  } cases[] = {
      {21, 12, nullptr, "-1"},      {21, -5, nullptr, "7"},          {21, 300, nullptr, "32767"},
      {21, 13, nullptr, ""},        {22, 12345, nullptr, "L"},        {22, 7, nullptr, "R"},
      {22, 8, nullptr, ""},         {35, 0, "12345678901", "98765432109"}, {35, 0, "1234567890", ""},
      {35, 0, "22222222222", "1"},
  };
  for (const auto& c : cases) {
    auto table = mgr.GetKeyedTable(c.id, -1);
    ASSERT_TRUE(table) << c.id;
    CString out = "SET";
    // Find returns true even when nothing matches. A miss shows as an emptied output, which is why
    // it starts as "SET".
    EXPECT_TRUE(c.textKey ? table->Find(CString(c.textKey), out) : table->Find(c.key, out));
    EXPECT_EQ(out, c.expected) << c.id << " " << c.key;
  }
  // A table like this one is registered on the first request and the same object is handed out
  // again.
  EXPECT_EQ(mgr.GetKeyedTable(21, -1), mgr.FindTable(21, -1));
}

TEST_F(NcoaLinkDataMgrTest, BusinessNamesComeInFileOrderFromTheDefaultDirectory) {
  const std::string name40(40, 'N');
  data.WriteFile("BUSINESS.LST", testkit::WriteKeyedNameRecords({{1, "ACME"}, {7, "FIRST"}, {7, "SECOND"}, {7, name40},
                                                                  {9, "LAST"}}));
  auto one = mgr.GetKeyedTable(11, -1);
  auto two = mgr.GetKeyedTable(11, -1);
  ASSERT_TRUE(one);
  EXPECT_NE(one, two);  // state-dependent: new per request
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
  // FindAll appends to the array. What is already in it stays in front, and a key without entries
  // leaves the array unchanged.
  CStringArray names{"BEFORE"};
  EXPECT_TRUE(one->FindAll(std::uint64_t{7}, names));
  EXPECT_EQ(names, (CStringArray{"BEFORE", "FIRST", "SECOND", CString(name40)}));
  CStringArray none{"BEFORE"};
  one->FindAll(std::uint64_t{8}, none);
  EXPECT_EQ(none, CStringArray{"BEFORE"});
  EXPECT_EQ(mgr.FreeTable(one).type, 0);
}

TEST_F(NcoaLinkDataMgrTest, MissingFixedRecordFilesFailTheFactory) {
  // The factory wraps the file error with the table's name and the result code in hexadecimal.
  const std::string text = FactoryFailure([&] { mgr.CreateTable(35, -1); });
  EXPECT_EQ(text, "Failed to load the ElevenDigitAlternateTable table: Unable to open the file " + data.path() +
                      "\\X11: error file does not exist (error 80004005).");
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
}

TEST_F(NcoaLinkDataMgrTest, DailyDeleteUsesTheHighestFileOfTheUnbrokenSeries) {
  // A matching key answers "FAILED" when its stored number is at least this one: 1234 and 1300
  // fail below, 1233 and 1 do not.
  mgr.dataFileVersionInfo.productNumber = 1234;
  const std::vector<std::uint8_t> key{1, 2, 3, 4, 5, 6, 7, 0x80};
  // Differs from the first key in the last byte alone and carries a high number, so a comparison
  // that skipped that byte would answer "FAILED" wrongly.
  const std::vector<std::uint8_t> other{1, 2, 3, 4, 5, 6, 7, 0x81};
  auto write = [&](const std::string& name, int number) {
    data.WriteFile(name, testkit::WriteDailyDeleteRecords({{key, number}, {other, 5000}}));
  };
  auto answer = [&]() {
    auto table = mgr.GetKeyedTable(38, -1);
    if (!table) return std::string("no table");
    // The lookup takes the raw eight bytes, not text. Presetting the output to "SET" separates an
    // empty answer from an untouched one.
    CEightByteKey raw{};
    std::copy(key.begin(), key.end(), raw.begin());
    CString out = "SET";
    table->Find(raw, out);
    return out.str();
  };
  // Without any numbered file the plain name is used, and 1233 is below the product number.
  write("DailyDel.Dat", 1233);
  EXPECT_EQ(answer(), "");
  write("DailyDel1.Dat", 1234);
  EXPECT_EQ(answer(), "");  // DailyDel1.Dat is not looked at without DailyDel0.Dat
  write("DailyDel0.Dat", 1234);
  EXPECT_EQ(answer(), "FAILED");
  // File 0 still holds 1234, but file 1 is now the highest of the run and decides alone. File 3
  // would fail the key, yet is not reached because file 2 is missing.
  write("DailyDel1.Dat", 1);
  write("DailyDel3.Dat", 9999);
  EXPECT_EQ(answer(), "");  // the run stops at 2
  // Closes the gap and also overwrites file 3. Just file 10 holds a failing number, so the answer
  // shows that 10 comes after 9 and is not sorted as text.
  for (int n = 2; n <= 10; ++n) write("DailyDel" + std::to_string(n) + ".Dat", n == 10 ? 1300 : 1);
  EXPECT_EQ(answer(), "FAILED");
  // The table is built again for each request, which is why the rewritten files took effect at
  // once.
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
}

TEST_F(NcoaLinkDataMgrTest, AMissingOrBrokenDailyDeleteFileGivesNoTable) {
  const std::string text = FactoryFailure([&] { mgr.CreateTable(38, -1); });
  // The factory raises with no detail and a zero code, because the loader reports failure by an
  // empty result, as the last check of this test shows.
  EXPECT_EQ(text, "Failed to load the DailyDeleteTable table:  (error 00000000).");
  data.WriteFile("DailyDel0.Dat", "");  // exists, but an empty file does not map
  EXPECT_FALSE(mgr.LoadDailyDeleteTable());
}

TEST_F(NcoaLinkDataMgrTest, ANumberedDailyDeleteFileThatDoesNotOpenIsNamedInTheLog) {
  const std::vector<std::uint8_t> key{1, 2, 3, 4, 5, 6, 7, 8};
  data.WriteFile("DailyDel0.Dat", testkit::WriteDailyDeleteRecords({{key, 1}}));
  data.WriteFile("DailyDel1.Dat", "");  // the highest of the series, exists, does not map
  // Opens the same file separately to obtain the reason, so the expected text need not be spelled
  // out here.
  CNcoaLinkDailyDeleteTable probe;
  const CGenericError why = probe.Open(CString(data.path()) + "\\DailyDel1.Dat");
  ASSERT_TRUE(why.IsError());
  EXPECT_FALSE(mgr.LoadDailyDeleteTable());
  const std::vector<std::string> lines = log.LinesWith("daily delete");
  // Exactly one line: the usable DailyDel0.Dat is not taken as a substitute for the highest file,
  // and the failure is logged once.
  ASSERT_EQ(lines.size(), 1u) << log.Text();
  EXPECT_NE(lines[0].find("  FATAL: "), std::string::npos) << lines[0];
  const std::string expected = "Unable to open the daily delete file \"" + data.path() + "\\DailyDel1.Dat\": " +
                               why.message;
  EXPECT_TRUE(lines[0].ends_with(expected)) << lines[0] << "\n" << expected;
}

TEST_F(NcoaLinkDataMgrTest, MoveTablesFallBackFromAnkToClk) {
  // With the flag set, ANK. files are tried first. ANK.C.HS2 does not exist, so table 2 comes from
  // CLK. and the flag is cleared for the requests that follow.
  mgr.ankSupport = true;
  data.WriteFile("CLK.C.HS2", std::string("\x01\x02", 2));
  data.WriteFile("CLK.C.HS5", std::string("\x05", 1));
  data.WriteFile("ANK.C.HS0", std::string("\x00", 1));
  // Has table 2 loaded into memory, which makes it shareable and registered. Table 5 is left
  // without it and becomes a file table, new per request.
  mgr.dataTableInMemory[2] = true;
  auto two = mgr.GetFlatTable(2, 90210);
  ASSERT_TRUE(two);
  EXPECT_FALSE(mgr.ankSupport);
  EXPECT_EQ(two->GetSize(), 2u);
  EXPECT_TRUE(two->IsPathSpecific());
  EXPECT_EQ(two->GetName(), "C");
  EXPECT_EQ(two->GetTableId(), 2);
  EXPECT_EQ(mgr.GetFlatTable(2, 90210), two);     // registered for context C
  EXPECT_FALSE(mgr.FindTable(2, 98121));           // not for context D
  auto five = mgr.GetFlatTable(5, 90210);          // straight to CLK., a file table
  ASSERT_TRUE(five);
  EXPECT_TRUE(five->IsStateDependent());
  EXPECT_NE(mgr.GetFlatTable(5, 90210), five);
  EXPECT_FALSE(mgr.GetFlatTable(8, 90210));        // CLK.C.HS0 missing: empty, ANK. again next time
  EXPECT_TRUE(mgr.ankSupport);
  EXPECT_TRUE(mgr.GetFlatTable(8, 90210));         // ANK.C.HS0 exists
  EXPECT_TRUE(mgr.ankSupport);
  // Without a ZIP there is no context letter to form a file name from, so nothing is tried and the
  // flag keeps its value.
  EXPECT_FALSE(mgr.GetFlatTable(3, -1));           // no context: ignored
  EXPECT_TRUE(mgr.ankSupport);
}

TEST_F(NcoaLinkDataMgrTest, TheFlatMoveTableServesEveryContext) {
  // Starts with CLK. files. The two segments, of two bytes and one, are joined into one table of
  // size 3.
  mgr.ankSupport = false;
  testkit::WriteSegmentSeries(data, "CLK.FLT.%d", {{0x80, 0x01}, {0x02}});
  auto flat = mgr.GetFlatTable(0, -1);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->GetSize(), 3u);
  EXPECT_FALSE(flat->IsPathSpecific());
  EXPECT_EQ(mgr.RegisteredCount(), 0u);  // the factory hands the loader's table on as it is
  // Unlike the factory path above, this call registers the table. It is not tied to a context, so
  // requests with and without a ZIP both get it.
  auto loaded = mgr.LoadMoveTable(0, "", "", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(mgr.GetFlatTable(0, 90210), loaded);
  EXPECT_EQ(mgr.GetFlatTable(0, -1), loaded);
  EXPECT_FALSE(mgr.ankSupport);
  CGenericError openError;
  // A failed load reports its reason through the second argument and sets the flag back to ANK.
  EXPECT_FALSE(mgr.LoadFlatMoveTable(CString(data.Join("none")) + "\\", openError));
  EXPECT_TRUE(openError.IsError());
  EXPECT_TRUE(mgr.ankSupport);
}

TEST_F(NcoaLinkDataMgrTest, UnstripingHoldsEveryOrderingInOrder) {
  auto table = mgr.GetKeyedTable(TableId::kUnstriping, -1);
  ASSERT_TRUE(table);
  // 5040 is 7!, the number of orderings of seven digits. The keys follow ascending order, from
  // "1234567" at 0 to "7654321" at 5039.
  EXPECT_EQ(table->GetSize(), 5040u);
  CString out;
  table->Find(0, out);
  EXPECT_EQ(out, "1234567");
  table->Find(1, out);
  EXPECT_EQ(out, "1234576");
  table->Find(5039, out);
  EXPECT_EQ(out, "7654321");
  std::set<std::string> seen;
  for (int key = 0; key < 5040; ++key) {
    table->Find(key, out);
    // Seven different characters in each value, together with 5040 distinct values, rule out
    // repeated and missing orderings.
    EXPECT_EQ(std::set<char>(out.str().begin(), out.str().end()).size(), 7u);
    seen.insert(out.str());
  }
  EXPECT_EQ(seen.size(), 5040u);
}

TEST_F(NcoaLinkDataMgrTest, SharedTablesAreFoundAgain) {
  auto first = mgr.GetFlatTable(15, -1);
  ASSERT_TRUE(first);
  EXPECT_EQ(mgr.GetFlatTable(15, -1), first);
  EXPECT_EQ(mgr.FindTable(15, -1), first);
  // The id belongs to a flat table, so asking for it as a keyed one gives nothing and adds nothing
  // to the registry.
  EXPECT_FALSE(mgr.GetKeyedTable(15, -1));
  EXPECT_EQ(mgr.RegisteredCount(), 1u);
  EXPECT_EQ(mgr.GetFlatTable(15, 98121)->GetName(), "");  // registered without a path: found again
  EXPECT_EQ(mgr.CloseTables().type, 0);
  EXPECT_FALSE(mgr.IsLoaded());
  auto rebuilt = mgr.GetFlatTable(15, -1);
  // The test still holds the closed table, so its address cannot be reused and a different pointer
  // proves a new build.
  EXPECT_NE(rebuilt, first);
}

TEST_F(NcoaLinkDataMgrTest, ZipContextComesFromTheIndex) {
  // Without a ZIP the index is not even loaded, as the empty registry shows.
  EXPECT_EQ(mgr.ZipContextText(-1), "");
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
  EXPECT_EQ(mgr.ZipContextText(90210), "C");
  // 999 stands for 00999, whose prefix is 0, giving A. 42000 has the prefix 42, which the index
  // lacks, and gives an empty text.
  EXPECT_EQ(mgr.ZipContextText(999), "A");
  EXPECT_EQ(mgr.ZipContextText(42000), "");
  // The factory names the new table after the context of the ZIP it was asked for.
  auto created = mgr.CreateTable(34, 98121);
  EXPECT_EQ(created->GetName(), "D");
}

TEST_F(NcoaLinkDataMgrTest, PathSpecificTablesMatchByContextText) {
  auto table = std::make_shared<ClosingTable>(false);
  table->SetTableId(3);
  // A path-specific table is matched by comparing its name with the context text of the requested
  // ZIP: C for 90210, D for 98121, and nothing for -1.
  table->SetName("C");
  table->SetPathSpecific(true);
  mgr.AddTable(table);
  EXPECT_EQ(mgr.FindTable(3, 90210), table);
  EXPECT_FALSE(mgr.FindTable(3, 98121));
  EXPECT_FALSE(mgr.FindTable(3, -1));
}

TEST_F(NcoaLinkDataMgrTest, Reverse9TablesAreNewPerRequestAndNeverRegistered) {
  data.WriteFile("rv9.esd", testkit::WriteReverse9Bytes({{1, 2, 3, 4}}));
  auto one = mgr.GetReverse9Table();
  auto two = mgr.GetReverse9Table();
  ASSERT_TRUE(one);
  EXPECT_NE(one, two);
  EXPECT_EQ(one->GetTableId(), 31);
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
  EXPECT_EQ(mgr.FreeTable(one).type, 0);
}

TEST_F(NcoaLinkDataMgrTest, FactoryEdgeRows) {
  // Id 40 gives an empty result, while 41 below raises, so callers must handle both.
  EXPECT_FALSE(mgr.CreateTable(40, -1));
  EXPECT_FALSE(mgr.CreateTable(10, -1));  // rules.lst is optional
  auto codes = mgr.CreateTable(39, -1);
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->GetTableId(), 39);
  // CreateTable itself registers a shared table; no separate AddTable is needed.
  EXPECT_EQ(mgr.FindTable(39, -1), codes);
  try {
    mgr.CreateTable(41, -1);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Failed to load the Table Id not added table:  (error 00000000).");
  }
  try {
    mgr.CreateTable(18, -1);
    FAIL();
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    // Just the start and the end are compared, since the middle carries the reason for the
    // failure.
    EXPECT_EQ(text.rfind("Failed to load the DescriptorTable table: ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), ").");
  }
  EXPECT_EQ(mgr.RegisteredCount(), 1u);
}

TEST_F(NcoaLinkDataMgrTest, ABusyManagerFailsAtOnceAndLeavesTheRegistry) {
  auto table = std::make_shared<ClosingTable>(false);
  // State-dependent tables are closed by FreeTable, which the count of closes below relies on.
  table->SetStateDependent(true);
  {
    // The lock is held by another thread for the length of this block. This thread could not block
    // itself, because the owner may enter again.
    LockHolderThread other(mgr.Lock());
    ASSERT_TRUE(other.Taken());
    EXPECT_THROW(mgr.GetFlatTable(15, -1), long);
    EXPECT_THROW(mgr.FindTable(15, -1), long);
    EXPECT_THROW(mgr.AddTable(table), long);
    const CGenericError freed = mgr.FreeTable(table);
    EXPECT_EQ(freed.type, 11);
    EXPECT_EQ(freed.result, platform::E_FAIL);
    // The table was closed although the lock was refused, so the error reports the busy manager
    // and not an unclosed table.
    EXPECT_EQ(table->closes, 1);
    EXPECT_EQ(mgr.CloseTables().type, 11);
    EXPECT_THROW(mgr.CreateTable(15, -1), long);  // built, then refused at registration
  }
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
  EXPECT_TRUE(mgr.GetFlatTable(15, -1));
  EXPECT_EQ(mgr.RegisteredCount(), 1u);
}

TEST_F(NcoaLinkDataMgrTest, TheOwnerReentersTheLock) {
  CNcoaLockHolder held(mgr.Lock());
  ASSERT_TRUE(held.Held());
  // Succeeds only if the nested calls can take the lock that this thread already holds, including
  // the index load that finds the context of the ZIP.
  EXPECT_TRUE(mgr.GetFlatTable(15, 90210));
  EXPECT_EQ(mgr.RegisteredCount(), 2u);  // the index and the carrier table
}

TEST_F(NcoaLinkDataMgrTest, FailedBuildsLeaveTheLockFree) {
  // A line too short for its key makes the index fail while the request for table 15 is under way.
  data.WriteFile("CONTENTS.LST", "1\n");
  EXPECT_THROW(mgr.GetFlatTable(15, 90210), std::out_of_range);
  EXPECT_THROW(mgr.GetFlatTable(18, -1), std::runtime_error);
  // Tried from a second thread, because this one could take the lock again even if a failed build
  // had left it held.
  LockHolderThread other(mgr.Lock());
  EXPECT_TRUE(other.Taken());
}

TEST_F(NcoaLinkDataMgrTest, FreeAndCloseTables) {
  auto shared = std::make_shared<ClosingTable>(true);
  auto other = std::make_shared<ClosingTable>(true);
  mgr.AddTable(shared);
  mgr.AddTable(other);
  EXPECT_EQ(mgr.FreeTable(nullptr).type, 0);
  // The table is not state-dependent, so it belongs to the registry: freeing it succeeds without
  // closing or removing it.
  EXPECT_EQ(mgr.FreeTable(shared).type, 0);
  EXPECT_EQ(shared->closes, 0);
  EXPECT_EQ(mgr.RegisteredCount(), 2u);
  // Both tables fail to close. The first failure does not stop the second close, and the registry
  // is emptied all the same. The tables' own error type 7 is kept, but their text "broken" is
  // replaced by a general one.
  const CGenericError closed = mgr.CloseTables();
  EXPECT_EQ(closed.type, 7);
  EXPECT_EQ(closed.result, platform::E_FAIL);
  EXPECT_EQ(closed.message, "There was an error closing one of the tables.");
  EXPECT_EQ(shared->closes + other->closes, 2);
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
}

TEST(NcoaLinkDataMgrExitTest, OpenRegisteredTablesCloseAtExit) {
  ncoalinktest::FreshDataManager freshManager;
  testkit::TempDir dir;
  dir.WriteFile("CRD.DAT", std::string("\x80\x01\x00", 3));
  CNcoaLinkDataMgr::Instance().SetDataSettings("Paths", CString(dir.path()) + "\\");
  // The statement runs in a child process. std::exit destroys static objects while table 15 is
  // still registered, and exit code 0 shows that this ends without a crash.
  EXPECT_EXIT(
      {
        CNcoaLinkDataMgr::Instance().GetFlatTable(15, -1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
