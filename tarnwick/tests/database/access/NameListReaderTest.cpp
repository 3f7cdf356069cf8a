// Name texts of the directory in the name alphabet: counted strings stored
// last character first, in text blocks and in the street-name lists of a
// ZIP Code, read only inside the bytes they are given.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/access/name_list_reader.h"
#include "lookup_fixtures.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Decoded(const Bytes& text, std::size_t position, std::size_t n, bool fromEnd) {
  char out[40];
  std::memset(out, 'x', sizeof out);
  const int length = NameListReader::DecodeText(text, position, out, n, fromEnd);
  return std::string(out, static_cast<std::size_t>(length)) + (static_cast<std::size_t>(length) < n ? "|" : "");
}

TEST(NameListReaderTest, NamesDecodeThroughTheNameAlphabet) {
  const struct {
    Bytes text;
    std::string name;
  } cases[] = {
      {testkit::TarnwickStoredName("MAIN ST"), "MAIN ST|"},
      {{5, 20, 1, 9, 13, 4}, "IAM|"},
      {{3, 2, 28, 1}, "A B|"},
      {{2, 72, 1}, "A*|"},
      {{3, 64, 44, 11}, "~%@|"},
      {{2, 60, 1}, "|"},
      {{0}, "|"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.text, 0, 32, false), c.name) << c.name;
}

TEST(NameListReaderTest, AtMostNCharactersAreCopiedWithoutATerminatorWhenFull) {
  const Bytes text = testkit::TarnwickStoredName("ELM");
  EXPECT_EQ(Decoded(text, 0, 3, false), "ELM");
  EXPECT_EQ(Decoded(text, 0, 2, false), "EL");
  EXPECT_EQ(Decoded(text, 0, 4, false), "ELM|");
}

TEST(NameListReaderTest, CountedStringsTakeAtMost32CodesInsideTheirBlock) {
  Bytes long40 = {40};
  for (int i = 0; i < 40; ++i) long40.push_back(static_cast<std::uint8_t>(1 + i % 9));
  std::string codes;
  EXPECT_EQ(NameListReader::ReadCountedString(long40, 0, codes), 32);
  EXPECT_EQ(codes.size(), 32u);
  // A count beyond the block's end takes what the block holds.
  const Bytes cut = {9, 1, 2};
  codes.clear();
  EXPECT_EQ(NameListReader::ReadCountedString(cut, 0, codes), 2);
  EXPECT_EQ(NameListReader::ReadCountedString(cut, 3, codes), 0);
  EXPECT_EQ(NameListReader::ReadCountedString(cut, 1000, codes), 0);
  EXPECT_EQ(Decoded(cut, 0, 32, false), "BA|");
}

TEST(NameListReaderTest, TheLastCountedStringStartsAfterTheLastMarker) {
  // 0x80, "AB", 0, "CD", then "EF" with no marker before it.
  Bytes block = {0x80};
  for (const char* name : {"AB", "CD"}) {
    const Bytes stored = testkit::TarnwickStoredName(name);
    block.insert(block.end(), stored.begin(), stored.end());
    block.push_back(0);
  }
  EXPECT_EQ(Decoded(block, block.size(), 32, true), "|");
  EXPECT_EQ(Decoded(block, block.size() - 1, 32, true), "CD|");
  EXPECT_EQ(Decoded(block, 1, 32, true), "AB|");
  std::string codes;
  EXPECT_EQ(NameListReader::ReadLastCountedString(block, block.size() - 1, codes, 1), 1);
  // Without a marker before it the string starts at the length given.
  const Bytes bare = testkit::TarnwickStoredName("EF");
  EXPECT_EQ(Decoded(bare, 0, 32, true), "EF|");
}

TEST(NameListReaderTest, TextNIsTheFirstStringAfterNZeroBytes) {
  const Bytes block = {0x80, 2, 'a', 'b', 0, 1, 'c', 0, 3, 4, 5, 6, 0};
  NameListReader reader(block);
  char out[33] = {};
  ASSERT_TRUE(reader.DecodeNthText(2, out, 32));
  EXPECT_STREQ(out, "FED");
  const Bytes states = testkit::TarnwickTextBlock({{"AL"}, {"AK", "XX"}, {"AZ"}});
  NameListReader list(states);
  const struct {
    std::int32_t n;
    bool found;
    std::string text;
  } cases[] = {{0, true, "AL"}, {1, true, "AK"}, {2, true, "AZ"}, {3, false, ""}, {-1, false, ""}};
  for (const auto& c : cases) {
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(list.DecodeNthText(c.n, out, 2), c.found) << c.n;
    EXPECT_EQ(std::string(out), c.text) << c.n;
  }
}

TEST(NameListReaderTest, ABlockWithoutItsMarkerOrTextHasNoText) {
  char out[33] = {};
  const Bytes unmarked = {0x40, 1, 1, 0};
  EXPECT_FALSE(NameListReader(unmarked).DecodeNthText(0, out, 32));
  const Bytes empty;
  EXPECT_FALSE(NameListReader(empty).DecodeNthText(0, out, 32));
  // A block cut before text 2, with and without a closing marker.
  for (const bool closing : {true, false}) {
    const Bytes block = testkit::TarnwickTextBlock({{"A"}, {"B"}}, 0xC0, closing);
    EXPECT_FALSE(NameListReader(block).DecodeNthText(2, out, 32)) << closing;
  }
  // A count that runs past the end of the block.
  const Bytes runaway = {0x80, 200, 1, 2};
  EXPECT_FALSE(NameListReader(runaway).DecodeNthText(1, out, 32));
}

TEST(NameListReaderTest, StreetNameEntriesAreFoundFromTheCheckpointOrTheStart) {
  tarnwicktest::FakeDirectory directory;
  directory.commonStreets[258] = testkit::TarnwickCommonStreetGroup({"BROADWAY", "BWAY"});
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"ELM"}, {}, false}, {{}, 258, false}, {{"OAK", "OAK TREE"}, {}, true}, {{"PINE"}, {}, false}};
  const struct {
    std::vector<testkit::TarnwickCheckpoint> checkpoints;
  } heads[] = {{{}}, {{{0, 2}}}, {{{5, 3}}}, {{{35, 1}}}};
  for (const auto& head : heads) {
    const Bytes list = testkit::TarnwickStreetNameList(groups, head.checkpoints);
    const char* names[] = {"ELM", "BROADWAY", "OAK", "PINE"};
    for (std::int32_t n = 0; n < 4; ++n) {
      const std::span<const std::uint8_t> text = NameListReader::FindStreetNameEntry(list, n, &directory);
      ASSERT_FALSE(text.empty()) << n;
      char out[33] = {};
      NameListReader::DecodeText(text, 0, out, 32, false);
      EXPECT_STREQ(out, names[n]);
    }
    EXPECT_TRUE(NameListReader::FindStreetNameEntry(list, 4, &directory).empty());
    EXPECT_TRUE(NameListReader::FindStreetNameEntry(list, -1, &directory).empty());
    // Without the common street names a reference has no text.
    EXPECT_TRUE(NameListReader::FindStreetNameEntry(list, 1, nullptr).empty());
  }
}

TEST(NameListReaderTest, AListWithoutItsZeroByteOrCutShortHasNoEntries) {
  Bytes list = testkit::TarnwickStreetNameList({{{"ELM"}, {}, false}, {{"OAK"}, {}, false}});
  Bytes marked = list;
  marked[0] = 0x80;
  EXPECT_TRUE(NameListReader::FindStreetNameEntry(marked, 0, nullptr).empty());
  const Bytes head(list.begin(), list.begin() + 217);
  EXPECT_TRUE(NameListReader::FindStreetNameEntry(head, 0, nullptr).empty());
  // A list cut inside group 1: its names end with the list, the stored name
  // "OAK" (codes K, A, O) after its first code.
  const Bytes cut(list.begin(), list.end() - 2);
  const std::span<const std::uint8_t> text = NameListReader::FindStreetNameEntry(cut, 1, nullptr);
  EXPECT_EQ(text.size(), 2u);
  char out[33] = {};
  NameListReader::DecodeText(text, 0, out, 32, false);
  EXPECT_STREQ(out, "K");
  EXPECT_TRUE(NameListReader::FindStreetNameEntry(cut, 2, nullptr).empty());
}

}  // namespace
