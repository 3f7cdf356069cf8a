// Secondary numbers rewritten into the form of their directory range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/six_bit_code.h"
#include "lookup/zip5.h"
#include "packed_number_samples.h"
#include "street/candidates/street_choice.h"
#include "street/secondary/secondary_number_format.h"
#include "street/secondary/secondary_range_template.h"
#include "street/secondary/secondary_stage.h"
#include "testing/tarnwick_directory.h"

namespace {

// The codes of a reading text ("[CG]" is one character read as C or G).
std::vector<std::uint8_t> InputCodes(std::string_view text) {
  const packed_samples::Reading reading = packed_samples::ReadingOf(text);
  // Code 0 ends a reading. Cutting there makes the vector's size the number of codes, which the
  // callers use as the length.
  const auto end = std::find(reading.begin(), reading.end(), std::uint8_t{0});
  return {reading.begin(), end};
}

// Returns codes held in a string, not readable text. Its size is the count to pass on, and its
// data can be cast to the byte pointer the formatter takes.
std::string CodesText(std::string_view text) {
  const std::vector<std::uint8_t> codes = testkit::TarnwickCodes(text);
  return {codes.begin(), codes.end()};
}

std::string Characters(std::string_view codes) {
  std::string text;
  // Plain char may be signed, so the code is made unsigned before it serves as a table index.
  for (const char c : codes) text.push_back(SixBitCharacterCode[static_cast<std::uint8_t>(c)]);
  return text;
}

// The template as text: fixed characters decoded, 'p' and 'q' as they are.
std::string TemplateText(const RangeTemplate& range) {
  std::string text;
  // Only the first length codes belong to the template; the rest of the array is ignored.
  for (std::int32_t i = 0; i < range.length; ++i) {
    const std::uint8_t code = range.codes[static_cast<std::size_t>(i)];
    // The two markers are characters already and must not go through the code table.
    text.push_back(code == kVaryingLetter || code == kVaryingNumber ? static_cast<char>(code)
                                                                     : SixBitCharacterCode[code]);
  }
  return text;
}

// Fills only the two ends and their counts; the template and its values are left for
// BuildRangeTemplate. The copies are not bounded by the arrays, and the longest texts used here
// have ten codes.
RangeTemplate RangeOf(std::string_view low, std::string_view high) {
  RangeTemplate range;
  const std::vector<std::uint8_t> lowCodes = testkit::TarnwickCodes(low);
  const std::vector<std::uint8_t> highCodes = testkit::TarnwickCodes(high);
  range.lowCount = static_cast<std::int32_t>(lowCodes.size());
  range.highCount = static_cast<std::int32_t>(highCodes.size());
  std::copy(lowCodes.begin(), lowCodes.end(), range.low.begin());
  std::copy(highCodes.begin(), highCodes.end(), range.high.begin());
  return range;
}

// length counts codes, not written characters: 12[C2] has length 3. spareText stays empty, so
// whatever it holds after a call came from the formatter.
StreetChoice ChoiceOf(std::string_view reading) {
  StreetChoice choice;
  const std::vector<std::uint8_t> codes = InputCodes(reading);
  choice.text.assign(codes.begin(), codes.end());
  choice.length = static_cast<std::int32_t>(codes.size());
  return choice;
}

// Formats the reading against the range in mode 0 into the choice.
std::string FormatInto(ZIP5& engine, std::string_view low, std::string_view high, std::string_view reading,
                       bool replace = false, bool strip = false) {
  // The choice is both the input of mode 0 and, with the write flag set, the place of the output
  // in spareText. An empty result means the reading did not fit the range.
  StreetChoice choice = ChoiceOf(reading);
  const std::string lowCodes = CodesText(low);
  // The codes carry no terminator, so their counts are passed along. An empty high text gives a
  // count of 0, which stands for a range without a high end.
  const std::string highCodes = CodesText(high);
  engine.Secondary().FormatSecondaryNumber(
      0, static_cast<std::int32_t>(lowCodes.size()), static_cast<std::int32_t>(highCodes.size()),
      reinterpret_cast<const std::uint8_t*>(lowCodes.data()), reinterpret_cast<const std::uint8_t*>(highCodes.data()),
      replace, strip, true, &choice, nullptr, 0);
  return Characters(choice.spareText);
}

std::string WorkspaceOutput(ZIP5& engine) {
  const auto* field = engine.BinaryWorkspace().headArea.data() + kWorkspaceOutputSecondary;
  // Built with an explicit length, so zero bytes in the field are kept and can be compared; a
  // string built from the pointer alone would stop at the first one.
  return std::string(reinterpret_cast<const char*>(field), kSecondaryCharacters);
}

TEST(SecondaryRangeTemplateTest, LowAndHighTextsGiveFixedCharactersAndOneVaryingPart) {
  struct Case {
    const char* low;
    const char* high;
    const char* expected;
    std::int32_t lowValue;
    std::int32_t highValue;
  };
  // Numbers of equal length keep their shared leading digits: 0100-0199 fixes 01 and varies 00 to
  // 99. Numbers of different length vary as a whole, so 1-100 is q with 1 to 100 although both
  // begin with 1. For a letter the values are its codes; in 100A-199B the values 0 and 99 belong
  // to the number, not to A and B.
  const Case cases[] = {
      {"0100", "0199", "01q", 0, 99},
      {"1", "100", "q", 1, 100},
      {"A", "F", "p", testkit::TarnwickCode('A'), testkit::TarnwickCode('F')},
      {"12A", "12F", "12p", testkit::TarnwickCode('A'), testkit::TarnwickCode('F')},
      {"1A", "3A", "qA", 1, 3},
      {"B1", "B9", "Bq", 1, 9},
      {"7", "7", "7", 0, 0},
      // Two parts vary: the more significant number keeps its values.
      {"100A", "199B", "1qp", 0, 99},
      // A high text longer than the low one: the template is no longer
      // than the low text.
      {"9", "1000000000", "q", 9, 1000000000},
      // Ten nines do not fit a 32-bit value; the high value is held at the
      // largest one.
      {"1", "9999999999", "q", 1, 2147483647},
  };
  for (const Case& c : cases) {
    // The template is built in place, so each case starts from a new range.
    RangeTemplate range = RangeOf(c.low, c.high);
    BuildRangeTemplate(range);
    EXPECT_EQ(TemplateText(range), c.expected) << c.low << "-" << c.high;
    // A template of fixed characters only, such as 7-7, has no varying part whose values could be
    // compared.
    if (std::string_view(c.expected).find_first_of("pq") != std::string_view::npos) {
      EXPECT_EQ(range.lowValue, c.lowValue) << c.low << "-" << c.high;
      EXPECT_EQ(range.highValue, c.highValue) << c.low << "-" << c.high;
    }
  }
}

TEST(SecondaryRangeTemplateTest, NextRangeLetterTakesTheLastReadingInRangeAndWraps) {
  const std::vector<std::uint8_t> text = InputCodes("[CG] [XB]");
  // The cursor is given a pointer into text, so the vector has to outlive it. It covers three
  // codes: the doubtful C or G, the blank and the doubtful X or B.
  SecondaryCursor cursor{text.data(), static_cast<std::int32_t>(text.size())};
  cursor.lowLetter = testkit::TarnwickCode('A');
  cursor.highLetter = testkit::TarnwickCode('F');
  EXPECT_EQ(NextRangeLetter(cursor), testkit::TarnwickCode('C'));
  // The blank is passed over; of X and B only B lies in A to F.
  EXPECT_EQ(NextRangeLetter(cursor), testkit::TarnwickCode('B'));
  // The end of the text: the cursor starts over.
  EXPECT_EQ(NextRangeLetter(cursor), testkit::TarnwickCode('C'));
  // Only the limits change, not the position. None of C, G, X and B lies in M to P, so the answer
  // is 0 wherever the search starts.
  cursor.lowLetter = testkit::TarnwickCode('M');
  cursor.highLetter = testkit::TarnwickCode('P');
  EXPECT_EQ(NextRangeLetter(cursor), 0);
}

TEST(SecondaryNumberFormatTest, InputIsRewrittenInTheRangesForm) {
  struct Case {
    const char* low;
    const char* high;
    const char* reading;
    const char* expected;
  };
  // An empty expected text means no fit. 0050 against 1-100 is read as 50 and written without its
  // zeros, while 0150 is 150 and too large. In 1[2Z] only 2 is a digit, giving 12; in 1[25] both
  // 12 and 15 lie in 1 to 20, so nothing decides between them.
  const Case cases[] = {
      {"0100", "0199", "0150", "0150"},
      {"1", "100", "0050", "50"},
      {"1", "100", "0150", ""},
      {"A", "F", "[CG]", "C"},
      {"A", "F", "G", ""},
      {"12A", "12F", "12[C2]", "12C"},
      {"12A", "12F", "12-C", "12C"},
      // A fixed character stands for the input character it faces.
      {"1A", "9A", "5B", "5A"},
      {"1", "20", "1[2Z]", "12"},
      {"1", "20", "1[25]", ""},
      {"1", "20", "1-", "1"},
      // Without a high end, or with equal ends, the low text stands.
      {"PH", "", "12", "PH"},
      {"5", "5", "7", "5"},
      // A number read over a long input yields more than the ten codes the
      // output holds: it does not fit.
      {"01", "09", "000000000005", ""},
      {"01", "09", "0005", "0005"},
  };
  // One engine serves all cases, so a refused reading must leave nothing behind that changes the
  // next result.
  ZIP5 engine;
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInto(engine, c.low, c.high, c.reading), c.expected)
        << c.low << "-" << c.high << " " << c.reading;
  }
}

TEST(SecondaryNumberFormatTest, ReplaceAndStripFlagsPrepareTheInput) {
  ZIP5 engine;
  // The hyphen of 12-C is passed over without any flag, but the slash needs the replace flag.
  // Without it the varying letter is not found and only the fixed 12 comes out, not an empty text.
  EXPECT_EQ(FormatInto(engine, "12A", "12F", "12/C", true), "12C");
  EXPECT_EQ(FormatInto(engine, "12A", "12F", "12/C", false), "12");
  // Stripping drops the digits before the letter, so 12C can be tried against A-F as C;
  // unstripped, it does not fit.
  EXPECT_EQ(FormatInto(engine, "A", "F", "12C", false, true), "C");
  EXPECT_EQ(FormatInto(engine, "A", "F", "12C", false, false), "");
}

TEST(SecondaryNumberFormatTest, WithoutTheWriteFlagTheWorkspaceFieldIsZeroFilled) {
  ZIP5 engine;
  // Filled with a nonzero byte, so zeros found later were written by the call and not left from
  // the start.
  engine.BinaryWorkspace().headArea.fill(0xEE);
  StreetChoice choice = ChoiceOf("0150");
  const std::string low = CodesText("0100");
  const std::string high = CodesText("0199");
  engine.Secondary().FormatSecondaryNumber(0, 4, 4, reinterpret_cast<const std::uint8_t*>(low.data()),
                                           reinterpret_cast<const std::uint8_t*>(high.data()), false, false, false,
                                           &choice, nullptr, 7);
  // The field holds ten codes: four for 0150, then six zeros.
  EXPECT_EQ(Characters(WorkspaceOutput(engine).substr(0, 4)), "0150");
  EXPECT_EQ(WorkspaceOutput(engine).substr(4), std::string(6, '\0'));
  EXPECT_EQ(engine.BinaryWorkspace().headArea[kWorkspaceCallerByte], 7);
  // The choice's own text is left alone.
  EXPECT_EQ(choice.spareText, "");
}

TEST(SecondaryNumberFormatTest, CharacterModeWritesTheOutputRecordAfterThePaddingZeros) {
  struct Case {
    const char* low;
    const char* high;
    const char* input;
    std::int32_t padding;
    const char* expected;
  };
  // In this mode the ends are plain characters, which is why their lengths come from strlen, and
  // the input c comes out as C. For 001-099 the input 5 with two padding zeros is taken as 005;
  // 500 does not fit and gives an empty text.
  const Case cases[] = {
      {"A", "F", "c", 0, "C"},
      {"001", "099", "5", 2, "005"},
      {"001", "099", "500", 0, ""},
      {"PH", "", "9", 0, "PH"},
  };
  for (const Case& c : cases) {
    // The padding values are engine state, so a new engine keeps one case's padding out of the
    // next.
    ZIP5 engine;
    engine.BinaryWorkspace().headArea.fill(0xEE);
    engine.lookupContext.secondaryPaddingFlag = c.padding > 0 ? 1 : 0;
    engine.lookupContext.secondaryPaddingCount = c.padding;
    // The old text must be replaced in each case, even when the input does not fit and the new
    // text is empty.
    SecondaryOutputRecord record{c.input, "old"};
    engine.Secondary().FormatSecondaryNumber(
        3, static_cast<std::int32_t>(std::strlen(c.low)), static_cast<std::int32_t>(std::strlen(c.high)),
        reinterpret_cast<const std::uint8_t*>(c.low), reinterpret_cast<const std::uint8_t*>(c.high), false, false,
        false, nullptr, &record, 0);
    EXPECT_EQ(record.secondary, c.expected) << c.low << "-" << c.high << " " << c.input;
    // No choice: the workspace's output secondary is zero-filled.
    EXPECT_EQ(WorkspaceOutput(engine), std::string(10, '\0'));
    EXPECT_EQ(engine.BinaryWorkspace().headArea[kWorkspaceCallerByte], 0);
  }
}

TEST(SecondaryNumberFormatTest, PackedTextsTakeTheirTableSizeAndDecodeAtMostTenCharacters) {
  // The sizes agree with a four-bit count followed by six bits a character, rounded up to whole
  // bytes: three characters take 4 + 18 = 22 bits, so 3 bytes. A count of 0 or above ten gives 0.
  const std::int32_t bytes[] = {0, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 0, 0, 0, 0, 0};
  for (std::int32_t n = 0; n < 16; ++n) EXPECT_EQ(PackedSecondaryBytes(n), bytes[n]) << n;

  char out[16];
  // The x marks show which bytes the decoder writes: a null text writes none, not even a
  // terminator.
  std::fill(std::begin(out), std::end(out), 'x');
  DecodePackedSecondary(nullptr, out);
  EXPECT_EQ(out[0], 'x');
  DecodePackedSecondary(testkit::TarnwickCountedText("12A").data(), out);
  EXPECT_STREQ(out, "12A");

  // A count of 15 over twelve digits: ten are decoded, then the end.
  std::vector<std::uint8_t> packed = testkit::TarnwickCountedText("1234567890");
  // The count is the upper half of the first byte. The lower half already belongs to the first
  // character and is kept.
  packed[0] = static_cast<std::uint8_t>(0xF0 | (packed[0] & 0x0F));
  // Fifteen characters would take 4 + 90 bits, or 12 bytes, so the buffer is made long enough for
  // the false count. The added bytes are nonzero and would not pass for an end of text.
  packed.resize(16, 0xFF);
  std::fill(std::begin(out), std::end(out), 'x');
  DecodePackedSecondary(packed.data(), out);
  EXPECT_STREQ(out, "1234567890");
  // Ten characters and the terminator fill positions 0 to 10; position 11 must be untouched.
  EXPECT_EQ(out[11], 'x');
}

TEST(SecondaryNumberFormatTest, RecordTextsAreKeptRawAndFormatted) {
  ZIP5 engine;
  const std::vector<std::uint8_t> low = testkit::TarnwickCountedText("0100");
  const std::vector<std::uint8_t> high = testkit::TarnwickCountedText("0199");
  // A reference into the engine's workspace, so it shows what each later call has written.
  const auto& head = engine.BinaryWorkspace().headArea;
  StreetChoice choice = ChoiceOf("0150");
  engine.Secondary().DecodeRecordSecondary(low.data(), high.data(), 0, false, false, true, 3, &choice, nullptr);
  EXPECT_EQ(Characters(choice.spareText), "0150");
  // Four characters pack into 4 bytes, so this compares the whole packed text, count included,
  // with the copy in the workspace.
  EXPECT_TRUE(std::equal(low.begin(), low.begin() + 4, head.begin() + kWorkspaceRawLow));
  EXPECT_TRUE(std::equal(high.begin(), high.begin() + 4, head.begin() + kWorkspaceRawHigh));

  // Without a high end the low text is both, and it is the output.
  const std::vector<std::uint8_t> single = testkit::TarnwickCountedText("BSMT");
  // A new choice clears the 0150 of the first call, so BSMT can only come from the second.
  choice = ChoiceOf("12");
  engine.Secondary().DecodeRecordSecondary(single.data(), nullptr, 0, false, false, true, 0, &choice, nullptr);
  EXPECT_EQ(Characters(choice.spareText), "BSMT");
  EXPECT_TRUE(std::equal(single.begin(), single.begin() + 4, head.begin() + kWorkspaceRawHigh));

  // Without a low text nothing happens.
  choice = ChoiceOf("12");
  // The low text decides: even with a high text present, the call must return before it touches
  // the choice's output.
  choice.spareText = "kept";
  engine.Secondary().DecodeRecordSecondary(nullptr, high.data(), 0, false, false, true, 0, &choice, nullptr);
  EXPECT_EQ(choice.spareText, "kept");
}

}  // namespace

namespace {

TEST(SecondaryNumberFormatTest, ModesOneAndTwoReadTheWorkspaceInputAndModeZeroClearsIt) {
  ZIP5 engine;
  auto& tail = engine.BinaryWorkspace().tailArea;
  const std::vector<std::uint8_t> input = InputCodes("0[1I]2[5S]");
  const std::string low = CodesText("0100");
  const std::string high = CodesText("0199");
  for (const std::int32_t mode : {1, 2}) {
    // Written again for each mode, so that mode 2 does not depend on what mode 1 leaves in the
    // workspace.
    tail[kWorkspaceInputSecondaryLength] = static_cast<std::uint8_t>(input.size());
    std::copy(input.begin(), input.end(), tail.begin() + kWorkspaceInputSecondary);
    // The choice's own text (mode 0's input) is not read.
    StreetChoice choice = ChoiceOf("0188");
    engine.Secondary().FormatSecondaryNumber(mode, 4, 4, reinterpret_cast<const std::uint8_t*>(low.data()),
                                             reinterpret_cast<const std::uint8_t*>(high.data()), false, false, true,
                                             &choice, nullptr, 0);
    EXPECT_EQ(Characters(choice.spareText), "0125") << mode;
    EXPECT_EQ(tail[kWorkspaceInputSecondaryLength], input.size()) << mode;
  }
  // Mode 0 runs on the same engine, whose workspace still holds the input of the loop. It must
  // take 0188 from the choice and leave the stored length at 0.
  EXPECT_EQ(FormatInto(engine, "0100", "0199", "0188"), "0188");
  EXPECT_EQ(tail[kWorkspaceInputSecondaryLength], 0);
}

}  // namespace
