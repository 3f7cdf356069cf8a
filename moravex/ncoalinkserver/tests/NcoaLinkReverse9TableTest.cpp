/*
 * Tests lookups in a file of fixed-length records sorted by key, where one key may fill a run of
 * neighbouring records. Open checks that the file exists and holds whole records; Lookup then
 * searches it and returns the complete run in file order, or nothing for an absent key. Bad key
 * order is reported by Lookup, not by Open, and a lookup on a closed table raises. The fixture
 * writes records to a temporary file and reduces each answer to its first values, which the tests
 * number to tell records apart.
 */
#include "ncoalinkserver/NcoaLinkReverse9Table.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "testing/ncoalink_files.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
namespace ErrorType = ErrorHandling::ErrorType;

// The three values are consecutive, so the first alone identifies the record.
testkit::Reverse9Record Rv9Record(std::uint32_t key, std::uint64_t first) {
  return {key, first, first + 1, first + 2};
}

std::vector<std::uint64_t> FirstValues(const std::deque<CNcoaLinkReverse9Entry>& entries) {
  std::vector<std::uint64_t> values;
  for (const auto& entry : entries) values.push_back(entry.first);
  return values;
}

class NcoaLinkReverse9TableTest : public ::testing::Test {
 protected:
  // ASSERT leaves only this helper, not the test that called it, so a test carries on after a
  // failed open.
  void Open(const std::vector<testkit::Reverse9Record>& records) {
    const std::string path = dir.WriteFile("rv9.esd", testkit::WriteReverse9Bytes(records));
    ASSERT_FALSE(table.Open(path).IsError());
  }
  std::vector<std::uint64_t> Lookup(std::uint32_t key) {
    std::deque<CNcoaLinkReverse9Entry> entries;
    EXPECT_FALSE(table.Lookup(key, entries).IsError());
    return FirstValues(entries);
  }

  testkit::TempDir dir;
  CNcoaLinkReverse9Table table;
};

TEST_F(NcoaLinkReverse9TableTest, EveryRecordOfAKeyInFileOrderIncludingTheLast) {
  Open({Rv9Record(10, 1), Rv9Record(20, 2), Rv9Record(20, 3), Rv9Record(20, 4), Rv9Record(30, 5),
        Rv9Record(0xFFFFFFF0u, 6), Rv9Record(0xFFFFFFF0u, 7)});
  struct Case {
    std::uint32_t key;
    std::vector<std::uint64_t> firsts;
  };
  // Besides present keys, this asks for one in a gap (15), one below the lowest (5) and one above
  // the highest. Keys from 0x80000000 up must compare as unsigned, or 0xFFFFFFF0 would sort before
  // 10.
  const Case cases[] = {
      {20, {2, 3, 4}}, {10, {1}}, {30, {5}}, {0xFFFFFFF0u, {6, 7}}, {15, {}}, {5, {}}, {0xFFFFFFFFu, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(c.key), c.firsts) << c.key;
}

TEST_F(NcoaLinkReverse9TableTest, RunsLandedOnAnywhereAreReturnedWhole) {
  // Three records of one key in every position of files of growing length.
  for (std::uint32_t before = 0; before < 6; ++before) {
    std::vector<testkit::Reverse9Record> records;
    for (std::uint32_t i = 0; i < before; ++i) records.push_back(Rv9Record(i, 100 + i));
    for (std::uint64_t i = 0; i < 3; ++i) records.push_back(Rv9Record(50, i));
    records.push_back(Rv9Record(60, 9));
    Open(records);
    EXPECT_EQ(Lookup(50), (std::vector<std::uint64_t>{0, 1, 2})) << before;
  }
}

TEST_F(NcoaLinkReverse9TableTest, RunsAcrossManyRecordsAreFoundWhole) {
  // Five records a key for keys 0 to 39, then one key on 70 records, then
  // keys 100 to 139 again: runs start and end at every offset.
  std::vector<testkit::Reverse9Record> records;
  std::uint64_t ordinal = 0;
  for (std::uint32_t i = 0; i < 200; ++i) records.push_back(Rv9Record(i / 5, ordinal++));
  for (std::uint32_t i = 0; i < 70; ++i) records.push_back(Rv9Record(50, ordinal++));
  for (std::uint32_t i = 0; i < 200; ++i) records.push_back(Rv9Record(100 + i / 5, ordinal++));
  Open(records);
  // The range also takes in keys that no record has, 40 to 49, 51 to 99, 140 and 141, for which
  // the expected list stays empty. The expectation comes from a plain scan of the records,
  // independent of the search under test.
  for (std::uint32_t key = 0; key <= 141; ++key) {
    std::vector<std::uint64_t> expected;
    for (const auto& record : records) {
      if (record.key == key) expected.push_back(record.first);
    }
    EXPECT_EQ(Lookup(key), expected) << key;
  }
}

TEST_F(NcoaLinkReverse9TableTest, OneRecordAndEmptyFiles) {
  Open({Rv9Record(7, 70)});
  EXPECT_EQ(Lookup(7), std::vector<std::uint64_t>{70});
  EXPECT_TRUE(Lookup(8).empty());
  // A file of no record answers no lookup: it is refused, naming the file.
  const std::string empty = dir.WriteFile("rv9.esd", "");
  const CGenericError refused = table.Open(empty);
  EXPECT_EQ(refused.type, ErrorType::UnknownValue);
  EXPECT_EQ(refused.message, empty + " holds no record.");
}

TEST_F(NcoaLinkReverse9TableTest, OnlyWholeRecordsInKeyOrderAreSearched) {
  std::vector<testkit::Reverse9Record> records;
  // Keys run from 10 to 208 in steps of 2, so record k has the key 10 + 2k. At 26 bytes each, the
  // 100 records make 2600 bytes, and one byte less gives the 2599 in the message.
  for (std::uint32_t k = 0; k < 100; ++k) records.push_back(Rv9Record(10 + 2 * k, k));
  std::vector<std::uint8_t> bytes = testkit::WriteReverse9Bytes(records);
  const std::string path = dir.Join("rv9.esd");
  // A trailing partial record: the file was cut, or written over its end.
  std::vector<std::uint8_t> partial = bytes;
  partial.resize(bytes.size() - 1);
  dir.WriteFile("rv9.esd", partial);
  EXPECT_EQ(table.Open(path).message, path + " holds 2599 bytes, not a whole number of 26-byte records.");
  // A key below the one before it: the search cannot be trusted anywhere,
  // so every lookup is refused, naming the record.
  for (const std::size_t record : {std::size_t{40}, std::size_t{64}, std::size_t{99}}) {
    std::vector<std::uint8_t> damaged = bytes;
    // Keys are stored with the high byte first, so offset 3 is the low byte, and clearing it makes
    // the whole key 0.
    damaged[record * testkit::kReverse9RecordLength + 3] = 0;  // the key's low byte: every key is below 256
    dir.WriteFile("rv9.esd", damaged);
    // Open accepts the damaged file; the disorder comes back as the error of each lookup, even for
    // keys far from the damage. The message counts records from 1, so index 40 is reported as
    // record 41.
    ASSERT_FALSE(table.Open(path).IsError()) << record;
    for (const std::uint32_t asked : {10u, 90u, 208u}) {
      std::deque<CNcoaLinkReverse9Entry> entries;
      EXPECT_EQ(table.Lookup(asked, entries).message, path + ": the records are not in key order: record " +
                                                          std::to_string(record + 1) +
                                                          " holds the key 0, below the key before it.")
          << record << " " << asked;
    }
  }
  // Equal keys side by side are in order.
  records[51].key = records[50].key;
  dir.WriteFile("rv9.esd", testkit::WriteReverse9Bytes(records));
  ASSERT_FALSE(table.Open(path).IsError());
  EXPECT_EQ(Lookup(110), (std::vector<std::uint64_t>{50, 51}));
}

TEST_F(NcoaLinkReverse9TableTest, PackedValuesAreDecodedAsNumbers) {
  testkit::ByteWriter file;
  // A record is a key of 4 bytes, two values of 8 and one of 6, 26 in total, each with its high
  // byte first. Bytes 01 02 at the end give 1 * 256 + 2 = 258, and 01 00 00 gives 65536.
  file.U32BE(1).Bytes(std::string("\0\0\0\0\0\0\x01\x02", 8)).U64BE(0xFEDCBA9876543210ull);
  file.Bytes(std::string("\0\0\0\x01\0\0", 6));
  ASSERT_FALSE(table.Open(dir.WriteFile("rv9.esd", file.bytes())).IsError());
  EXPECT_EQ(table.GetRecordCount(), 1u);
  std::deque<CNcoaLinkReverse9Entry> entries;
  table.Lookup(1, entries);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, 258u);
  EXPECT_EQ(entries[0].second, 0xFEDCBA9876543210ull);
  EXPECT_EQ(entries[0].third, 65536u);
}

TEST_F(NcoaLinkReverse9TableTest, OpenResultsAndTheClosedTable) {
  const std::string missing = dir.Join("rv9.esd");
  const CGenericError error = table.Open(missing);
  EXPECT_EQ(error.type, ErrorType::InvalidArgument);
  EXPECT_EQ(error.message, "Can't open '" + missing + "'\tFile does not exist.");
  // True even though the open failed, whereas a table that was never opened answers false.
  EXPECT_TRUE(table.IsStateDependent());
  std::deque<CNcoaLinkReverse9Entry> entries;
  // A lookup without an open file is a misuse of the call order and is raised, unlike the bad key
  // order above, which is returned.
  const CGenericError closed = testkit::Raised<CGenericError>([&] { table.Lookup(1, entries); });
  EXPECT_EQ(closed.type, ErrorType::OutOfSequence);
  EXPECT_EQ(closed.message, "File is not open.");
  Open({Rv9Record(1, 1)});
  // The file is found in another case.
  ASSERT_FALSE(table.Open(dir.Join("RV9.ESD")).IsError());
  EXPECT_EQ(Lookup(1), std::vector<std::uint64_t>{1});
  EXPECT_FALSE(table.Close().IsError());
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { table.Lookup(1, entries); }).type, ErrorType::OutOfSequence);
}

TEST_F(NcoaLinkReverse9TableTest, AReopenedTableSearchesItsNewFile) {
  // More records than one sampling stride, so that the search leans on the
  // sampled keys of the file it was opened on.
  std::vector<testkit::Reverse9Record> first;
  std::vector<testkit::Reverse9Record> second;
  for (std::uint32_t k = 0; k < 200; ++k) {
    first.push_back({10 + k, k, 0, 0});
    second.push_back({5000 + k, 7000 + k, 0, 0});
  }
  Open(first);
  EXPECT_EQ(Lookup(150), std::vector<std::uint64_t>{140});
  ASSERT_FALSE(table.Open(dir.WriteFile("other.esd", testkit::WriteReverse9Bytes(second))).IsError());
  // Key 150 was in the first file only. Sampled keys left over from that file would send the
  // search to the wrong part of the new one.
  EXPECT_EQ(Lookup(150), std::vector<std::uint64_t>{});
  EXPECT_EQ(Lookup(5150), std::vector<std::uint64_t>{7150});
  EXPECT_EQ(Lookup(5199), std::vector<std::uint64_t>{7199});
}

TEST_F(NcoaLinkReverse9TableTest, LookupsRunOnManyThreads) {
  const std::string path = dir.Join("rv9.esd");
  // Gives 30000 records, three for each of the 10000 even keys from 100 up, so key + 1 is odd and
  // absent.
  testkit::WriteReverse9File(path, testkit::Reverse9SpreadGenerator({30000, 3, 100, 2}));
  ASSERT_FALSE(table.Open(path).IsError());
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing t while the threads
    // run.
    threads.emplace_back([&, t] {
      for (std::uint32_t i = 0; i < 10000; ++i) {
        // 7 and 10000 share no factor, so each thread asks for each key once, in scattered order
        // and shifted by its own number.
        const std::uint32_t key = 100 + 2 * ((i * 7 + static_cast<std::uint32_t>(t)) % 10000);
        std::deque<CNcoaLinkReverse9Entry> entries;
        table.Lookup(key, entries);
        std::deque<CNcoaLinkReverse9Entry> absent;
        table.Lookup(key + 1, absent);
        // The size is tested first, so the indexes 1 and 2 are read only when three entries exist.
        if (entries.size() != 3 || entries[2].first != testkit::Reverse9SpreadRecord(key, 2).first ||
            entries[1].third != testkit::Reverse9SpreadRecord(key, 1).third || !absent.empty()) {
          // Each thread writes to its own element and the totals are read after the joins, so the
          // counters need no lock.
          ++failures[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
