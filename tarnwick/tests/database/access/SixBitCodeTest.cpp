// The six-bit character code: its table, the two encodings from ASCII, the
// packed forms both ways, the decoding rules D1 to D8 and the decoders of
// coded working text, which never read past a text's terminator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "result/record/coded_text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how text moves between ASCII, six-bit codes and packed bytes, and how working text with
// several readings for one character is decoded. The low six bits of a byte select the character
// and the top two are flags. A byte with 0x80 but not 0x40 opens a group of alternatives, which
// runs to the next byte with 0x40 set or to the terminator. The group decoders take a position by
// reference and leave it on the last byte they used, so the caller's own increment reaches the
// next character.
TEST(SixBitCodeTest, CodesDecodeThroughOneTable) {
  const struct {
    int code;
    char character;
  } cases[] = {{0, '*'},  {1, 'A'},  {9, 'I'},  {10, '*'}, {15, '*'}, {16, '&'}, {17, 'J'}, {25, 'R'},
               {26, '='}, {27, '$'}, {28, ' '}, {29, '*'}, {31, '*'}, {32, '-'}, {33, '/'}, {34, 'S'},
               {41, 'Z'}, {42, '*'}, {43, '.'}, {44, '*'}, {46, '*'}, {47, '?'}, {48, '0'}, {57, '9'},
               {58, '*'}, {59, '#'}, {60, '*'}, {61, '*'}, {62, '<'}, {63, '>'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SixBitCharacterCode[c.code], c.character);
    // Setting both flag bits must not change the result, since DecodeMasked looks at the low six
    // bits alone.
    EXPECT_EQ(DecodeMasked(static_cast<std::uint8_t>(c.code | 0xC0)), c.character);
  }
  // DecodeWhole takes the flag bits as part of the code, so every byte from 64 up falls outside
  // the table and gives '*'.
  for (int byte = 64; byte < 256; ++byte) EXPECT_EQ(DecodeWhole(static_cast<std::uint8_t>(byte)), '*') << byte;
  EXPECT_EQ(DecodeWhole(48), '0');
}

TEST(SixBitCodeTest, TheDirectoryEncodingIgnoresCase) {
  const std::string text = "St. Paul";
  // Capital and small letters share a code: 'S' is 34 and 't' is 35, just as 'T' would be.
  const Bytes expected = {34, 35, 43, 28, 23, 1, 36, 19};
  Bytes codes;
  for (const char c : text) codes.push_back(EncodeDirectoryCharacter(static_cast<unsigned char>(c)));
  EXPECT_EQ(codes, expected);
  // The encoding cannot be fully undone. ',' and ';' share 43 with '.', '%' gets 44, which decodes
  // to '*', and bytes from 0x80 up get 42, another '*'.
  const struct {
    unsigned char c;
    int code;
  } cases[] = {{0, 0},    {'a', 1},  {'Z', 41}, {'j', 17}, {'0', 48},  {'9', 57},  {' ', 28},  {'#', 59}, {'$', 27},
               {'%', 44}, {'&', 16}, {',', 43}, {'.', 43}, {';', 43},  {'-', 32},  {'/', 33},  {'<', 62}, {'=', 26},
               {'>', 63}, {'?', 47}, {'!', 47}, {'@', 47}, {0x01, 47}, {0x7F, 47}, {0x80, 42}, {0xFF, 42}};
  for (const auto& c : cases) EXPECT_EQ(EncodeDirectoryCharacter(c.c), c.code) << static_cast<int>(c.c);
}

TEST(SixBitCodeTest, TheInputEncodingMarksLowerCaseAndControlBytes) {
  // A small letter is its capital's code with 0x80 added: 's' is 34 + 128, or 0xA2. '$', '<', '='
  // and '>' become 47 here, although the directory encoding gives them codes of their own.
  const struct {
    unsigned char c;
    int code;
  } cases[] = {{0, 0},     {'S', 34},  {'.', 43},  {' ', 28},  {'P', 23},  {'a', 0x81}, {'z', 0xA9}, {'s', 0xA2},
               {'7', 55},  {'#', 59},  {'%', 44},  {'&', 16},  {',', 43},  {'-', 32},   {'/', 33},   {';', 43},
               {'!', 29},  {'`', 30},  {'\'', 31}, {0x10, 45}, {0x11, 46}, {0x12, 51},  {0x13, 53},  {0x14, 51},
               {0x15, 53}, {0x16, 62}, {0x17, 63}, {0x18, 50}, {0x7F, 13}, {'$', 47},   {'<', 47},   {'=', 47},
               {'>', 47},  {'?', 47},  {0x01, 47}, {0x19, 47}, {'@', 47},  {0x80, 47},  {0xFF, 47}};
  for (const auto& c : cases) EXPECT_EQ(EncodeInputCharacter(c.c), c.code) << static_cast<int>(c.c);
  // The marks of input without a printable code decode to '*'.
  for (const int code : {13, 29, 30, 31, 45, 46}) EXPECT_EQ(SixBitCharacterCode[code], '*') << code;
}

TEST(SixBitCodeTest, SixCodesPackIntoFiveBytesAndBack) {
  // Packing works in place: six codes of six bits fill 36 bits, that is four bytes and the high
  // nibble of the fifth, and the sixth byte becomes zero. For 1 to 6, the last two codes 000101
  // 000110 end up in 14 60.
  const struct {
    Bytes codes, packed;
  } cases[] = {
      {{1, 2, 3, 4, 53, 53}, {0x04, 0x20, 0xC4, 0xD7, 0x50, 0x00}},
      {{1, 2, 3, 4, 5, 6}, {0x04, 0x20, 0xC4, 0x14, 0x60, 0x00}},
      {{63, 63, 63, 63, 63, 63}, {0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0x00}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      // Flag bits do not count.
      {{0xC1, 0x82, 0x43, 0x04, 0xF5, 0x35}, {0x04, 0x20, 0xC4, 0xD7, 0x50, 0x00}},
  };
  for (const auto& c : cases) {
    Bytes bytes = c.codes;
    PackSixBitCodes(bytes.data());
    EXPECT_EQ(bytes, c.packed);
  }
  char text[7] = {};
  const std::uint8_t packed[] = {0x04, 0x20, 0xC4, 0xD7, 0x50};
  UnpackSixBitCodes(text, packed);
  // The unpacked bytes are not characters of the code table. Codes 1 to 4 become 0x41 to 0x44 and
  // 53 stays 0x35, which reads like ASCII here, but code 17, 'J' in the table, would come out as
  // 0x51, 'Q'.
  EXPECT_EQ(std::string(text, 6), "\x41\x42\x43\x44\x35\x35");
  // No unpacked byte is zero: codes below 48 carry 0x40.
  const std::uint8_t zeros[] = {0, 0, 0, 0, 0};
  UnpackSixBitCodes(text, zeros);
  EXPECT_EQ(std::string(text, 6), "@@@@@@");
  const std::uint8_t ones[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xF0};
  UnpackSixBitCodes(text, ones);
  EXPECT_EQ(std::string(text, 6), "??????");
}

// Every code, packed and unpacked, comes back in its unpacked form.
TEST(SixBitCodeTest, UnpackingUndoesPacking) {
  // Each of the six places steps through all 64 codes as first runs, so every code is tried at
  // every bit offset.
  for (int first = 0; first < 64; ++first) {
    Bytes codes = {static_cast<std::uint8_t>(first),
                   static_cast<std::uint8_t>((first + 7) % 64),
                   static_cast<std::uint8_t>((first + 21) % 64),
                   static_cast<std::uint8_t>((first + 33) % 64),
                   static_cast<std::uint8_t>((first + 48) % 64),
                   static_cast<std::uint8_t>(63 - first)};
    Bytes packed = codes;
    PackSixBitCodes(packed.data());
    // There is room for exactly six characters, because UnpackSixBitCodes writes no terminator.
    char text[6];
    UnpackSixBitCodes(text, packed.data());
    for (int i = 0; i < 6; ++i) {
      const int expected = codes[i] < 48 ? codes[i] | 0x40 : codes[i];
      EXPECT_EQ(static_cast<unsigned char>(text[i]), expected) << first << " at " << i;
    }
  }
}

TEST(SixBitCodeTest, SingleByteRules) {
  // The four decoders differ on few bytes. 0x2D is '-' only where the hyphen is kept. Code 47
  // turns blank only in DecodeUnknownAsBlank and only without the 0x80 flag, so 0x6F gives a blank
  // but 0xAF a '?'.
  const struct {
    std::uint8_t byte;
    char masked, whole, hyphenKept, unknownAsBlank;
  } cases[] = {
      {0x01, 'A', 'A', 'A', 'A'}, {0x41, 'A', '*', 'A', 'A'}, {0x2D, '*', '*', '-', '*'}, {0x20, '-', '-', '-', '-'},
      {0x2F, '?', '?', '?', ' '}, {0x6F, '?', '*', '?', ' '}, {0xAF, '?', '*', '?', '?'}, {0xEF, '?', '*', '?', '?'},
      {0x1C, ' ', ' ', ' ', ' '}, {0x30, '0', '0', '0', '0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(DecodeMasked(c.byte), c.masked);
    EXPECT_EQ(DecodeWhole(c.byte), c.whole);
    EXPECT_EQ(DecodeHyphenKept(c.byte), c.hyphenKept);
    EXPECT_EQ(DecodeUnknownAsBlank(c.byte), c.unknownAsBlank);
  }
}

// D3 and D4 read a group from where it opens and stop on its last byte.
TEST(SixBitCodeTest, GroupsGiveOneCharacter) {
  // DecodePreferZeroOrOne takes the last '0' or '1' in the group, and the last alternative if
  // there is neither: 0xB1, 0x30, 0x42 hold 1, 0 and B and give '0'. A byte with 0x40 set, such as
  // 0xC5 or 0x45, is complete by itself, so the position stays at 0.
  const struct {
    Bytes text;
    char lastAlternative;
    std::size_t lastEnd;
    char zeroOrOne;
    std::size_t zeroOrOneEnd;
  } cases[] = {
      {{0x81, 0x82, 0x43, 0}, 'C', 2, 'C', 2}, {{0x85, 0x31, 0x76, 0}, '6', 2, '1', 2},
      {{0xB2, 0x45, 0}, 'E', 1, 'E', 1},       {{0xB0, 0x71, 0x02, 0}, '1', 1, '1', 1},
      {{0xB1, 0x30, 0x42, 0}, 'B', 2, '0', 2}, {{0xC5, 0x43, 0}, 'E', 0, 'E', 0},
      {{0x45, 0x43, 0}, 'E', 0, 'E', 0},       {{0x2F, 0}, '?', 0, ' ', 0},
      {{0xAF, 0x6F, 0}, '?', 1, ' ', 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::size_t at = 0;
    EXPECT_EQ(DecodeLastAlternative(c.text.data(), at), c.lastAlternative);
    EXPECT_EQ(at, c.lastEnd);
    at = 0;
    EXPECT_EQ(DecodePreferZeroOrOne(c.text.data(), at), c.zeroOrOne);
    EXPECT_EQ(at, c.zeroOrOneEnd);
  }
}

// A group never closed ends at the text's terminator; the buffers end there,
// so a read past it is a fault the address checker reports.
TEST(SixBitCodeTest, AGroupNeverClosedEndsAtTheTerminator) {
  const Bytes texts[] = {{0x81, 0x82, 0x00}, {0x81, 0x00}, {0xB0, 0x85, 0x00}};
  const char last[] = {'B', 'A', 'E'};
  const char zeroOrOne[] = {'B', 'A', '0'};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    std::size_t at = 0;
    EXPECT_EQ(DecodeLastAlternative(texts[i].data(), at), last[i]);
    // size - 2 is the byte just before the terminator. Stopping there lets a caller's increment
    // land on the zero and end its loop; stopping on the zero itself would carry the loop past the
    // text.
    EXPECT_EQ(at, texts[i].size() - 2);
    at = 0;
    EXPECT_EQ(DecodePreferZeroOrOne(texts[i].data(), at), zeroOrOne[i]);
    EXPECT_EQ(at, texts[i].size() - 2);
  }
  char out[11];
  // The result counts bytes read, not characters: two bytes give the one character "B".
  EXPECT_EQ(DecodeCodedText(out, texts[0].data()), 2);
  EXPECT_STREQ(out, "B");
  char number[11], reading[11];
  // The two outputs follow different rules: the number prefers the '0' in its group, while the
  // reading takes its last alternative.
  SetPrimaryNumberTexts(texts[2].data(), texts[0].data(), 2, number, reading);
  EXPECT_STREQ(number, "0");
  EXPECT_STREQ(reading, "B");
}

TEST(SixBitCodeTest, BlankHyphenBlankIsOneHyphen) {
  // The first 28, 32, 28 is a full triple and gives one '-'. The closing 28, 32 has no second
  // blank, so its blank and hyphen are decoded separately.
  const Bytes text = {1, 28, 32, 28, 2, 28, 32, 0};
  std::string decoded;
  std::size_t counted = 0;
  for (std::size_t at = 0; text[at] != 0; ++at) {
    const std::size_t start = at;
    decoded += DecodeHyphenTriple(text.data(), at);
    // Only a triple moves the position within the call, so the count covers the four single
    // characters: A, B, blank and hyphen.
    if (at == start) ++counted;
  }
  EXPECT_EQ(decoded, "A-B -");
  EXPECT_EQ(counted, 4u);
}

TEST(SixBitCodeTest, StoredNamesEndAtAMarkAndAreTurnedAround) {
  // The bytes run from the last letter to the first: 25, 9, 1, 23 are R, I, A, P and give "PAIR".
  // The codes 46, 10, 13 and 60, all '*' in the table, end the name, so what follows them is
  // dropped. Flag bits are ignored.
  const struct {
    Bytes bytes;
    std::string name;
  } cases[] = {
      {{25, 9, 1, 23}, "PAIR"},
      {{25, 9, 46, 23}, "IR"},
      {{25, 9, 10, 23}, "IR"},
      {{25, 13}, "R"},
      {{60, 1}, ""},
      {{0x59, 0xC9, 0x81}, "AIR"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeStoredName(c.bytes.data(), c.bytes.size()), c.name);
}

TEST(SixBitCodeTest, CountedTextsHoldTheirCountInTheHighNibble) {
  // The codes start right after the count nibble. In 20 44 the count is 2 and the remaining bits
  // 000001 000100 are A and D. A count of 0 uses no bytes at all, not even the one that holds it.
  const struct {
    Bytes bytes;
    std::string text;
    int size;
  } cases[] = {
      {{0x20, 0x44}, "AD", 2},
      {{0x10, 0x40}, "A", 2},
      {{0x0F, 0xFF}, "", 0},
      {{0x30, 0x44, 0x0C}, "ADC", 3},
      {{0xA5, 0x01, 0x25, 0x57, 0x22, 0x8D, 0xCC, 0x72}, "MAIN ST 12", 8},
      // Counts above ten are taken as ten.
      {{0xF5, 0x01, 0x25, 0x57, 0x22, 0x8D, 0xCC, 0x72, 0xFF}, "MAIN ST 12", 8},
      {{0x1C, 0x30}, "0", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char out[11];
    EXPECT_EQ(DecodeCountedText(out, c.bytes.data(), c.bytes.size()), c.size);
    EXPECT_STREQ(out, c.text.c_str());
  }
  // The next field of a record starts after the bytes of a ten-character
  // text.
  const int sizes[] = {2, 2, 3, 4, 5, 5, 6, 7, 8, 8};
  for (int n = 1; n <= 10; ++n) {
    const Bytes bytes(8, static_cast<std::uint8_t>(n << 4));
    char out[11];
    EXPECT_EQ(DecodeCountedText(out, bytes.data(), bytes.size()), sizes[n - 1]) << n;
    EXPECT_EQ(std::strlen(out), static_cast<std::size_t>(n));
  }
}

// A text its block cuts ends at its last whole character.
TEST(SixBitCodeTest, ACountedTextStopsAtTheEndOfItsBlock) {
  // The count of 5 needs five bytes, but at most three are given. Two bytes leave 12 bits after
  // the count, enough for "AD"; one leaves 4 bits and no character. The size returned is then the
  // number of bytes available.
  const Bytes bytes = {0x50, 0x44, 0x0C};
  const struct {
    std::size_t available;
    std::string text;
    int size;
  } cases[] = {{0, "", 0}, {1, "", 1}, {2, "AD", 2}, {3, "ADC", 3}};
  for (const auto& c : cases) {
    // Each cut gets its own buffer, so a read past the bytes given is also a read past an
    // allocation.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.available));
    char out[11];
    EXPECT_EQ(DecodeCountedText(out, cut.data(), cut.size()), c.size) << c.available;
    EXPECT_EQ(std::string(out), c.text) << c.available;
  }
}

TEST(SixBitCodeTest, CodedTextDecodesTheLastAlternativeOfEachGroup) {
  const struct {
    Bytes in;
    std::string out;
    int read;
  } cases[] = {
      {{0x81, 0x82, 0x43, 0x05, 0}, "CE", 4},
      {{0}, "", 0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 0}, "ABCDEFGHIJ", 10},
      // Ten characters, a group among them: eleven bytes.
      {{0x81, 0x42, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, "BABCDEFGHI", 11},
      {{0x2F, 0x5C, 0}, "? ", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    char out[11];
    // The fill leaves no zero in out, so the text compares equal only if the decoder writes its
    // own terminator.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(DecodeCodedText(out, c.in.data()), c.read);
    EXPECT_EQ(std::string(out), c.out);
  }
  // Null input returns 0 and leaves the output as it was, unlike an empty text, which makes it an
  // empty string.
  char untouched[11] = "kept";
  EXPECT_EQ(DecodeCodedText(untouched, nullptr), 0);
  EXPECT_STREQ(untouched, "kept");
}

TEST(SixBitCodeTest, PrimaryNumbersPreferZeroOrOneInGroups) {
  const struct {
    Bytes text;
    Bytes reading;
    bool hasReading;
    int length;
    std::string number, read;
  } cases[] = {
      {{0x85, 0x31, 0x76, 0}, {}, false, 1, "1", ""},
      {{0xB2, 0x45, 0}, {}, false, 1, "E", ""},
      {{0x2F, 0}, {}, false, 1, " ", ""},
      {{0x31, 0x85, 0x31, 0x76, 0x32, 0}, {0x31, 0x82, 0x43, 0x32, 0}, true, 3, "112", "1C2"},
      {{0x31, 0x32, 0x33, 0}, {0x31, 0}, true, 3, "123", "1"},
      {{0x31, 0x32, 0x33, 0}, {0x31, 0x32, 0x33, 0x34, 0}, true, 2, "12", "12"},
      {{0x31, 0x32, 0}, {0}, true, 2, "12", ""},
      {{0}, {0x31, 0}, true, 3, "", ""},
      {{0x31, 0}, {0x31, 0}, true, 0, "", ""},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 0}, {}, false, 11, "ABCDEFGHIJ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number + "/" + c.read);
    char number[11], read[11];
    std::memset(number, 'x', sizeof number);
    std::memset(read, 'x', sizeof read);
    // The same length limits both outputs, and ten characters is the most a number takes, even for
    // length 11. A null reading leaves the read buffer untouched, so its first 'x' must survive.
    SetPrimaryNumberTexts(c.text.data(), c.hasReading ? c.reading.data() : nullptr, c.length, number, read);
    EXPECT_EQ(std::string(number), c.number);
    if (c.hasReading) {
      EXPECT_EQ(std::string(read), c.read);
    } else {
      EXPECT_EQ(read[0], 'x');
    }
  }
}

}  // namespace
