// The PO Box cursor over one ZIP Code's written PO Box data: the entry
// fields by their flags, the groups in order with their codes, the
// rounding between groups by the data's format, and damaged data (a group
// or entry past the end, counts too large, a counted text running past the
// end) that ends the walk instead of reading astray.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/reverse/po_box_detail_cursor.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace po_box_cursor_test {

using testkit::ByteVector;
using testkit::PoBoxEntry;

constexpr int kUnalignedFormat = 3;
constexpr int kAlignedFormat = 4;

// One ZIP Code's PO Box data: the first group's entries, then one further
// group per list, every group under the code.
ByteVector PoBoxData(const std::vector<std::vector<ByteVector>>& groups, int format, const std::string& code = "ABC001") {
  testkit::DirectoryZip zip{.zip = 15201};
  testkit::DirectoryPoBox box;
  box.lastLine = code;
  box.groups = static_cast<std::uint16_t>(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    testkit::DirectoryPoBoxGroup group;
    for (const ByteVector& entry : groups[g]) group.body.insert(group.body.end(), entry.begin(), entry.end());
    group.entries = static_cast<std::uint16_t>(groups[g].size());
    if (g == 0) {
      box.body = group.body;
      box.entries = group.entries;
    } else {
      box.moreGroups.push_back(group);
    }
  }
  zip.poBox = box;
  return testkit::PoBoxZipData(zip, format);
}

// An entry as add-on low|add-on high|box low|box high|letter marker.
std::string Fields(const PoBoxDetailEntry& e) {
  return e.addOnLow + "|" + e.addOnHigh + "|" + e.boxLow + "|" + e.boxHigh + "|" + e.addOnLetter + e.marker;
}

std::vector<std::string> Walk(PoBoxDetailCursor& cursor) {
  std::vector<std::string> all;
  PoBoxDetailEntry e;
  while (all.size() < 100 && cursor.Next(e)) all.push_back(Fields(e));
  return all;
}

TEST(PoBoxDetailCursorTest, AnEntryIsDecodedByItsFlags) {
  const struct Case {
    const char* name;
    ByteVector entry;
    const char* fields;
  } cases[] = {
      {"a range whose add-ons follow the boxes", PoBoxEntry(0xA0, 0x0120, 0, "100", "109"), "0120|0129|100|109|Y "},
      {"an explicit add-on high is a plain number", PoBoxEntry(0x40, 0x0120, 0x0200, "7"), "0120|0512|7||N "},
      {"an explicit high with the boxes added", PoBoxEntry(0xE0, 0x0120, 0x0200, "10", "15"), "0120|0517|10|15|Y "},
      {"a range without 0x80 keeps one add-on", PoBoxEntry(0x20, 0x0300, 0, "1", "99"), "0300|0300|1|99|N "},
      {"a single box", PoBoxEntry(0x00, 0x0123, 0, "123"), "0123|0123|123||N "},
      {"a marked box", PoBoxEntry(0x08, 0x9998, 0, "A12"), "9998|9998|A12||NY"},
      {"letters after the digits count as their digits", PoBoxEntry(0xA0, 0x0100, 0, "5A", "9B"), "0100|0104|5A|9B|Y "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteVector data = PoBoxData({{c.entry}}, kAlignedFormat);
    PoBoxDetailCursor cursor(data, 1, kAlignedFormat);
    EXPECT_EQ(Walk(cursor), std::vector<std::string>{c.fields});
  }
}

TEST(PoBoxDetailCursorTest, GroupsFollowInOrderWithTheirCodes) {
  const ByteVector data = PoBoxData({{PoBoxEntry(0, 0x0001, 0, "1"), PoBoxEntry(0, 0x0002, 0, "2")},
                                     {PoBoxEntry(0, 0x0003, 0, "3")},
                                     {PoBoxEntry(0, 0x0004, 0, "4")}},
                                    kAlignedFormat, "ABI123");
  PoBoxDetailCursor cursor(data, 3, kAlignedFormat);
  std::vector<std::string> boxes;
  std::vector<bool> starts;
  PoBoxDetailEntry e;
  while (boxes.size() < 10 && cursor.Next(e)) {
    boxes.push_back(e.boxLow);
    starts.push_back(e.newGroup);
    EXPECT_EQ(e.codeText, "ABI123");
    const ByteVector key = testkit::TarnwickPackedKey("ABI123");
    EXPECT_EQ(e.key, std::string(key.begin(), key.begin() + 5));
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(starts, (std::vector<bool>{true, false, true, true}));
  EXPECT_FALSE(cursor.Next(e));
  // Fewer groups than the data holds end the walk early; a reset starts
  // over; no data has no entries.
  cursor.Reset(data, 2, kAlignedFormat);
  EXPECT_EQ(Walk(cursor).size(), 3u);
  cursor.Reset({}, 3, kAlignedFormat);
  EXPECT_TRUE(Walk(cursor).empty());
}

// A first group of 6 bytes of entries ends 34 bytes after its start: the
// next group starts there in format 3 and at 36 in format 4.
TEST(PoBoxDetailCursorTest, TheNextGroupIsRoundedByTheFormat) {
  const std::vector<std::vector<ByteVector>> groups = {{PoBoxEntry(0, 0x0001, 0, "123")},
                                                       {PoBoxEntry(0, 0x0002, 0, "456")}};
  ASSERT_EQ(PoBoxEntry(0, 0x0001, 0, "123").size(), 6u);
  for (const int format : {kUnalignedFormat, kAlignedFormat}) {
    SCOPED_TRACE(format);
    const ByteVector data = PoBoxData(groups, format);
    ASSERT_EQ(data.size(), format == kAlignedFormat ? 72u : 68u);
    PoBoxDetailCursor cursor(data, 2, format);
    EXPECT_EQ(Walk(cursor), (std::vector<std::string>{"0001|0001|123||N ", "0002|0002|456||N "}));
  }
  // Read with the other format's rule, the second group is missed.
  const ByteVector unaligned = PoBoxData(groups, kUnalignedFormat);
  PoBoxDetailCursor cursor(unaligned, 2, kAlignedFormat);
  const std::vector<std::string> walked = Walk(cursor);
  ASSERT_FALSE(walked.empty());
  EXPECT_EQ(walked.front(), "0001|0001|123||N ");
  EXPECT_TRUE(walked.size() == 1 || walked[1] != "0002|0002|456||N ");
}

TEST(PoBoxDetailCursorTest, DamagedDataEndsTheWalk) {
  const std::vector<std::vector<ByteVector>> groups = {
      {PoBoxEntry(0xA0, 0x0100, 0, "1", "9"), PoBoxEntry(0, 0x0200, 0, "20")}, {PoBoxEntry(0, 0x0300, 0, "30")}};
  const ByteVector whole = PoBoxData(groups, kAlignedFormat);
  // Entries of 7 and 5 bytes, then one of 5: the second group's head at 40.
  const std::size_t second = 40, secondEntry = 28 + 7;
  ASSERT_EQ(whole.size(), second + 36);
  const struct Case {
    const char* name;
    std::size_t patchAt;
    std::vector<std::uint8_t> bytes;
    std::size_t keep;
    std::int32_t groups;
    std::size_t delivered;
  } cases[] = {
      {"intact", 0, {}, whole.size(), 2, 3},
      {"the data cut inside the second group's entry", 0, {}, second + 28 + 2, 2, 2},
      {"the data cut inside the first group's head", 0, {}, 20, 2, 0},
      {"the first entry's offset past the end", 8, {0xFF, 0xFF}, whole.size(), 2, 0},
      {"the first entry's offset past its group", second + 8, {0x24, 0x00}, whole.size(), 2, 2},
      {"an entry count larger than the group holds", 10, {0x05, 0x00}, whole.size(), 2, 2},
      {"a group without entries", second + 10, {0x00, 0x00}, whole.size(), 2, 2},
      {"the entry data longer than the data", second + 18, {0x00, 0x01, 0x00, 0x00}, whole.size(), 2, 2},
      {"more groups than the data holds", 0, {}, whole.size(), 3, 3},
      {"a huge group count", 0, {}, whole.size(), 0x7FFF, 3},
      // The second entry's box low claims ten characters (eight bytes); two
      // are left in its group.
      {"a counted text running past its group", secondEntry + 3, {0xA0}, whole.size(), 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteVector data = whole;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) data[c.patchAt + i] = c.bytes[i];
    data.resize(c.keep);
    PoBoxDetailCursor cursor(data, c.groups, kAlignedFormat);
    EXPECT_EQ(Walk(cursor).size(), c.delivered);
    PoBoxDetailEntry e;
    EXPECT_FALSE(cursor.Next(e));  // and it stays ended
  }
}

}  // namespace po_box_cursor_test
}  // namespace tarnwicktest
