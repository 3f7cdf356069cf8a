// The SuiteLink suite table: loading it into memory or leaving it on disk,
// its user count, the unique-key search and the vote of word keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addons/dpv/key_digest.h"
#include "addons/suitelink/suite_table.h"
#include "platform/memory_status.h"
#include "result/addons/suitelink_detail.h"
#include "suitelink_fixture.h"

namespace {

using suitelinktest::SuiteLinkFixture;

// Writes small suite tables, loads them as packed or text files, in memory or on disk, and checks
// what the unique-key search and the vote store in a query. A SuiteLinkTable built with a path
// loads state shared by the whole class, and one built without a path searches that state. The
// table lasts until the last such object goes, so a test has to keep its loader or a reader alive
// while it searches. The same address value goes into the written records and the searched keys,
// so only the key text tells them apart.
constexpr std::uint64_t kAddress = 581029013000012ULL * 1000;

testkit::SuiteLinkSuite TableSuite(const std::string& key, const std::string& designator, const std::string& number) {
  testkit::SuiteLinkSuite s;
  s.addressValue = kAddress;
  s.keyText = key;
  s.designator = designator;
  s.number = number;
  return s;
}

// Builds the key with the same helper family that writes the table, so a search can match. The
// array starts as zeros because the copy covers only the length of the record key, which must fit
// in it.
KeyDigestBytes DigestOf(const std::string& key) {
  KeyDigestBytes d{};
  const std::string k = testkit::SuiteLinkRecordKey(kAddress, key, false);
  std::memcpy(d.data(), k.data(), k.size());
  return d;
}

// Puts the first 8 digest bytes at offset 8 of the key area, where FindUnique looks for them. This
// lets the table be tested without normalising a firm name first.
void SetSearchKey(SuiteLinkDetail& query, const std::string& key) {
  const KeyDigestBytes d = DigestOf(key);
  std::memcpy(query.keyArea.data() + 8, d.data(), 8);
}

// Both fields have a fixed width and are padded with blanks, so a query without a suite gives four
// blanks, the bar and eight blanks.
std::string StoredSuite(const SuiteLinkDetail& q) {
  return std::string(q.designator.data(), 4) + "|" + std::string(q.unitNumber.data(), 8);
}

struct TableForm {
  bool packed;
  bool onDisk;
};

class SuiteLinkTableTest : public SuiteLinkFixture, public ::testing::WithParamInterface<TableForm> {
 protected:
  // Loads the written table the way the format's directory version asks.
  std::unique_ptr<SuiteLinkTable> Load(testkit::SuiteLinkData data) {
    // The packed flag, the directory's format version and the file name have to agree: 5 goes with
    // slk.bin and 4 with slk.asc. The data is taken by value, so the caller's copy stays
    // unchanged.
    data.packed = GetParam().packed;
    directoryData.formatVersion = GetParam().packed ? 5 : 4;
    const std::string folder = Install(data);
    return std::make_unique<SuiteLinkTable>(folder + (GetParam().packed ? "/slk.bin" : "/slk.asc"),
                                            GetParam().onDisk);
  }
};

TEST_P(SuiteLinkTableTest, AKeyCarriedByOneRecordGivesItsSuite) {
  testkit::SuiteLinkData data;
  // The number 0100 is expected back as 100. COBALT is written twice with different numbers, so
  // its key is not unique.
  data.suites = {TableSuite("FENWICK WORKS", "STE", "0100"), TableSuite("HARBOR INC", "FL", "12A"),
                 TableSuite("COBALT", "APT", "B"), TableSuite("COBALT", "APT", "C")};
  for (int i = 0; i < 300; ++i) data.suites.push_back(TableSuite("FILLER " + std::to_string(i), "RM", std::to_string(i)));
  // Not used again by name, but it has to stay in scope to keep the table loaded for the reader.
  const auto loader = Load(data);
  ASSERT_TRUE(SuiteLinkTable::Loaded());
  EXPECT_EQ(SuiteLinkTable::OnDisk(), GetParam().onDisk);
  SuiteLinkTable reader;
  SuiteLinkDetail query;
  SetSearchKey(query, "FENWICK WORKS");
  ASSERT_TRUE(reader.FindUnique(query));
  EXPECT_EQ(StoredSuite(query), "STE |100     ");
  EXPECT_EQ(query.matched, 1);
  SuiteLinkDetail second;
  SetSearchKey(second, "HARBOR INC");
  ASSERT_TRUE(reader.FindUnique(second));
  EXPECT_EQ(StoredSuite(second), "FL  |12A     ");
  SuiteLinkDetail last;
  SetSearchKey(last, "FILLER 299");
  ASSERT_TRUE(reader.FindUnique(last));
  EXPECT_EQ(StoredSuite(last), "RM  |299     ");
  // A key carried twice, and a key carried by none.
  SuiteLinkDetail twice, none;
  SetSearchKey(twice, "COBALT");
  SetSearchKey(none, "ABSENT");
  EXPECT_FALSE(reader.FindUnique(twice));
  EXPECT_FALSE(reader.FindUnique(none));
  EXPECT_EQ(twice.matched, 0);
  // One word whose records tie gives nothing either.
  EXPECT_FALSE(reader.Vote(twice, {DigestOf("COBALT")}));
  EXPECT_EQ(StoredSuite(twice), "    |        ");
}

TEST_P(SuiteLinkTableTest, TheVoteNeedsOneSuiteAheadOfTheRestByTheThreshold) {
  testkit::SuiteLinkData data;
  // Words of one firm and the suites their keys lead to.
  data.suites = {TableSuite("ALDER", "STE", "200"),  TableSuite("BIRCH", "STE", "200"), TableSuite("CEDAR", "STE", "200"),
                 TableSuite("DOGWOOD", "STE", "300"), TableSuite("ELM", "STE", "200"),   TableSuite("ELM", "STE", "300"),
                 TableSuite("FIR", "UNIT", "7"),      TableSuite("GUM", "UNIT", "7"),    TableSuite("HAZEL", "UNIT", "8")};
  const auto loader = Load(data);
  struct Case {
    std::vector<std::string> words;
    std::string suite;  // empty: no suite
  };
  // With one or two words, all of them must lead to the suite. With three or four, exactly one
  // fewer must: ALDER, BIRCH, ELM and NOTHING give suite 200 three votes and suite 300 one, so 200
  // wins, but with CEDAR for NOTHING it has all four and fails. ALDER, DOGWOOD and ELM tie at two
  // votes each.
  const std::vector<Case> cases = {
      {{"ALDER"}, "STE |200     "},
      {{"ALDER", "BIRCH"}, "STE |200     "},
      {{"ALDER", "DOGWOOD"}, ""},
      {{"ALDER", "NOTHING"}, ""},
      // Three words all leading to one suite: a count of n does not qualify.
      {{"ALDER", "BIRCH", "CEDAR"}, ""},
      {{"ALDER", "BIRCH", "NOTHING"}, "STE |200     "},
      {{"ALDER", "BIRCH", "DOGWOOD"}, "STE |200     "},
      // ELM counts for both suites.
      {{"ALDER", "DOGWOOD", "ELM"}, ""},
      {{"ALDER", "BIRCH", "CEDAR", "ELM"}, ""},
      {{"ALDER", "BIRCH", "ELM", "NOTHING"}, "STE |200     "},
      {{"FIR", "GUM", "HAZEL"}, "UNIT|7       "},
      {{"FIR", "HAZEL"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // A new query for each row keeps a suite found by one row from showing up in the next.
    SuiteLinkTable reader;
    SuiteLinkDetail query;
    std::vector<KeyDigestBytes> digests;
    for (const std::string& w : c.words) digests.push_back(DigestOf(w));
    EXPECT_EQ(reader.Vote(query, digests), !c.suite.empty()) << ::testing::PrintToString(c.words);
    if (!c.suite.empty()) {
      EXPECT_EQ(StoredSuite(query), c.suite) << ::testing::PrintToString(c.words);
    }
    EXPECT_EQ(query.matched, c.suite.empty() ? 0 : 1);
  }
}

TEST_P(SuiteLinkTableTest, DesignatorsAreDecodedOrEndAtAZeroByte) {
  testkit::SuiteLinkData data;
  testkit::SuiteLinkSuite unknown = TableSuite("UNKNOWN", "", "7");
  // As a signed byte 200 is -56, which stands for no designator. The packed form must give four
  // blanks and still decode the number 7.
  unknown.designatorCode = 200;  // a negative signed byte
  // The explicit lengths 3 and 5 keep the bytes after the zero, which the two formats then treat
  // differently: the text number stops at 12, while the packed one goes on and shows the zero as a
  // star.
  data.suites = {TableSuite("CODED", "UPPR", "12"), unknown,
                 TableSuite("ZEROED", std::string("A\0X", 3), std::string("12\0" "99", 5))};
  const auto loader = Load(data);
  struct Case {
    std::string key, text, packed;
  };
  const std::vector<Case> cases = {
      {"CODED", "UPPR|12      ", "UPPR|12      "},
      {"UNKNOWN", "    |7       ", "    |7       "},
      // Text fields end at a zero byte; the packed number has no code for it.
      {"ZEROED", "A   |12      ", "    |12*99   "},
  };
  SuiteLinkTable reader;
  for (const Case& c : cases) {
    SuiteLinkDetail query;
    SetSearchKey(query, c.key);
    ASSERT_TRUE(reader.FindUnique(query)) << c.key;
    EXPECT_EQ(StoredSuite(query), GetParam().packed ? c.packed : c.text) << c.key;
  }
}

TEST_P(SuiteLinkTableTest, APartialLastRecordIsIgnored) {
  testkit::SuiteLinkData data;
  data.suites = {TableSuite("ALDER", "STE", "5")};
  // One byte less than a whole record, which is 16 bytes packed and 22 as text. The tail must
  // neither stop the load nor disturb the search for ALDER.
  data.tableTail = std::string(GetParam().packed ? 15 : 21, '\xff');
  const auto loader = Load(data);
  ASSERT_TRUE(SuiteLinkTable::Loaded());
  SuiteLinkTable reader;
  SuiteLinkDetail query;
  SetSearchKey(query, "ALDER");
  EXPECT_TRUE(reader.FindUnique(query));
  EXPECT_EQ(StoredSuite(query), "STE |5       ");
}

TEST_P(SuiteLinkTableTest, TheLastObjectToGoEmptiesTheTable) {
  testkit::SuiteLinkData data;
  data.suites = {TableSuite("ALDER", "STE", "5")};
  auto loader = Load(data);
  auto reader = std::make_unique<SuiteLinkTable>();
  EXPECT_EQ(SuiteLinkTable::Users(), 2);
  // The object that loaded the table has no special role: the reader still counts as a user, so
  // the records stay.
  loader.reset();
  EXPECT_TRUE(SuiteLinkTable::Loaded());
  SuiteLinkDetail query;
  SetSearchKey(query, "ALDER");
  EXPECT_TRUE(reader->FindUnique(query));
  reader.reset();
  EXPECT_EQ(SuiteLinkTable::Users(), 0);
  EXPECT_FALSE(SuiteLinkTable::Loaded());
  EXPECT_TRUE(SuiteLinkRecords16.empty());
  EXPECT_TRUE(SuiteLinkRecords22.empty());
  // A new object without a path does not bring the table back, so the search for a key that was
  // found before now fails.
  SuiteLinkTable late;
  EXPECT_FALSE(late.FindUnique(query));
}

INSTANTIATE_TEST_SUITE_P(Formats, SuiteLinkTableTest,
                         ::testing::Values(TableForm{false, false}, TableForm{true, false}, TableForm{false, true},
                                           TableForm{true, true}),
                         [](const auto& info) {
                           // The four forms need different names, since test names must be unique
                           // within the suite.
                           return std::string(info.param.packed ? "Packed" : "Text") +
                                  (info.param.onDisk ? "OnDisk" : "InMemory");
                         });

class SuiteLinkTableLoadTest : public SuiteLinkFixture {};

TEST_F(SuiteLinkTableLoadTest, OnDiskEachReaderOpensItsOwnStream) {
  testkit::SuiteLinkData data;
  data.suites = {TableSuite("ALDER", "STE", "5")};
  data.packed = true;
  const std::string path = Install(data) + "/slk.bin";
  SuiteLinkTable loader(path, true);
  EXPECT_TRUE(SuiteLinkRecords16.empty());
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
  {
    SuiteLinkTable a, b;
    // One stream for the loader and one each for a and b. Readers with their own streams do not
    // move each other's file position.
    EXPECT_EQ(testkit::OpenDescriptorsOf(path), 3);
  }
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
}

TEST_F(SuiteLinkTableLoadTest, WithoutRoomInMemoryTheTableIsReadFromItsFile) {
  testkit::SuiteLinkData data;
  for (int i = 0; i < 100; ++i) data.suites.push_back(TableSuite("WORD" + std::to_string(i), "STE", std::to_string(i)));
  data.packed = true;
  const std::string path = Install(data) + "/slk.bin";
  // The 100 packed records of 16 bytes take exactly 1600 bytes, so a table just as large as the
  // available memory is already left on disk, although the constructor was told to load it.
  platform::SetAvailablePhysicalMemory(1600);
  auto loader = std::make_unique<SuiteLinkTable>(path, false);
  // The choice is made in the constructor, so the override can go at once; left in place, it would
  // affect later loads in this process.
  platform::ClearAvailablePhysicalMemory();
  EXPECT_TRUE(SuiteLinkTable::Loaded());
  EXPECT_TRUE(SuiteLinkTable::OnDisk());
  EXPECT_TRUE(SuiteLinkRecords16.empty());
  SuiteLinkTable reader;
  SuiteLinkDetail query;
  SetSearchKey(query, "WORD42");
  EXPECT_TRUE(reader.FindUnique(query));
  EXPECT_EQ(StoredSuite(query), "STE |42      ");
}

TEST_F(SuiteLinkTableLoadTest, TablesThatCannotBeReadAreRecorded) {
  struct Case {
    std::string name;
    std::string bytes;  // "-": no file
    std::int32_t code;
  };
  const std::string longName = "a-table-file-with-a-rather-long-name.bin";
  // Code 1 means the file could not be opened, and code 2 that it opened but holds no whole
  // record: 0 and 15 bytes are both less than 16.
  const std::vector<Case> cases = {{"missing.bin", "-", 1}, {"empty.bin", "", 2},
                                   {"short.bin", std::string(15, 'k'), 2}, {longName, "-", 1}};
  for (const Case& c : cases) {
    const std::string path = c.bytes == "-" ? dir_.Join(c.name) : dir_.WriteFile(c.name, c.bytes);
    // The error state is shared, so it is cleared to keep one row's error out of the next row's
    // checks.
    directoryErrorState = {};
    {
      // The inner block ends the loader before the next row, which therefore starts with no users
      // and no table.
      SuiteLinkTable loader(path, false);
      EXPECT_FALSE(SuiteLinkTable::Loaded()) << c.name;
    }
    EXPECT_EQ(directoryErrorState.errorKind, c.code) << c.name;
    // The recorded name keeps the last 26 characters. The 40-character name alone is longer than
    // that, so it loses its first 14.
    const std::string expectedName = path.size() > 26 ? path.substr(path.size() - 26) : path;
    EXPECT_EQ(directoryErrorState.fileName, expectedName);
    EXPECT_EQ(directoryErrorState.diagnostic, "Full File Pathname: " + path.substr(0, 279) + "\n");
  }
  // On disk a table is loaded when it opens, even without records.
  SuiteLinkTable onDisk(dir_.WriteFile("e.bin", ""), true);
  EXPECT_TRUE(SuiteLinkTable::Loaded());
}

}  // namespace
