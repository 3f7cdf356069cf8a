// The database layer's file utilities: the per-ZIP-Code index lists of the
// counts and indexes texts, whole text files, the bisection over a file of
// fixed records, and the LACSLink hint file made from its list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/data_files/hint_list.h"
#include "database/data_files/zip_index_lists.h"
#include "support/fixed_record_file.h"
#include "support/read_whole_file.h"
#include "testing/ncoalink_files.h"
#include "testing/tarnwick_record_files.h"
#include "testing/tempdir.h"

namespace {

using Groups = std::vector<std::vector<std::uint32_t>>;

// A ZIP Code without an entry gives an empty result, just as an entry without groups would, so
// tests also compare Lists().size() to tell the two apart.
Groups GroupsOf(const ZipIndexLists& lists, std::int32_t zip) {
  Groups groups;
  const auto found = lists.Lists().find(zip);
  if (found == lists.Lists().end()) return groups;
  for (const IndexGroup& group : found->second) {
    EXPECT_EQ(group.Count(), group.Indexes().size());
    groups.push_back(group.Indexes());
  }
  return groups;
}

class ZipIndexListsTest : public ::testing::Test {
 protected:
  // Writes the two texts and loads them over the map.
  std::unique_ptr<ZipIndexLists> Load(const std::string& counts, const std::string& indexes) {
    return std::make_unique<ZipIndexLists>(folder.WriteFile("str/zipstreetcounts.txt", counts),
                                           folder.WriteFile("str/streetdataindexes.txt", indexes), numbers);
  }
  std::unique_ptr<ZipIndexLists> Load(const testkit::ZipIndexData& data) {
    const auto [counts, indexes] = testkit::WriteZipIndexTexts(data);
    return Load(counts, indexes);
  }

  testkit::TempDir folder;
  // Handed to each load, which adds the numbers of the indexes it reads. A test can fill it
  // beforehand to see what a load overwrites and what it leaves.
  RecordIndexNumberMap numbers;
};

TEST_F(ZipIndexListsTest, TheExampleOfTwoGroups) {
  std::string counts = "2\n";
  // The counts text needs a line for each ZIP Code, so after ZIP 0's count of 2 the others get a
  // zero.
  for (int zip = 1; zip < ZipIndexLists::kZipCodes; ++zip) counts += "0\n";
  // A group is its size followed by pairs of number and index: "1 7 100" gives index 100 the
  // number 7, and "2 3 200 4 300" gives 200 the number 3 and 300 the number 4.
  const auto lists = Load(counts, "1 7 100 2 3 200 4 300\n");
  ASSERT_TRUE(lists->Loaded());
  EXPECT_EQ(GroupsOf(*lists, 0), (Groups{{100}, {200, 300}}));
  EXPECT_EQ(lists->Lists().size(), 1u);
  EXPECT_EQ(numbers, (RecordIndexNumberMap{{100, 7}, {200, 3}, {300, 4}}));
}

TEST_F(ZipIndexListsTest, EveryZipCodeWithGroupsHasItsList) {
  testkit::ZipIndexData data;
  // The empty group in the middle has to keep its place, or the third group would move up to
  // second.
  data.zips[501] = {{{1, 10}, {2, 11}}, {}, {{3, 12}}};
  // Both values are the largest their widths hold: 16 bits for the number, 32 for the index.
  data.zips[99999] = {{{65535, 4294967295u}}};
  data.zips[20500] = {{{9, 10}}};
  data.separator = "\r\n";
  // Index 10 starts at 77, then takes 1 from ZIP 501 and 9 from ZIP 20500. Index 55 is in no
  // group, so its 5 must survive.
  numbers[10] = 77;
  numbers[55] = 5;
  const auto lists = Load(data);
  ASSERT_TRUE(lists->Loaded());
  EXPECT_EQ(GroupsOf(*lists, 501), (Groups{{10, 11}, {}, {12}}));
  EXPECT_EQ(GroupsOf(*lists, 20500), (Groups{{10}}));
  EXPECT_EQ(GroupsOf(*lists, 99999), (Groups{{4294967295u}}));
  EXPECT_EQ(lists->Lists().size(), 3u);
  // The last pair of an index wins; entries of other indexes stay.
  EXPECT_EQ(numbers, (RecordIndexNumberMap{{10, 9}, {11, 2}, {12, 3}, {55, 5}, {4294967295u, 65535}}));
}

TEST_F(ZipIndexListsTest, DamagedTextsFailTheLoad) {
  testkit::ZipIndexData data;
  data.zips[7] = {{{1, 10}, {2, 11}}};
  data.zips[8] = {{{3, 12}}};
  const auto [counts, indexes] = testkit::WriteZipIndexTexts(data);
  // Cuts off the line of the last ZIP Code, leaving one count too few.
  const std::string lastCounts = counts.substr(0, counts.rfind("0\n"));
  // Each row damages one of the two texts and keeps the other whole. In the last row, ZIPs 0 to 6
  // take two characters each ("0\n"), so offset 14 is ZIP 7's count; it becomes 9 while the
  // indexes hold far fewer groups.
  const struct {
    std::string name, counts, indexes;
  } cases[] = {
      {"counts end early", lastCounts, indexes},
      {"indexes end early", counts, indexes.substr(0, indexes.size() - 4)},
      {"indexes lack a group", counts, "2 1 10 2 11\n"},
      {"empty counts", "", indexes},
      {"a word among the counts", "x" + counts.substr(1), indexes},
      {"digits run into letters", counts, "2 1 10 2 11abc 1 3 12\n"},
      {"a negative count", "-1\n" + counts.substr(2), indexes},
      {"a number beyond 16 bits", counts, "2 65536 10 2 11 1 3 12\n"},
      {"an index beyond 32 bits", counts, "2 1 4294967296 2 11 1 3 12\n"},
      {"a count beyond the indexes", counts.substr(0, 14) + "9" + counts.substr(15), indexes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded afresh for each row, because a failed load must leave the map as it was. With a group
    // lacking, the pairs for 10 and 11 are read well before the text runs out, yet neither may
    // show up here.
    numbers = {{1, 1}};
    const auto lists = Load(c.counts, c.indexes);
    EXPECT_FALSE(lists->Loaded());
    EXPECT_TRUE(lists->Lists().empty());
    EXPECT_EQ(numbers, (RecordIndexNumberMap{{1, 1}}));
  }
  // The undamaged pair loads, so the failures above come from the damage and not from the sample.
  const auto whole = Load(counts, indexes);
  EXPECT_TRUE(whole->Loaded());
}

TEST_F(ZipIndexListsTest, AMissingFileFailsTheLoad) {
  // The indexes file exists, so the missing counts file alone makes the load fail.
  const ZipIndexLists lists(folder.Join("none.txt"), folder.WriteFile("indexes.txt", "1"), numbers);
  EXPECT_FALSE(lists.Loaded());
}

class TextFileTest : public ::testing::Test {
 protected:
  testkit::TempDir folder;
};

TEST_F(TextFileTest, AWholeFileIsReadInTextMode) {
  // A CR goes only when an LF follows directly: "x\r\r\n" loses its second CR and keeps the first,
  // and a CR at the end of the file stays.
  const struct {
    std::string bytes, text;
  } cases[] = {{"one\r\ntwo\r\n", "one\ntwo\n"}, {"a\rb\n", "a\rb\n"}, {"end\r", "end\r"}, {"x\r\r\n", "x\r\n"},
               {"plain", "plain"}};
  for (const auto& c : cases) {
    const auto block = ReadWholeFile(folder.WriteFile("text.txt", c.bytes));
    ASSERT_NE(block, nullptr);
    // Building the string from the bare pointer relies on the block ending in a zero byte.
    EXPECT_EQ(std::string(block.get()), c.text);
  }
  // An empty file gives null just as a missing one does, so null does not tell a caller which it
  // was.
  EXPECT_EQ(ReadWholeFile(folder.WriteFile("empty.txt", "")), nullptr);
  EXPECT_EQ(ReadWholeFile(folder.Join("missing.txt")), nullptr);
  EXPECT_EQ(ReadWholeFile(folder.MakeDir("folder")), nullptr);
  // The loop left the file as text.txt; asking for TEXT.TXT shows that the name is found whatever
  // its case.
  ASSERT_NE(ReadWholeFile(folder.Join("TEXT.TXT")), nullptr);
}

class FixedRecordFileTest : public ::testing::Test {
 protected:
  // The fixture owns the stream and closes the former one on the next call, so a FixedRecordFile
  // must be attached again before its next lookup.
  std::FILE* Open(const std::string& bytes) {
    file_.reset(std::fopen(folder.WriteFile("slk.bin", bytes).c_str(), "rb"));
    return file_.get();
  }
  testkit::TempDir folder;

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

TEST_F(FixedRecordFileTest, OneRecordIsFoundByItsKeyOnly) {
  FixedRecordFile records;
  records.Attach(Open("KEY00001payload!"), 16);
  EXPECT_EQ(records.RecordCount(), 1u);
  char buffer[16] = {};
  // A value no lookup here can give, so a result of 0 proves that the index was written.
  std::uint32_t index = 99;
  ASSERT_TRUE(records.FindRecord("KEY00001", 8, buffer, index));
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(std::string(buffer, 16), "KEY00001payload!");
  EXPECT_FALSE(records.FindRecord("KEY00000", 8, buffer, index));
  EXPECT_FALSE(records.FindRecord("KEY00002", 8, buffer, index));
}

TEST_F(FixedRecordFileTest, ManyRecordsAndTheirComparisons) {
  std::vector<std::string> keys;
  std::string bytes;
  for (int i = 0; i < 11; ++i) {
    // The first key byte rises by 0x17 a record: 0x73 at record 5, 0x8A at record 6. From there on
    // the keys sort properly only if bytes compare as unsigned.
    keys.push_back(testkit::BigEndianField(static_cast<std::uint64_t>(i) * 0x1700000000000000ull, 8));
    bytes += keys.back() + testkit::FixedText(std::to_string(i), 8);
  }
  // Four bytes short of a record: 180 bytes over 16 still count as 11 records.
  bytes += "TAIL";
  FixedRecordFile records;
  records.Attach(Open(bytes), 16);
  EXPECT_EQ(records.RecordCount(), 11u);
  char buffer[16] = {};
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    std::uint32_t index = 99;
    ASSERT_TRUE(records.FindRecord(keys[i].data(), 8, buffer, index)) << i;
    EXPECT_EQ(index, i);
    EXPECT_EQ(records.CompareRecord(keys[i].data(), 8, buffer, i), 0);
  }
  EXPECT_EQ(records.CompareRecord(keys[5].data(), 8, buffer, 4), 1);
  EXPECT_EQ(records.CompareRecord(keys[5].data(), 8, buffer, 6), -1);
  // Record 11 is past the end and gives 0, the same answer as equality, so a 0 is a match only for
  // an index below RecordCount().
  EXPECT_EQ(records.CompareRecord(keys[5].data(), 8, buffer, 11), 0);
  std::uint32_t index = 0;
  EXPECT_FALSE(records.FindRecord("\x01", 1, buffer, index));
  // A key length of 17 exceeds the record, and the key itself has 8 bytes, so the refusal must
  // come before any comparison.
  EXPECT_FALSE(records.FindRecord(keys[0].data(), 17, buffer, index));
}

TEST_F(FixedRecordFileTest, NoFileNoLengthOrNoRecordsFindNothing) {
  char buffer[16] = {};
  std::uint32_t index = 0;
  FixedRecordFile records;
  records.Attach(nullptr, 16);
  EXPECT_FALSE(records.FindRecord("A", 1, buffer, index));
  EXPECT_EQ(records.CompareRecord("A", 1, buffer, 0), 0);
  records.Attach(Open(""), 16);
  EXPECT_EQ(records.RecordCount(), 0u);
  EXPECT_FALSE(records.FindRecord("A", 1, buffer, index));
  // With a record length of 0 there is no count to divide out, so the lookup has to fail first.
  records.Attach(Open("ABCDEFGHIJKLMNOP"), 0);
  EXPECT_FALSE(records.FindRecord("A", 1, buffer, index));
}

class HintListTest : public ::testing::Test {
 protected:
  // The list is written under an upper-case name and converted by its lower-case one, so each
  // conversion also depends on the name being found in any case.
  std::string Convert(const std::string& list) {
    const std::string source = folder.WriteFile("LLK_HINT.LST", list);
    const std::string destination = folder.Join("llk_hint.dat");
    EXPECT_TRUE(ConvertHintList(folder.Join("llk_hint.lst"), destination));
    return testkit::ReadFile(destination);
  }
  testkit::TempDir folder;
};

TEST_F(HintListTest, EachLineGivesANineByteRecord) {
  // A record is eight characters and a line end: "ABC" is padded with five blanks, "ABCDEFGHIJKL"
  // is cut after H, and an empty line becomes eight blanks.
  const struct {
    testkit::NcoaLineFile list;
    std::string hints;
  } cases[] = {
      {{{"ABC", "ABCDEFGHIJKL", ""}}, "ABC     \nABCDEFGH\n        \n"},
      {{{"ABC", "LAST"}, false, false}, "ABC     \nLAST    \n"},
      {{{"12345678", "CRLF"}, true}, "12345678\nCRLF    \n"},
      {{{}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(testkit::WriteNcoaLineFile(c.list)), c.hints);
}

TEST_F(HintListTest, ALongLineIsReadInPiecesOfTheLineBuffer) {
  // Each of the first two parts is 10 + 489 = 499 characters, one full read; "CC" is left for a
  // third. The single line therefore yields three records.
  const std::string line = "AAAAAAAAAA" + std::string(489, 'a') + "BBBBBBBBBB" + std::string(489, 'b') + "CC";
  EXPECT_EQ(Convert(line + "\nNEXT\n"), "AAAAAAAA\nBBBBBBBB\nCC      \nNEXT    \n");
  // A line of exactly the buffer's characters leaves its line end alone.
  EXPECT_EQ(Convert(std::string(499, 'x') + "\n"), "xxxxxxxx\n        \n");
}

TEST_F(HintListTest, FilesThatCannotBeOpenedOrWrittenFail) {
  EXPECT_FALSE(ConvertHintList(folder.Join("missing.lst"), folder.Join("llk_hint.dat")));
  // A missing list must be noticed before the destination is created, so no empty hint file is
  // left behind.
  EXPECT_FALSE(testkit::FileExists(folder.Join("llk_hint.dat")));
  // This list is good, so the two failures below can only come from the destination.
  const std::string source = folder.WriteFile("llk_hint.lst", "ABC\n");
  EXPECT_FALSE(ConvertHintList(source, folder.Join("none/llk_hint.dat")));
  // A device that takes no bytes: the write fails.
  EXPECT_FALSE(ConvertHintList(source, "/dev/full"));
}

}  // namespace
