// The result list and its record views, the record-type letters and the
// base-40 texts.
#include <gtest/gtest.h>

#include <deque>

#include "Base40Text.h"
#include "KvReverse9List.h"
#include "MoravexTestSupport.h"
#include "RecordTypeFromLetter.h"
#include "ncoalinkserver/NcoaLinkTextTables.h"

namespace {

using MoravexLib::KvReverse9List;
using MoravexLib::Reverse9Record;
using moravextest::TextOf;

// Builds a record of type 'H' with just the three texts that the high-rise default test varies
// besides the type.
Reverse9Record HighRise(const char* unit, const char* low, const char* high) {
  Reverse9Record r;
  r.recordType = 'H';
  r.unitDesignator = unit;
  r.secondaryLow = low;
  r.secondaryHigh = high;
  return r;
}

// GetItem makes a new object on each call, which the caller owns, and returns null for an index at
// or past the count. 0xFFFFFFFF is what -1 becomes as an unsigned index, so it must not wrap round
// to a valid item.
TEST(Reverse9ResultTest, ItemsAreViewsOfTheListsRecords) {
  Reverse9Record first;
  first.streetName = "OAK";
  Reverse9Record last;
  last.city = "TACOMA";
  KvReverse9List list(std::deque<Reverse9Record>{first, last});
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(0xFFFFFFFFu), nullptr);
  auto a = list.GetItem(1);
  auto b = list.GetItem(1);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(TextOf(a->GetCity()), "TACOMA");
  EXPECT_EQ(TextOf(b->GetCity()), "TACOMA");
  for (std::uint32_t i = 0; i < 2; ++i) {
    auto item = list.GetItem(i);
    EXPECT_EQ(TextOf(item->GetReserved1()) + TextOf(item->GetReserved2()) + TextOf(item->GetReserved3()), "");
  }
  KvReverse9List empty(std::deque<Reverse9Record>{});
  EXPECT_EQ(empty.GetCount(), 0u);
  EXPECT_EQ(empty.GetItem(0), nullptr);
}

// The returned text must hold its own characters or keep them alive, because the list and the
// temporary item are gone when it is read.
TEST(Reverse9ResultTest, AStringOutlivesItsListAndItem) {
  std::unique_ptr<IKvString> kept;
  {
    Reverse9Record r;
    r.streetName = "CEDAR";
    auto list = std::make_unique<KvReverse9List>(std::deque<Reverse9Record>{r});
    kept = list->GetItem(0)->GetStreetName();
  }
  EXPECT_STREQ(kept->GetString(), "CEDAR");
}

// A default needs type 'H', a blank unit designator, and low and high numbers that are both empty
// or both count as zero. Blanks and repeated zeros do not matter, and "A" counts as zero too. An
// empty low with a high of "0" is not a default.
TEST(Reverse9ResultTest, HighRiseDefaults) {
  Reverse9Record street = HighRise(" ", "", "");
  street.recordType = 'S';
  const struct {
    Reverse9Record record;
    bool expected;
  } cases[] = {
      {HighRise("    ", "", ""), true},
      {HighRise("", "0", "0"), true},
      {HighRise("", "  0000  ", "  0000  "), true},
      {HighRise("APT ", "", ""), false},
      {HighRise("", "1", "1"), false},
      {HighRise("", "", "0"), false},
      {HighRise("", "A", "A"), true},
      {street, false},
  };
  for (const auto& c : cases) {
    KvReverse9List list(std::deque<Reverse9Record>{c.record});
    EXPECT_EQ(list.GetItem(0)->IsHighRiseDefault(), c.expected)
        << "[" << c.record.unitDesignator.str() << "][" << c.record.secondaryLow.str() << "]";
  }
}

// Either case of a single known letter is accepted; anything else, including a doubled letter,
// gives 6.
TEST(Reverse9ResultTest, RecordTypeLetters) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"F", 0}, {"f", 0}, {"G", 1},  {"h", 2}, {"P", 3}, {"r", 4},
               {"S", 5}, {"", 6},  {"FF", 6}, {"X", 6}, {" ", 6}};
  for (const auto& c : cases) EXPECT_EQ(MoravexLib::RecordTypeFromLetter(c.text), c.code) << c.text;
}

TEST(Reverse9ResultTest, Base40Texts) {
  // "ABC" is the word 14 * 1600 + 15 * 40 + 16 = 0x59E8.
  const std::uint8_t abc[] = {0x59, 0xE8, 0x00};
  // The third byte holds the fourth character on its own, and 0 is a blank. A length of 3 still
  // yields four characters here, so the result is not cut to the length asked for.
  EXPECT_EQ(MoravexLib::DecodeBase40Text(abc, 4), "ABC ");
  EXPECT_EQ(MoravexLib::DecodeBase40Text(abc, 3), "ABC ");
  // Three characters take two bytes and each left over takes one: 28 is nine words and one byte,
  // 19 in total, while 8 is two words and two bytes, 6 in total.
  EXPECT_EQ(NcoaLink::Base40ByteCount(28), 19);
  EXPECT_EQ(NcoaLink::Base40ByteCount(10), 7);
  EXPECT_EQ(NcoaLink::Base40ByteCount(8), 6);
  EXPECT_EQ(NcoaLink::Base40ByteCount(6), 4);
  EXPECT_TRUE(MoravexLib::IsWellFormedBase40Text(abc, 4));
  const std::uint8_t lastWord[] = {0xF9, 0xFF, 39};  // 63,999 = "ZZZ"
  EXPECT_TRUE(MoravexLib::IsWellFormedBase40Text(lastWord, 4));
  EXPECT_EQ(MoravexLib::DecodeBase40Text(lastWord, 4), "ZZZZ");
  // 64,000 is 40 * 40 * 40, the first word value with no three-character meaning; 40 is likewise
  // the first invalid value for a single byte.
  const std::uint8_t bigWord[] = {0xFA, 0x00, 0};
  const std::uint8_t bigByte[] = {0x00, 0x00, 40};
  EXPECT_FALSE(MoravexLib::IsWellFormedBase40Text(bigWord, 4));
  EXPECT_FALSE(MoravexLib::IsWellFormedBase40Text(bigByte, 4));
  // Outside the alphabet a character comes out blank; nothing is read past it.
  EXPECT_EQ(MoravexLib::DecodeBase40Text(bigByte, 4), "    ");
  EXPECT_EQ(MoravexLib::DecodeBase40Text(abc, 0), "");
}

}  // namespace
