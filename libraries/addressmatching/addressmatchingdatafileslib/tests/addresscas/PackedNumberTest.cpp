// Packed numbers and ranges: streams are built with the test-side writer of
// the packed format and read back through the data-source buffer.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/DataSourceBuffer.h"
#include "errorhandling/ResultCodes.h"
#include "datatypes/AddressRange.h"
#include "testing/packed_numbers.h"

namespace {

using AddressMatching::DataFiles::CDataSourceBuffer;
using AddressMatching::DataTypes::CAddressNumber;
using AddressMatching::DataTypes::CAddressRange;
using ErrorHandling::CGenericError;
using testkit::BitWriter;
using testkit::PackedNumberWriter;

// A text that does not parse is reported with the text itself, but the test goes on with whatever
// the parse left in the number.
CAddressNumber ParsedNumber(const std::string& text) {
  CAddressNumber n;
  EXPECT_TRUE(n.Parse(text)) << text;
  return n;
}

// The code limits which numbers belong to the range: 1 is even, 2 is odd, 3 marks a single value,
// and 0 is used below for ranges without such a limit.
CAddressRange ParsedRange(const std::string& low, const std::string& high, int oddEvenCode) {
  CAddressRange r;
  r.low = ParsedNumber(low);
  r.high = ParsedNumber(high);
  r.oddEvenCode = oddEvenCode;
  return r;
}

// Holds the bytes of a stream and a buffer open over them.
struct Stream {
  explicit Stream(const BitWriter& w) : bytes(w.bytes()) {
    // A few spare bytes behind the data, so an over-long read would not
    // depend on where the block ends.
    bytes.resize(bytes.size() + 4, 0);
    // Opened after the resize, since growing the vector can move its bytes and the buffer reads
    // from the address given here.
    EXPECT_FALSE(buffer.Open(bytes.data(), bytes.size()).IsError());
  }
  // Declared before the buffer, so the bytes exist before it is opened and are released after it.
  std::vector<std::uint8_t> bytes;
  CDataSourceBuffer buffer;
};

// Lets the callback write one number into a fresh stream and reads it back. Exceptions from the
// reader pass through to the caller.
CAddressNumber ReadNumber(const std::function<void(PackedNumberWriter&)>& write) {
  BitWriter bits;
  PackedNumberWriter w(bits);
  write(w);
  Stream s(bits);
  CAddressNumber n;
  n.ReadPacked(s.buffer);
  return n;
}

TEST(PackedNumberTest, TheThreeFormsOfANumber) {
  struct Case {
    const char* name;
    std::function<void(PackedNumberWriter&)> write;
    const char* formatted;
    const char* sameAs;  // a text that parses to an equal number
  };
  // The formatted text can differ from the text that parses to the same number: separator 0xFF
  // prints as a space but equals the parsed " - ", and a leading space is dropped in print though
  // it belongs to the number. Two letter sections have no such text, because parsing takes a run
  // of letters as one section.
  const Case cases[] = {
      {"plain", [](PackedNumberWriter& w) { w.Plain(12); }, "12", "12"},
      {"plain zero", [](PackedNumberWriter& w) { w.Plain(0); }, "0", "0"},
      // Leading bit 0 and width bits 1111: a 16-bit value.
      {"plain 16 bits", [](PackedNumberWriter& w) { w.Plain(65535, 16); }, "65535", "65535"},
      {"pair number letter",
       [](PackedNumberWriter& w) { w.Pair(PackedNumberWriter::NumberPart(12), PackedNumberWriter::LetterPart('A')); },
       "12A", "12A"},
      {"pair letter number",
       [](PackedNumberWriter& w) { w.Pair(PackedNumberWriter::LetterPart('B'), PackedNumberWriter::NumberPart(255)); },
       "B255", "B255"},
      {"pair of letters",
       [](PackedNumberWriter& w) { w.Pair(PackedNumberWriter::LetterPart('Z'), PackedNumberWriter::LetterPart('A')); },
       "ZA", nullptr},
      {"sections", [](PackedNumberWriter& w) { w.Sectioned().Letter('N').Number(12).Letter('W').Number(3456).End(); },
       "N12W3456", "N12W3456"},
      {"common fraction",
       [](PackedNumberWriter& w) { w.Sectioned().Number(12).Separator(' ').CommonFraction(0).End(); }, "12 1/2",
       "12 1/2"},
      {"last common fraction", [](PackedNumberWriter& w) { w.Sectioned().CommonFraction(12).End(); }, "7/8", "7/8"},
      {"general fraction", [](PackedNumberWriter& w) { w.Sectioned().Fraction(15, 16).End(); }, "15/16", "15/16"},
      {"largest fraction", [](PackedNumberWriter& w) { w.Sectioned().Fraction(255, 255).End(); }, "255/255",
       "255/255"},
      {"run separator", [](PackedNumberWriter& w) { w.Sectioned().Number(12).Separator('\xFF').Number(34).End(); },
       "12 34", "12 - 34"},
      {"word", [](PackedNumberWriter& w) { w.Sectioned().Word("APT").Separator('-').Number(5).End(); }, "APT-5",
       "APT-5"},
      {"word with bytes", [](PackedNumberWriter& w) { w.Sectioned().Word("A/B").End(); }, "A/B", "A/B"},
      {"leading and trailing separators",
       [](PackedNumberWriter& w) { w.Sectioned().Separator(' ').Number(7).Separator('-').End(); }, "7-", " 7-"},
      {"dot", [](PackedNumberWriter& w) { w.Sectioned().Letter('A').Separator('.').Letter('B').End(); }, "A.B",
       "A.B"},
      {"wide number", [](PackedNumberWriter& w) { w.Sectioned().WideNumber(123456789).End(); }, "123456789",
       "123456789"},
      {"small number in the wide code", [](PackedNumberWriter& w) { w.Sectioned().WideNumber(5).End(); }, "5", "5"},
      {"eight sections",
       [](PackedNumberWriter& w) {
         w.Sectioned();
         // Eight is the largest number of sections. The space written behind the eighth shows
         // neither in the formatted text nor in the comparison.
         for (unsigned i = 1; i <= 8; ++i) w.Number(i).Separator(' ');
         w.End();
       },
       "1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8"},
      {"fourteen characters", [](PackedNumberWriter& w) { w.Sectioned().Word("ABCDEFGHIJKLMN").End(); },
       "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CAddressNumber n = ReadNumber(c.write);
    EXPECT_FALSE(n.IsInvalid());
    EXPECT_EQ(n.Format(), c.formatted);
    if (c.sameAs != nullptr) {
      EXPECT_TRUE(n.IsEqual(ParsedNumber(c.sameAs))) << c.sameAs;
    }
  }
}

TEST(PackedNumberTest, SectionTypesAndValues) {
  // Fraction index 5 stands for 3/4, while 3/7 has no index and is written with its two parts. A
  // fraction section has a text but the value 0.
  const CAddressNumber n = ReadNumber([](PackedNumberWriter& w) {
    w.Sectioned().Number(40000).Letter('Q').CommonFraction(5).Fraction(3, 7).End();
  });
  ASSERT_EQ(n.GetSectionCount(), 4);
  EXPECT_EQ(n.GetSectionType(0), CAddressNumber::Numeric);
  EXPECT_EQ(n.GetSectionValue(0), 40000);
  EXPECT_EQ(n.GetSectionType(1), CAddressNumber::Alphabetic);
  EXPECT_EQ(n.GetSectionText(1), "Q");
  EXPECT_EQ(n.GetSectionType(2), CAddressNumber::Fraction);
  EXPECT_EQ(n.GetSectionText(2), "3/4");
  EXPECT_EQ(n.GetSectionText(3), "3/7");
  EXPECT_EQ(n.GetSectionValue(3), 0);

  // Fraction indexes 13 to 15 give a fraction section without text.
  for (unsigned index : {13u, 14u, 15u}) {
    const CAddressNumber f = ReadNumber([index](PackedNumberWriter& w) { w.Sectioned().CommonFraction(index).End(); });
    ASSERT_EQ(f.GetSectionCount(), 1);
    EXPECT_EQ(f.GetSectionType(0), CAddressNumber::Fraction);
    EXPECT_EQ(f.GetSectionLength(0), 0);
  }
  // Letter values 26 to 31 give the byte 255.
  const CAddressNumber odd = ReadNumber([](PackedNumberWriter& w) { w.Sectioned().LetterValue(27).End(); });
  EXPECT_EQ(odd.GetSectionText(0), std::string(1, '\xFF'));
  // Values beyond the int range keep their digits and saturate their value.
  const CAddressNumber wide = ReadNumber([](PackedNumberWriter& w) { w.Sectioned().WideNumber(0xFFFFFFFFu).End(); });
  EXPECT_EQ(wide.GetSectionText(0), "4294967295");
  EXPECT_EQ(wide.GetSectionValue(0), INT_MAX);
  // An empty word is an alphabetic section without text.
  const CAddressNumber none = ReadNumber([](PackedNumberWriter& w) { w.Sectioned().Word("").Number(3).End(); });
  ASSERT_EQ(none.GetSectionCount(), 2);
  EXPECT_EQ(none.GetSectionType(0), CAddressNumber::Alphabetic);
  EXPECT_EQ(none.Format(), "3");
}

TEST(PackedNumberTest, ANinthSectionIsOutOfRange) {
  BitWriter bits;
  PackedNumberWriter w(bits);
  w.Sectioned();
  // Numbers written one after another without separators remain sections of their own, so the
  // ninth passes the limit of eight. It is raised as std::out_of_range, not as the corrupt-data
  // error of the next test.
  for (unsigned i = 1; i <= 9; ++i) w.Number(i);
  w.End();
  Stream s(bits);
  CAddressNumber n;
  try {
    n.ReadPacked(s.buffer);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "numSections greater than MaxSections");
  }
}

TEST(PackedNumberTest, AWordOfFifteenCharactersIsCorruptData) {
  // The count field can announce 15 characters, one more than a section
  // holds: the reader refuses the stream before storing any of them.
  BitWriter bits;
  PackedNumberWriter w(bits);
  // The 7 gives the reader one finished section before the failure, so the checks below can tell
  // what was kept. The count is written alone and the characters follow by hand.
  w.Sectioned().Number(7).WordCountOnly(15);
  // The fifteen characters are really there, one marker bit and eight bits apiece. The count alone
  // has to cause the error, not the end of the data.
  for (int i = 0; i < 15; ++i) bits.Bit(true).Bits('#', 8);
  w.End();
  Stream s(bits);
  CAddressNumber n;
  try {
    n.ReadPacked(s.buffer);
    ADD_FAILURE() << "no exception";
  } catch (const CGenericError& e) {
    EXPECT_EQ(e.type, ErrorHandling::ErrorType::DataFileCorrupt);
    EXPECT_EQ(e.code, ErrorHandling::ResultCode::DatafileCorrupt);
    EXPECT_NE(e.message.find("alphabetic section"), std::string::npos);
  }
  // Nothing of the word was stored.
  EXPECT_EQ(n.GetSectionCount(), 1);
  EXPECT_EQ(n.GetSectionText(1), "");
  // The reader stopped right after the count: next come the first
  // character's marker bit and the high four bits of '#' (0x23).
  EXPECT_EQ(s.buffer.ReadBits(5), 0x12u);
}

TEST(PackedNumberTest, EndOfDataPassesThrough) {
  BitWriter bits;
  PackedNumberWriter w(bits);
  w.Sectioned().Number(123);  // no end code
  CDataSourceBuffer buffer;
  // Opened directly on the written bytes and not through Stream, whose spare zero bytes would give
  // the reader something to read behind the number.
  ASSERT_FALSE(buffer.Open(bits.bytes().data(), bits.bytes().size()).IsError());
  CAddressNumber n;
  try {
    n.ReadPacked(buffer);
    ADD_FAILURE() << "no exception";
  } catch (const CGenericError& e) {
    // The buffer's own error has to come out of ReadPacked unchanged, not turned into a
    // corrupt-data error.
    EXPECT_EQ(e.message, "End of File.");
  }
}

TEST(PackedNumberTest, RangesReadTheirCodeAndOneOrTwoNumbers) {
  BitWriter bits;
  PackedNumberWriter w(bits);
  // The head holds the code and whether a second number follows. Without one, as in the next
  // range, the low number serves as the high number too.
  w.RangeHead(1, true);
  w.Plain(100);
  w.Plain(198);
  w.RangeHead(3, false);
  w.Pair(PackedNumberWriter::NumberPart(12), PackedNumberWriter::LetterPart('B'));
  w.RangeHead(2, true);
  w.Sectioned().Letter('N').Number(12).Letter('W').Number(1).End();
  w.Sectioned().Letter('N').Number(12).Letter('W').Number(99).End();
  Stream s(bits);

  CAddressRange r;
  // The ranges follow each other in one stream, so they have to be read in the order they were
  // written. The same object is used again, and each read replaces what it held.
  r.ReadPacked(s.buffer);
  EXPECT_TRUE(r.IsEqual(ParsedRange("100", "198", 1)));
  EXPECT_EQ(r.Format(), "100 to 198 Even");
  r.ReadPacked(s.buffer);
  EXPECT_EQ(r.oddEvenCode, 3);
  EXPECT_TRUE(r.IsEqual(ParsedRange("12B", "12B", 3)));
  EXPECT_EQ(r.GetKind(), CAddressRange::SingleValue);
  r.ReadPacked(s.buffer);
  EXPECT_TRUE(r.IsEqual(ParsedRange("N12W1", "N12W99", 2)));
  // Only the last section varies between the two ends: 51 lies in 1 to 99 and is odd as code 2
  // asks, whereas 50 is in between but even.
  EXPECT_TRUE(r.ContainsNumber(ParsedNumber("N12W51")));
  EXPECT_FALSE(r.ContainsNumber(ParsedNumber("N12W50")));
}

// Test-side encoder of a number in the packed format, chosen by the number's
// shape as the format allows: the one-section form, the two-section form or
// the sectioned form.
void Encode(const CAddressNumber& n, PackedNumberWriter& w) {
  const int count = n.GetSectionCount();
  // Holds for a single capital letter, the kind of text that fits the letter code; anything else
  // has to go out as a word.
  const auto plainLetter = [&](int i) {
    const std::string t = n.GetSectionText(i);
    return n.GetSectionType(i) == CAddressNumber::Alphabetic && t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z';
  };
  // A number in the two-section form has to fit in one byte, so 255 is the largest.
  const auto byteNumber = [&](int i) {
    return n.GetSectionType(i) == CAddressNumber::Numeric && n.GetSectionValue(i) <= 255;
  };
  bool noSeparators = true;
  // A number with n sections has n + 1 separator places, counting those before the first and
  // behind the last section. One used place rules out the two short forms.
  for (int i = 0; i <= count; ++i) noSeparators = noSeparators && n.GetSeparator(i) == 0;
  if (count == 1 && noSeparators && n.GetSectionType(0) == CAddressNumber::Numeric &&
      n.GetSectionValue(0) < 65536) {
    w.Plain(static_cast<std::uint32_t>(n.GetSectionValue(0)));
    return;
  }
  if (count == 2 && noSeparators && (plainLetter(0) || byteNumber(0)) && (plainLetter(1) || byteNumber(1))) {
    const auto part = [&](int i) {
      return plainLetter(i) ? PackedNumberWriter::LetterPart(n.GetSectionText(i)[0])
                            : PackedNumberWriter::NumberPart(static_cast<unsigned>(n.GetSectionValue(i)));
    };
    w.Pair(part(0), part(1));
    return;
  }
  w.Sectioned();
  // Runs one step past the last section so that a trailing separator is written too, and leaves
  // before that step would ask for a section that does not exist. An empty number writes just the
  // start and the end code.
  for (int i = 0; i <= count; ++i) {
    if (n.GetSeparator(i) != 0) w.Separator(static_cast<char>(n.GetSeparator(i)));
    if (i == count) break;
    const std::string t = n.GetSectionText(i);
    switch (n.GetSectionType(i)) {
      case CAddressNumber::Numeric:
        // Works from the value, which saturates at INT_MAX, so it suits numbers within the int
        // range such as those in the cases below.
        w.Number(static_cast<std::uint32_t>(n.GetSectionValue(i)));
        break;
      case CAddressNumber::Fraction:
        // A fraction without a short index gives a negative result and is written as two numbers:
        // "15/16" has its slash at position 2 and is split into 15 and 16.
        if (PackedNumberWriter::CommonFractionIndex(t) >= 0) {
          w.CommonFraction(static_cast<unsigned>(PackedNumberWriter::CommonFractionIndex(t)));
        } else {
          const std::size_t slash = t.find('/');
          w.Fraction(static_cast<unsigned>(std::stoul(t.substr(0, slash))),
                     static_cast<unsigned>(std::stoul(t.substr(slash + 1))));
        }
        break;
      default:
        if (plainLetter(i)) {
          w.Letter(t[0]);
        } else {
          w.Word(t);
        }
        break;
    }
  }
  w.End();
}

TEST(PackedNumberTest, NumbersAndRangesRoundTripThroughTheWriterAndReader) {
  struct RangeCase {
    const char* low;
    const char* high;
    int oddEven;
  };
  // Chosen so that each form of the format occurs: 1 is plain, 12A is a pair, and N12W3456 needs
  // sections. Several cases have equal ends, the empty pair among them.
  const RangeCase cases[] = {
      {"1", "99", 2},          {"100", "198", 1},       {"65536", "70000", 0},   {"12A", "12F", 0},
      {"A12", "A40", 0},       {"N12W3456", "N12W3498", 1}, {"12 1/2", "12 1/2", 3}, {"B-5", "B-9", 0},
      {"12 - 34", "12 - 40", 0}, {"APT 5", "APT 9", 0},  {"3/16", "15/16", 0},    {" 7-", " 9-", 2},
      {"1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 9", 0},      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", 0},
      {"A/B", "A/C", 0},       {"1.5", "1.9", 0},       {"Z", "Z", 0},           {"", "", 0},
  };
  BitWriter bits;
  PackedNumberWriter w(bits);
  for (const RangeCase& c : cases) {
    const CAddressRange r = ParsedRange(c.low, c.high, c.oddEven);
    // Equal ends are written as one number with the second-number flag off, so the reader has to
    // fill in the high end itself.
    const bool same = r.low.IsEqual(r.high);
    w.RangeHead(static_cast<unsigned>(c.oddEven), !same);
    Encode(r.low, w);
    if (!same) Encode(r.high, w);
  }
  // Made after the last range is written, because it copies the bytes that the writer holds at
  // this moment.
  Stream s(bits);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " to " + c.high);
    const CAddressRange expected = ParsedRange(c.low, c.high, c.oddEven);
    CAddressRange r;
    // The ranges lie back to back in the stream, so reading one bit too many or too few in one
    // case upsets the cases after it.
    r.ReadPacked(s.buffer);
    EXPECT_TRUE(r.IsEqual(expected));
    // The expected texts come from the parsed range and not from the table, since "12 - 34" prints
    // as "12 34".
    EXPECT_EQ(r.Format(), expected.Format());
    EXPECT_EQ(r.low.Format(), expected.low.Format());
    EXPECT_EQ(r.high.Format(), expected.high.Format());
  }
}

}  // namespace
