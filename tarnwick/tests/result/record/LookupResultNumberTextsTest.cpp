// The number, range and short texts of a lookup result, decoded from coded
// and length-nibble directory texts written by the test writers, and the
// bound every fixed text of the result is written with.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "packed_number_samples.h"
#include "testing/tarnwick_directory.h"

namespace {

using packed_samples::Field;

// One code per byte, zero-terminated.
std::vector<std::uint8_t> CodedNumber(std::string_view text) {
  auto codes = testkit::TarnwickCodes(text);
  // The box number is passed on as a bare pointer, so this zero is what marks its end in the data.
  // Range texts carry their length in their first nibble instead.
  codes.push_back(0);
  return codes;
}

// Every fixed text of the result, for the checks that nothing was written
// past a field: each keeps a zero within its width.
template <std::size_t N>
bool KeepsItsTerminator(const std::array<char, N>& field) {
  // This relies on FixedText stopping at the first zero or else at the field's width: a size of N
  // means the terminator was lost.
  return FixedText(field).size() < N;
}

// The answer is the number of bytes the packed text occupies, not its character count. The sizes
// fit a four-bit count followed by six bits per character, rounded up to whole bytes: 3 characters
// take 4 + 18 = 22 bits, so 3 bytes, and 10 characters take 64 bits, so 8 bytes.
TEST(LookupResultNumberTextsTest, LengthNibbleTextsDecodeAndAnswerTheirSize) {
  const struct {
    std::string text;
    int size;
  } cases[] = {{"1", 2}, {"12", 2}, {"123", 3}, {"1234", 4}, {"12345", 5}, {"123456", 5}, {"1234567", 6},
               {"12345678", 7}, {"123456789", 8}, {"1234567890", 8}, {"A-1/2", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<char, 11> out{};
    EXPECT_EQ(DecodeLengthNibbleText(Field(c.text).data(), out.data()), c.size);
    EXPECT_EQ(FixedText(out), c.text);
  }
}

TEST(LookupResultNumberTextsTest, LengthNibbleCountsAboveTenAreTakenAsTen) {
  // The count is the high nibble of the first byte, here 0, so the set bits after it must not be
  // read. The answer is 0 and the 'x' in the output is replaced by a terminator.
  std::array<std::uint8_t, 8> empty{0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::array<char, 11> out{'x'};
  EXPECT_EQ(DecodeLengthNibbleText(empty.data(), out.data()), 0);
  EXPECT_EQ(out[0], '\0');
  for (std::uint8_t nibble : {0xB, 0xC, 0xF}) {
    auto field = Field("9876543210");
    // Only the count is replaced; the low nibble already belongs to the first packed character and
    // has to stay.
    field[0] = static_cast<std::uint8_t>((nibble << 4) | (field[0] & 0x0F));
    std::array<char, 12> wide{};
    // Ten characters and their zero use indexes 0 to 10, so a '#' surviving at index 11 shows that
    // a count of 11, 12 or 15 was not followed past ten.
    wide.fill('#');
    EXPECT_EQ(DecodeLengthNibbleText(field.data(), wide.data()), 8);
    EXPECT_EQ(std::string_view(wide.data()), "9876543210");
    EXPECT_EQ(wide[11], '#');
  }
}

TEST(LookupResultNumberTextsTest, WorkTextsHoldFifteenCharactersAtMost) {
  LookupResult result{LookupOptions{}};
  // Digits keep their codes; a hyphen stays a hyphen.
  result.SetWorkText("12-4", 3);
  EXPECT_EQ(FixedText(result.workText), "12-4");
  EXPECT_EQ(result.workTextValue, 3);
  result.SetWorkText(std::string(15, '5'), 4);
  EXPECT_EQ(FixedText(result.workText), std::string(15, '5'));
  // One character too many is refused, not cut: the text becomes empty while the value keeps the 4
  // of the last accepted call. An empty text leaves the value alone in the same way.
  result.SetWorkText(std::string(16, '5'), 5);
  EXPECT_TRUE(FixedText(result.workText).empty());
  EXPECT_EQ(result.workTextValue, 4);
  result.SetWorkText("", 6);
  EXPECT_EQ(result.workTextValue, 4);
  result.SetWorkText("987", 1);
  result.ReverseWorkText();
  EXPECT_EQ(FixedText(result.workText), "789");
}

// The codes 28, 32, 28 in a row come out as a single hyphen. A length outside 1 to 7, or a text
// that starts with its closing zero, stores nothing, so the value still reads -1.
TEST(LookupResultNumberTextsTest, DecodedTextsJoinTheHyphenTriple) {
  const struct {
    std::vector<std::uint8_t> codes;
    // Counts the letters wanted, not the hyphens between them: length 2 gives "A-B" from the first
    // codes and "AB" from the second. Seven letters with six hyphens make 13 characters, the
    // longest text expected here. A closing zero ends the text sooner, as when length 7 gives
    // "ABC".
    int length;
    std::string text;
    std::int32_t value;
  } cases[] = {
      {{1, 28, 32, 28, 2, 0}, 2, "A-B", 9},
      {{1, 2, 3, 0}, 2, "AB", 9},
      {{1, 2, 3, 0}, 7, "ABC", 9},
      {{1, 2, 3, 0}, 0, "", -1},
      {{1, 2, 3, 0}, 8, "", -1},
      {{0}, 3, "", -1},
      {{1, 28, 32, 28, 2, 28, 32, 28, 3, 28, 32, 28, 4, 28, 32, 28, 5, 28, 32, 28, 6, 28, 32, 28, 7, 28, 32, 28, 8,
        28, 32, 28, 9, 0},
       7, "A-B-C-D-E-F-G", 9},
      {{1, 28, 32, 28, 2, 28, 32, 28, 3, 28, 32, 28, 4, 28, 32, 28, 5, 28, 32, 28, 6, 28, 32, 28, 7, 28, 32, 28, 8,
        28, 32, 28, 9, 28, 32, 28, 1, 0},
       7, "A-B-C-D-E-F-G", 9},
  };
  for (const auto& c : cases) {
    LookupResult result{LookupOptions{}};
    result.SetDecodedText(c.codes.data(), c.length, 9);
    EXPECT_EQ(FixedText(result.workText), c.text);
    EXPECT_EQ(result.workTextValue, c.value);
    EXPECT_TRUE(KeepsItsTerminator(result.workText));
  }
}

TEST(LookupResultNumberTextsTest, APoBoxMatchStoresTheBoxAndItsRange) {
  LookupResult result{LookupOptions{}};
  const auto box = CodedNumber("123");
  const auto low = Field("100");
  const auto high = Field("199");
  result.SetPoBoxMatch(box.data(), low.data(), high.data(), 6);
  EXPECT_EQ(FixedText(result.numberText), "123");
  EXPECT_EQ(FixedText(result.primaryLow), "100");
  EXPECT_EQ(FixedText(result.primaryHigh), "199");
  EXPECT_EQ(FixedText(result.streetName), "PO BOX");
  EXPECT_EQ(result.poBoxValue, 6);
  // Without a high end the range is the single box 100, so the low text is repeated as the high
  // one. The same result object is reused on purpose: a stale "199" would show.
  result.SetPoBoxMatch(box.data(), low.data(), nullptr, 7);
  EXPECT_EQ(FixedText(result.primaryHigh), "100");
  // With neither end given both texts are cleared, not left over from the previous match.
  result.SetPoBoxMatch(box.data(), nullptr, nullptr, 7);
  EXPECT_TRUE(FixedText(result.primaryLow).empty());
  EXPECT_TRUE(FixedText(result.primaryHigh).empty());
  // A box number of more than ten codes keeps ten.
  const auto longBox = CodedNumber("123456789012345");
  result.SetPoBoxMatch(longBox.data(), nullptr, nullptr, 7);
  EXPECT_EQ(FixedText(result.numberText), "1234567890");
}

// Type 11 is named RR and 12 HC, and the other types tried give INVALID. The smallest int makes
// the longest name, "INVALID -2147483648" with 19 characters. It is written as a subtraction
// because 2147483648 does not fit an int.
TEST(LookupResultNumberTextsTest, RouteMatchesNameTheRouteType) {
  const InputTextTable table;
  const vqm::ParseValues parse;
  const struct {
    int type;
    int number;
    std::string name;
  } cases[] = {{11, 5, "RR 5"}, {12, 5, "HC 5"}, {13, 5, "INVALID 5"}, {0, -2147483647 - 1, "INVALID -2147483648"}};
  for (const auto& c : cases) {
    LookupResult result{LookupOptions{}};
    const auto box = CodedNumber("45");
    const auto low = Field("1");
    // The null high end repeats the low text, as for a PO box. The two numbers after it are kept
    // as routeValue and rangeValue.
    result.SetRouteMatch(c.type, c.number, box.data(), low.data(), nullptr, 3, 8, parse, table);
    EXPECT_EQ(FixedText(result.streetName), c.name);
    EXPECT_EQ(FixedText(result.numberText), "45");
    EXPECT_EQ(FixedText(result.primaryLow), "1");
    EXPECT_EQ(FixedText(result.primaryHigh), "1");
    EXPECT_EQ(result.routeValue, 3);
    EXPECT_EQ(result.rangeValue, 8);
  }
}

// Two even ends give 64, two odd ends 128, and a mixed pair or an end without digits 192. Letters
// after the digits do not matter: "1A" to "9B" counts as odd. A preset of 128 wins over the ends,
// so "2" to "10" stays 128, but a preset of 7 is ignored and the ends give 64.
TEST(LookupResultNumberTextsTest, SecondaryRangesGiveTheirParity) {
  const struct {
    std::string low, high;
    std::uint8_t preset;
    bool store;
    std::uint8_t parity;
  } cases[] = {
      {"2", "10", 0, false, 64},   {"3", "11", 0, false, 128}, {"3", "10", 0, false, 192},
      {"A", "3", 0, false, 192},   {"A", "B", 0, false, 192},  {"2", "10", 128, false, 128},
      {"2", "10", 128, true, 128}, {"2", "10", 7, true, 64},   {"1A", "9B", 0, false, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low + " " + c.high);
    LookupResult result{LookupOptions{}};
    // For the storing cases the member starts at 0, so a 128 found afterwards can only have come
    // through the call's argument.
    result.secondaryParityCode = c.store ? 0 : c.preset;
    const auto low = Field(c.low);
    const auto high = Field(c.high);
    result.SetSecondaryRange(low.data(), high.data(), c.preset, c.store);
    EXPECT_EQ(result.secondaryParityCode, c.parity);
    EXPECT_EQ(FixedText(result.secondaryLow), c.low);
    EXPECT_EQ(FixedText(result.secondaryHigh), c.high);
  }
  LookupResult empty{LookupOptions{}};
  const auto low = Field("2");
  // A missing low end leaves the parity at 0, even though the high end is an even number.
  empty.SetSecondaryRange(nullptr, low.data(), 0, false);
  EXPECT_EQ(empty.secondaryParityCode, 0);
}

// With no assigned ZIP, the code comes from the candidate paired with the current word: word 4
// gives 607, and word 3, which has none, gives 0. A rural state or a candidate count of 2 also
// gives 0, so an earlier code does not linger.
TEST(LookupResultNumberTextsTest, TheScfComesFromTheZipOrTheParse) {
  vqm::ParseValues parse;
  parse.scfCandidates = {{2, 606}, {4, 607}};
  parse.currentWord = 4;
  parse.candidateCount = 1;
  LookupResult result{LookupOptions{}};
  result.SetScf(parse);
  EXPECT_EQ(result.scfCode, 607);
  parse.currentWord = 3;
  result.SetScf(parse);
  EXPECT_EQ(result.scfCode, 0);
  parse.currentWord = 4;
  parse.ruralState = true;
  result.SetScf(parse);
  EXPECT_EQ(result.scfCode, 0);
  parse.ruralState = false;
  parse.candidateCount = 2;
  result.SetScf(parse);
  EXPECT_EQ(result.scfCode, 0);
  // The ZIP stands for 02134, whose first three digits are 021, so the code is 21. It takes
  // precedence over the parse, whose candidate count of 2 would still give 0.
  result.assignedCodes = ZipCodeTriple(2134, 0, -1, 32);
  result.SetScf(parse);
  EXPECT_EQ(result.scfCode, 21);
}

TEST(LookupResultNumberTextsTest, TheUnitDesignatorKeepsFiveCharacters) {
  LookupResult result{LookupOptions{}};
  result.SetUnitDesignator("APT");
  EXPECT_EQ(FixedText(result.unitDesignator), "APT");
  result.SetUnitDesignator("BASEMENT");
  EXPECT_EQ(FixedText(result.unitDesignator), "BASEM");
  EXPECT_EQ(result.unitDesignator[5], '\0');
  std::array<char, 6> out{};
  // The caller's buffer needs six bytes, five characters and the zero that the string_view below
  // depends on.
  result.GetUnitDesignator(out.data());
  EXPECT_EQ(std::string_view(out.data()), "BASEM");
}

TEST(LookupResultNumberTextsTest, MissingAddressTextsAreFilledAndCutToTheirFields) {
  LookupResult result{LookupOptions{}};
  const std::string street(40, 'S');
  const std::string number(20, '7');
  result.FillMissingAddressTexts(street, number, number, "SUITE12");
  EXPECT_EQ(FixedText(result.streetName), std::string(31, 'S'));
  EXPECT_EQ(FixedText(result.primaryNumber), std::string(10, '7'));
  EXPECT_EQ(FixedText(result.numberText), std::string(10, '7'));
  // Only the first six bytes are read as text, since the same array also holds flag bytes. The
  // seven characters of "SUITE12" must be cut to five without disturbing those flags.
  EXPECT_EQ(FixedText(result.unitDesignatorText.data(), 6), "SUITE");
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kBoxLineFlag], 0);
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kUnitFlagByte], 0);
  // Members that hold a text keep it.
  result.FillMissingAddressTexts("OAK", "1", "2", "APT");
  EXPECT_EQ(FixedText(result.streetName), std::string(31, 'S'));
  EXPECT_EQ(FixedText(result.unitDesignatorText.data(), 6), "SUITE");
  EXPECT_TRUE(FixedText(result.pmbNumber).empty());
}

TEST(LookupResultNumberTextsTest, JoinedNamesStayWithinTheirField) {
  // The leading byte puts the first name at offset 1. No zero separates the two names, yet the
  // first call gives "NORTH" alone, so a call decodes one element and stops.
  std::vector<std::uint8_t> names{0};
  const auto first = testkit::TarnwickStoredName("NORTH");
  const auto second = testkit::TarnwickStoredName("LITTLE ROCK HEIGHTS AND BEYOND X");
  names.insert(names.end(), first.begin(), first.end());
  const auto secondAt = static_cast<std::int32_t>(names.size());
  names.insert(names.end(), second.begin(), second.end());
  LookupResult result{LookupOptions{}};
  result.AppendDecodedName(false, names, 1, 0);
  EXPECT_EQ(FixedText(result.joinedNames), "NORTH");
  // True appends after a space, false starts over. "NORTH " takes 6 of the 31 usable characters,
  // which leaves 25 for the second name and cuts it after the B of BEYOND.
  result.AppendDecodedName(true, names, secondAt, 0);
  EXPECT_EQ(FixedText(result.joinedNames), "NORTH LITTLE ROCK HEIGHTS AND B");
  EXPECT_TRUE(KeepsItsTerminator(result.joinedNames));
  EXPECT_TRUE(FixedText(result.preferredStreetName).empty());
  result.AppendDecodedName(false, names, secondAt, 0);
  // The second name alone has 32 characters; losing its final X leaves the space before it as the
  // last character.
  EXPECT_EQ(FixedText(result.joinedNames), "LITTLE ROCK HEIGHTS AND BEYOND ");
}

// Value 0 sets both names. After value 1 the street reads "POSTMASTER" while the preferred street
// still reads "GENERAL DELIVERY", so the two can differ.
TEST(LookupResultNumberTextsTest, GeneralDeliveryNamesTheStreet) {
  LookupResult result{LookupOptions{}};
  result.SetGeneralDeliveryName(0);
  EXPECT_EQ(FixedText(result.streetName), "GENERAL DELIVERY");
  EXPECT_EQ(FixedText(result.preferredStreet.name), "GENERAL DELIVERY");
  result.SetGeneralDeliveryName(1);
  EXPECT_EQ(FixedText(result.streetName), "POSTMASTER");
  EXPECT_EQ(FixedText(result.preferredStreet.name), "GENERAL DELIVERY");
  result.SetGeneralDeliveryName(2);
  EXPECT_EQ(FixedText(result.streetName), "POSTMASTER");
}

TEST(LookupResultNumberTextsTest, TheMemberDecodersFillTheNumberTexts) {
  LookupResult result{LookupOptions{}};
  const std::vector<std::uint8_t> text{0x85, 0x31, 0x76, 0x32, 0};
  const std::vector<std::uint8_t> reading{0x31, 0x32, 0};
  result.SetPrimaryNumberTexts(text.data(), reading.data(), 2);
  EXPECT_EQ(FixedText(result.numberText), "12");
  EXPECT_EQ(FixedText(result.numberAsRead), "12");
  std::array<char, 11> out{};
  // The answer 4 matches the bytes before the closing zero, not the two characters they decode to.
  const std::vector<std::uint8_t> group{0x81, 0x82, 0x43, 0x05, 0};
  EXPECT_EQ(result.DecodeCodedText(out.data(), group.data()), 4);
  EXPECT_EQ(FixedText(out), "CE");
}

}  // namespace
