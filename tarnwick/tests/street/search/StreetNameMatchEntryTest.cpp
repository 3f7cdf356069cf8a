// The street-name match entry: the house number loaded from a reading and
// packed as decimal digits, the resets and the small tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "street/candidates/street_choice.h"
#include "street/search/street_name_match_entry.h"
#include "street_start_fixture.h"

namespace {

// A reading of the digits given as input codes (48-57) or raw bytes.
StreetChoice DigitReading(const std::string& digits) {
  StreetChoice reading;
  reading.secondText = digits;
  reading.text = digits;
  // The third text gets one byte per digit, so the three texts stay equally long whatever digits
  // are passed, none included.
  reading.thirdText = std::string(digits.size(), '\x01');
  // The length counts positions, which equals the byte count only while no position holds a run of
  // readings. A caller that puts a run into the digits has to lower it afterwards.
  reading.length = static_cast<std::int32_t>(digits.size());
  return reading;
}

// Packing starts at the last digit, so an odd number of digits leaves the upper half of the first
// byte zero: 123 becomes 01 23 and 90210 becomes 09 02 10.
TEST(StreetNameMatchEntryTest, ANumberIsPackedTwoDigitsAByteFromItsEnd) {
  const struct {
    std::string digits;
    std::vector<std::uint8_t> packed;
    std::uint64_t key;
  } cases[] = {{"123", {0x01, 0x23}, 0x0123}, {"1234", {0x12, 0x34}, 0x1234}, {"7", {0x07}, 0x07},
               {"90210", {0x09, 0x02, 0x10}, 0x090210}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    StreetNameMatchEntry entry(nullptr, nullptr);
    entry.packNumber = 1;
    ASSERT_TRUE(entry.LoadReading(DigitReading(c.digits)));
    const MatchEntryNumberReading& first = entry.numberReadings[0];
    EXPECT_EQ(std::vector<std::uint8_t>(first.packedDigits.begin(), first.packedDigits.begin() + c.packed.size()),
              c.packed);
    // The byte behind the packed digits must still be zero, which shows that packing writes no
    // more bytes than the digits need.
    EXPECT_EQ(first.packedDigits[c.packed.size()], 0);
    EXPECT_EQ(std::string(first.characters.begin(), first.characters.begin() + c.digits.size()), c.digits);
    EXPECT_EQ(first.length, static_cast<int>(c.digits.size()));
    EXPECT_EQ(first.present, 1);
    EXPECT_EQ(entry.readingCount, 1);
    EXPECT_EQ(entry.phase, 1);
    EXPECT_EQ(entry.numberReadings.size(), 4U);
    // The key is asked for with the number of digits, not of bytes, and the first byte is its
    // highest: five digits lie in three bytes and give 0x090210.
    EXPECT_EQ(PackedDigitsKey(first.packedDigits.data(), static_cast<int>(c.digits.size())), c.key);
  }
}

TEST(StreetNameMatchEntryTest, ARunOfReadingsStopsThePackingUnlessTheTextsAreTaken) {
  // 1 (2|7) 3: the second position is a run of readings.
  const std::string digits = {'1', static_cast<char>(0x40 | '2'), static_cast<char>(0x80 | '7'), '3'};
  StreetChoice reading = DigitReading(digits);
  // DigitReading has set 4, the number of bytes; the run counts as one position, which makes it 3.
  reading.length = 3;
  {
    StreetNameMatchEntry entry(nullptr, nullptr);
    entry.packNumber = 1;
    // A refused load leaves the entry as it was built, with no reading counted and the phase still
    // 0.
    EXPECT_FALSE(entry.LoadReading(reading));
    EXPECT_EQ(entry.readingCount, 0);
    EXPECT_EQ(entry.phase, 0);
  }
  {
    StreetNameMatchEntry entry(nullptr, nullptr);
    entry.packNumber = 1;
    // With this flag set the load succeeds on the same reading, but it keeps the texts instead of
    // packing: the phase moves to 1 while readingCount stays 0.
    entry.groupB.flag = 1;
    EXPECT_TRUE(entry.LoadReading(reading));
    EXPECT_EQ(entry.readingCount, 0);
    EXPECT_EQ(entry.numberLength, 3);
    // The run is copied with its marker bits, so code that reads digitReading has to expect 0x72
    // here and not a plain '2'.
    EXPECT_EQ(entry.digitReading[1], 0x40 | '2');
    EXPECT_EQ(entry.phase, 1);
  }
  // A reading with unreadable characters is refused.
  StreetNameMatchEntry entry(nullptr, nullptr);
  entry.packNumber = 1;
  reading = DigitReading("12");
  // The digits 12 alone would be packed; the count of unrecognised characters is what makes the
  // load fail.
  reading.unrecognisedCount = 1;
  EXPECT_FALSE(entry.LoadReading(reading));
}

// The whole suffix is compared with the one last character of the prefix. So 12 and 2 stay 12,
// while 12 and 22 become 1222. An empty prefix gives an empty result even when there is a suffix.
TEST(StreetNameMatchEntryTest, TheSuffixFollowsThePrefixUnlessItRepeatsItsLastCharacter) {
  const struct {
    const char* prefix;
    const char* suffix;
    const char* expected;
  } cases[] = {{"12", "2", "12"}, {"12", "A", "12A"}, {"", "A", ""}, {"12", "22", "1222"}, {"12A", "A", "12A"}};
  for (const auto& c : cases) {
    StreetNameMatchEntry entry(nullptr, nullptr);
    // No terminator is copied, so the end of the prefix is marked by what a fresh entry holds
    // behind it. That is why each row builds its own entry.
    std::copy_n(c.prefix, std::char_traits<char>::length(c.prefix), entry.prefixText.begin());
    entry.suffixText = c.suffix;
    std::string out;
    entry.PrefixWithSuffix(out);
    EXPECT_EQ(out, c.expected) << c.prefix << "+" << c.suffix;
  }
}

// Letters are small codes here, 1 for A, 2 for B and 3 for C, while digits keep their input codes.
// A run at the end counts as a letter only if both its readings are letters, so 1(A|8) does not.
TEST(StreetNameMatchEntryTest, TheLastPositionOfTheDigitReadingTellsALetterEnding) {
  const struct {
    std::string reading;
    int length;
    bool letter;
  } cases[] = {
      {{'1', '2', 1}, 3, true},       // 12A
      {{'1', '2', '3'}, 3, false},
      {{'1', 47}, 2, false},          // unknown
      {{'1', static_cast<char>(0x40 | 1), static_cast<char>(0x80 | 2)}, 2, true},   // 1(A|B)
      {{'1', static_cast<char>(0x40 | 1), static_cast<char>(0x80 | '8')}, 2, false},  // 1(A|8)
      {{static_cast<char>(0x40 | '1'), static_cast<char>(0x80 | '7'), 3}, 2, true},  // (1|7)C
  };
  for (const auto& c : cases) {
    StreetNameMatchEntry entry(nullptr, nullptr);
    std::copy(c.reading.begin(), c.reading.end(), entry.digitReading.begin());
    // This is a number of positions: (1|7)C has three bytes but length 2, and its last position is
    // the third byte. Taking the length as a byte index would land inside the run.
    entry.numberLength = c.length;
    EXPECT_EQ(entry.EndsWithLetter(), c.letter) << c.length;
  }
}

TEST(StreetNameMatchEntryTest, ResetsAndTests) {
  StreetNameMatchEntry entry(nullptr, nullptr);
  entry.countOne = 1;
  entry.countThree = 2;
  EXPECT_EQ(entry.CountMask(), 6);
  entry.countTwo = 1;
  // countTwo accounts for the lowest bit, turning 6 into 7; countOne and countThree together give
  // the other two bits.
  EXPECT_EQ(entry.CountMask(), 7);
  entry.ClearCounts();
  EXPECT_EQ(entry.CountMask(), 0);
  entry.extensionWords.fill(5);
  // The argument comes back unchanged, and the seven words, filled with 5 beforehand, are all zero
  // afterwards.
  EXPECT_EQ(entry.ClearExtension(9), 9);
  EXPECT_EQ(entry.extensionWords, (std::array<std::int32_t, 7>{}));
  entry.ResetGroupA();
  entry.ResetGroupB();
  EXPECT_EQ(entry.groupA.limit, 10);
  EXPECT_EQ(entry.groupB.count, 1);
  // Usable: a number to pack, and a pending or further reading.
  EXPECT_FALSE(entry.IsUsable());
  entry.packNumber = 1;
  entry.ResetForStreet();
  EXPECT_TRUE(entry.IsUsable());
  // The block flag alone makes the entry unusable again, although there is still a number to pack.
  entry.blockFlag = 1;
  EXPECT_FALSE(entry.IsUsable());
  // A first reading in state 1 outweighs the block flag, so the entry can be used once more.
  entry.numberReadings[0].state = 1;
  EXPECT_TRUE(entry.IsUsable());
  entry.groupB.flag = 1;
  // A length and a digit are left in the entry so that the reset has something to clear.
  entry.numberLength = 4;
  entry.digitReading[0] = '1';
  EXPECT_EQ(entry.ResetSingleReading(), 1);
  EXPECT_EQ(entry.readingCount, 1);
  EXPECT_EQ(entry.numberReadings[0].length, 1);
  EXPECT_EQ(entry.numberLength, 0);
  EXPECT_EQ(entry.digitReading[0], 0);
  // Copies are whole and independent.
  entry.texts = {"A"};
  entry.suffixText = "B";
  StreetNameMatchEntry copy = entry;
  entry.texts.clear();
  EXPECT_EQ(copy.texts, std::vector<std::string>{"A"});
  EXPECT_EQ(copy.suffixText, "B");
  EXPECT_EQ(copy.numberReadings.size(), 4U);
}

}  // namespace

namespace {

// The number 12 extended by a word of the scanned line "12 AC MAIN ST":
// its letters follow the readings held, its classes come first, and the
// first reading stands for the longer number.
TEST(StreetNameMatchEntryTest, ANumberIsExtendedByAWordOfTheInput) {
  tarnwicktest::StreetStartEngine setUp({"PITTSBURGH PA 15201", "12 AC MAIN ST"}, 1, {});
  ASSERT_TRUE(setUp.scanned);
  const InputTextTable& table = setUp.engine->TextTable();
  // Words are counted from the end of the line: ST is 0, MAIN is 1 and AC is 2.
  const WordAlternative& word = table.groups[1].words[2];
  ASSERT_EQ(word.length, 2);
  // Positions grow towards the start of the line, so the word's last position is its first letter,
  // A, and C lies at a - 1.
  const int a = word.LastPosition();
  // A position leads to the digit text through its digitIndex. The expected digits are taken from
  // the scanned table, so the rows do not fix how a letter is coded there.
  const auto digitOf = [&](int p) { return static_cast<char>(table.digitText[static_cast<std::size_t>(table.positions[static_cast<std::size_t>(p)].digitIndex)]); };
  const std::string letterA(1, '\x01');
  const std::string letterC(1, '\x03');
  const struct {
    const char* name;
    int position;
    int mode;
    std::string letters;
    std::string digits;
    std::string classes;
    int length;
  } cases[] = {
      // The word ends at its first letter: both letters in reading order.
      {"mode 1", a, 1, letterA + letterC, std::string{digitOf(a), digitOf(a - 1)}, "\x02\x02", 4},
      // One position further: the blank before the word is passed over and
      // the count of two ends after A.
      {"mode 2", a, 2, letterA, std::string{digitOf(a)}, "\x02", 4},
      {"unknown mode", a, 3, "", "", "", 2},
      {"outside the table", -1, 1, "", "", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreetNameMatchEntry entry(&table, &setUp.engine->StreetWorkspace());
    entry.numberLength = 2;
    entry.letterReading[0] = entry.digitReading[0] = '1';
    entry.letterReading[1] = entry.digitReading[1] = '2';
    // The number's own classes are 1 and the added ones 2, which makes the order visible: mode 1
    // gives 2 2 1 1.
    entry.classCodes[0] = entry.classCodes[1] = 1;
    entry.readingCount = 3;
    entry.countThree = 5;
    entry.ExtendNumberFromInput(c.position, c.mode);
    EXPECT_EQ(entry.numberLength, c.length);
    const auto text = [](const auto& bytes) { return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)); };
    EXPECT_EQ(text(entry.letterReading), "12" + c.letters);
    EXPECT_EQ(text(entry.digitReading), "12" + c.digits);
    EXPECT_EQ(text(entry.classCodes), c.classes + "\x01\x01");
    // A length still at 2 means that nothing was added. An unknown mode or a position outside the
    // table must then leave the phase, the counts and the first reading untouched.
    const bool extended = c.length != 2;
    EXPECT_EQ(entry.phase, extended ? 2 : 0);
    EXPECT_EQ(entry.readingCount, extended ? 1 : 3);
    EXPECT_EQ(entry.countThree, extended ? 0 : 5);
    EXPECT_EQ(entry.numberReadings[0].length, extended ? 4 : 0);
    EXPECT_EQ(entry.numberReadings[0].state, extended ? 1 : 0);
  }
}

// Ten characters at most are taken from a long word, and ten classes at
// most are kept in all.
TEST(StreetNameMatchEntryTest, ALongWordAddsAtMostTenCharactersAndClasses) {
  tarnwicktest::StreetStartEngine setUp({"PITTSBURGH PA 15201", "12 ACEFGHJKMNPQRT ST"}, 1, {});
  ASSERT_TRUE(setUp.scanned);
  const InputTextTable& table = setUp.engine->TextTable();
  const WordAlternative& word = table.groups[1].words[1];
  ASSERT_EQ(word.length, 14);
  StreetNameMatchEntry entry(&table, &setUp.engine->StreetWorkspace());
  entry.classCodes[0] = 1;
  entry.ExtendNumberFromInput(word.LastPosition(), 1);
  // The length grows by the whole word, 14 letters, although only ten characters are stored; it
  // must not be used as the number of characters held.
  EXPECT_EQ(entry.numberLength, 14);
  const std::string letters(entry.letterReading.begin(), std::find(entry.letterReading.begin(), entry.letterReading.end(), 0));
  EXPECT_EQ(letters, std::string("\x01\x03\x05\x06\x07\x08\x11\x12\x14\x15", 10));
  // The class codes have room for ten. The ten new ones go in front and push out the 1 stored
  // before the call.
  EXPECT_EQ(std::string(entry.classCodes.begin(), entry.classCodes.end()), std::string(10, '\x02'));
}

}  // namespace
