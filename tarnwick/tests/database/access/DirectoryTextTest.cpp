// Directory names read as counted texts, at a position or after the marker
// before it, decoded last character first into 32-character fields; and the
// blank normaliser.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/access/directory_text.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads length-prefixed names from byte buffers and compares the decoded fields, then checks the
// blank normaliser on strings and on character arrays. A name is a length byte followed by codes,
// last character first, and decoding turns it around into 32 characters filled up with zeros. The
// field has no terminator, so the helpers always compare all 32 characters. A marked reading first
// goes back to the marker before the position, while an unmarked one takes the byte at the
// position as the length.
std::string Field(const char* out) { return std::string(out, 32); }
// The text may have at most 32 characters, because the subtraction is unsigned and would wrap for
// a longer one.
std::string PaddedField(const std::string& text) { return text + std::string(32 - text.size(), '\0'); }

std::string Decode(const Bytes& buffer, std::int32_t position, bool marked) {
  char out[32];
  // The field is filled with x first, so the comparison proves that the decoder itself writes the
  // zeros behind the text.
  std::memset(out, 'x', sizeof out);
  DecodeDirectoryText(buffer, position, out, marked);
  return Field(out);
}

TEST(DirectoryTextTest, NamesAreTurnedAroundAndEndAtAMark) {
  // After the length 7 the codes stand for T, S, blank, N, I, A and M, which read backwards give
  // MAIN ST.
  const Bytes mainStreet = {7, 35, 34, 28, 21, 9, 1, 20};
  EXPECT_EQ(Decode(mainStreet, 0, false), PaddedField("MAIN ST"));
  EXPECT_EQ(Decode(testkit::TarnwickStoredName("ELM"), 0, false), PaddedField("ELM"));
  // Each length says 4, but the third code is a mark, so only the codes 1 and 2 are taken and
  // turned into BA.
  const Bytes marks[] = {{4, 1, 2, 0x2E, 3}, {4, 1, 2, 0x0A, 3}, {4, 1, 2, 0x0D, 3}, {4, 1, 2, 0x3C, 3}};
  for (const Bytes& bytes : marks) EXPECT_EQ(Decode(bytes, 0, false), PaddedField("BA")) << int(bytes[3]);
  // Flag bits do not count.
  const Bytes flagged = {2, 0xC1, 0x42};
  EXPECT_EQ(Decode(flagged, 0, false), PaddedField("BA"));
}

TEST(DirectoryTextTest, AtMost32CharactersAreTaken) {
  Bytes long40 = {40};
  // The last eight codes are B, so a field of nothing but A shows that the first 32 stored codes
  // are taken and not the last 32.
  for (int i = 0; i < 40; ++i) long40.push_back(static_cast<std::uint8_t>(i < 32 ? 1 : 2));
  EXPECT_EQ(Decode(long40, 0, false), std::string(32, 'A'));
  Bytes exact = {32};
  for (int i = 0; i < 32; ++i) exact.push_back(1);
  char out[33];
  // The byte behind the field is a guard: a full field gets no terminator, so it must still be x.
  out[32] = 'x';
  DecodeDirectoryText(exact, 0, out, false);
  EXPECT_EQ(Field(out), std::string(32, 'A'));
  EXPECT_EQ(out[32], 'x');
  std::string codes;
  EXPECT_EQ(AppendCountedText(long40, 0, codes), 32);
  // The stored length is reported as it stands, even though the append above stops at 32.
  EXPECT_EQ(CountedTextLength(long40, 0), 40);
}

TEST(DirectoryTextTest, AMarkedTextStartsAfterTheMarkerBeforeThePosition) {
  // 0x80, "AB", 0, "CD", 0xC0, "EF"
  Bytes buffer = {0x80};
  const Bytes ab = testkit::TarnwickStoredName("AB"), cd = testkit::TarnwickStoredName("CD"),
              ef = testkit::TarnwickStoredName("EF");
  buffer.insert(buffer.end(), ab.begin(), ab.end());
  buffer.push_back(0);
  buffer.insert(buffer.end(), cd.begin(), cd.end());
  buffer.push_back(0xC0);
  buffer.insert(buffer.end(), ef.begin(), ef.end());
  // The markers stand at 0, 4 and 8. From position 7 a marked reading goes back to 4 and gives CD;
  // from 100, past the end, it goes back to 8 and gives EF. Unmarked at 3, the code of A is a
  // length of 1 and the marker behind it decodes as an asterisk.
  const struct {
    std::int32_t position;
    std::string marked, counted;
  } cases[] = {
      {1, "AB", "AB"},
      {3, "AB", "*"},
      {5, "CD", "CD"},
      {7, "CD", ""},
      {9, "EF", "EF"},
      {11, "EF", ""},
      {-1, "", ""},
      {100, "EF", ""},
      // At position 0 the marker itself is taken as the length.
      {0, "EFB*CDB*ABB", "EFB*CDB*ABB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(Decode(buffer, c.position, true), PaddedField(c.marked));
    // Only as many characters as the expected text has are compared, so an empty one demands
    // nothing of the unmarked reading.
    EXPECT_EQ(Decode(buffer, c.position, false).substr(0, c.counted.size()), c.counted);
  }
  // Without a marker before it the text starts at the position.
  const Bytes bare = {2, 5, 6, 2, 7, 8};
  EXPECT_EQ(Decode(bare, 3, true), PaddedField("HG"));
  EXPECT_EQ(Decode(bare, 0, true), PaddedField("FE"));
  std::string codes;
  // The limit of 1 takes just the first stored code, 7 for G, and hands it over as a raw code
  // without turning or decoding it.
  EXPECT_EQ(FetchMarkedText(bare, 3, codes, 1), 1);
  EXPECT_EQ(codes, "\x07");
}

TEST(DirectoryTextTest, ReadsStopAtTheEndOfTheBuffer) {
  // The length promises nine codes but only two follow, so the reading ends with the buffer.
  const Bytes cut = {9, 1, 2};
  EXPECT_EQ(Decode(cut, 0, false), PaddedField("BA"));
  EXPECT_EQ(Decode(cut, 3, false), PaddedField(""));
  // From position 3 the reading goes back to the marker at 0 and starts at the length 9, which is
  // again cut short at the end of the buffer.
  const Bytes markedCut = {0, 9, 1, 2};
  EXPECT_EQ(Decode(markedCut, 3, true), PaddedField("BA"));
  EXPECT_EQ(CountedTextLength(cut, 3), 0);
  EXPECT_EQ(CountedTextLength(cut, -4), 0);
  // Nothing follows the marker, so even the length byte is missing and the field stays empty.
  const Bytes markerLast = {0x80};
  EXPECT_EQ(Decode(markerLast, 1, true), PaddedField(""));
  const Bytes empty;
  EXPECT_EQ(Decode(empty, 0, true), PaddedField(""));
  EXPECT_EQ(Decode(empty, 0, false), PaddedField(""));
}

TEST(DirectoryTextTest, SixtyFourBitPositionsUseTheirLowHalf) {
  const Bytes buffer = testkit::TarnwickStoredName("OAK");
  char out[32];
  // The low 32 bits of this position are 0, so the reading starts at the first byte although the
  // full value lies far outside the buffer.
  DecodeDirectoryText64(buffer, 0x100000000LL, out, false);
  EXPECT_EQ(Field(out), PaddedField("OAK"));
  DecodeDirectoryText64(buffer, 0x700000000LL, out, true);
  EXPECT_EQ(Field(out), PaddedField("OAK"));
  std::string codes;
  EXPECT_EQ(AppendCountedText64(buffer, 0x200000000LL, codes), 3);
  // The limit of 2 cuts the three stored codes, and the return value says how many were taken.
  EXPECT_EQ(FetchMarkedText64(buffer, 0x200000000LL, codes, 2), 2);
  // The code of K taken as a length finds two bytes behind it.
  EXPECT_EQ(AppendCountedText64(buffer, 0x200000001LL, codes), 2);
}

TEST(StripBlanksTest, BlankRunsBecomeOneBlankAndEndsAreTrimmed) {
  // Tabs count as blanks, inside a run as well as at the ends, and a text of blanks alone becomes
  // empty.
  const struct {
    std::string text, stripped;
  } cases[] = {
      {"  A\t B ", "A B"}, {"    ", ""},         {"", ""},    {"NOBLANKS", "NOBLANKS"}, {"\t\tA", "A"},
      {"A\t", "A"},        {"A  B  C", "A B C"}, {" A", "A"}, {"A \t \t", "A"},         {"\t", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    StripBlanks(text);
    EXPECT_EQ(text, c.stripped) << "'" << c.text << "'";
    char buffer[16] = {};
    // The terminator is copied too, so text and terminator must fit into the 16 bytes.
    std::memcpy(buffer, c.text.c_str(), c.text.size() + 1);
    StripBlanksInPlace(buffer);
    EXPECT_STREQ(buffer, c.stripped.c_str()) << "'" << c.text << "'";
  }
  // A null pointer is accepted and the call simply returns.
  StripBlanksInPlace(nullptr);
}

}  // namespace
