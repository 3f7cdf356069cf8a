// Addresses answered from the nine-digit ZIP Code of their last line, over
// the written nine-digit directory: which record each block is given, in
// the normal and the lenient run, and what the result then holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "nine_digit_fixture.h"
#include "street_start_fixture.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

struct BlockCase {
  const char* name;
  std::vector<std::string> block;
  std::string nineDigits;
  bool normal;   // the normal run accepts a record
  bool lenient;  // the lenient run after it does
  // Of the accepted record, after the run that accepted it:
  std::string deliveryLine;
  std::int32_t deliveryPoint;
  std::int32_t recordTypeCode;
  std::string matchedSecondary;
  std::int32_t matchedIndex;
};

std::vector<BlockCase> BlockCases() {
  const std::string last = "PITTSBURGH PA 15201-";
  return {
      {"street", {"123 MAIN ST", last + "1001"}, "152011001", true, true, "123 MAIN ST ", 23, 17, "", 0},
      {"hyphen only lenient", {"123 - 45 MAIN ST", last + "1001"}, "152011001", false, true, "123 MAIN ST ", 23, 17,
       "", 0},
      {"hyphen unit of a highrise", {"123 - 45 MAIN ST", last + "1003"}, "152011003", true, true,
       "123 MAIN ST APT 45", 45, 49, "45", 0},
      {"letter unit of a highrise", {"123A MAIN ST", last + "1002"}, "152011002", true, true, "123 MAIN ST APT A",
       73, 49, "A", 0},
      {"unit word of a highrise", {"123 MAIN ST APT C", last + "1002"}, "152011002", true, true,
       "123 MAIN ST APT C", 75, 49, "C", 0},
      {"unit on the line above", {"APT C", "123 MAIN ST", last + "1002"}, "152011002", true, true,
       "123 MAIN ST APT C", 75, 49, "C", 0},
      {"second unit", {"123 MAIN ST STE 5", last + "1001"}, "152011001", true, true, "123 MAIN ST STE 5", 23, 17,
       "5", 0},
      {"box", {"PO BOX 17", last + "0100"}, "152010100", true, true, "PO BOX 17", 17, 48, "17", 0},
      {"box spelled apart", {"P O BOX 17", last + "0100"}, "152010100", false, true, "PO BOX 17", 17, 48, "17", 0},
      {"route", {"RR 2 BOX 5", last + "0200"}, "152010200", true, true, "RR 2 BOX 5", 5, 36, "5", 0},
      {"firm top line", {"ACME CO", "123 MAIN ST", last + "1004"}, "152011004", true, true, "123 MAIN ST ", 23, 57,
       "", 0},
      {"other top line", {"XYZ INC", "123 MAIN ST", last + "1004"}, "152011004", true, true, "123 MAIN ST ", 23, 17,
       "", 2},
      {"county road", {"150 CR12", last + "1010"}, "152011010", false, true, "150 COUNTY ROAD 12 ", 50, 17, "", 0},
      {"us highway", {"150 US HWY 12", last + "1011"}, "152011011", false, true, "150 US HIGHWAY 12 ", 50, 17, "", 0},
      {"number outside the range", {"250 MAIN ST", last + "1001"}, "152011001", false, false, "", -1, 0, "", -1},
      {"eight digits", {"123 MAIN ST", last + "1001"}, "15201100", false, false, "", -1, 0, "", -1},
  };
}

void ExpectAccepted(const NineDigitEngine& open, const BlockCase& c) {
  const LookupResult& r = open.result;
  EXPECT_EQ(FixedText(r.deliveryLine), c.deliveryLine);
  EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint);
  EXPECT_EQ(r.recordTypeCode, c.recordTypeCode);
  EXPECT_EQ(FixedText(r.nineDigit.matchedSecondaryNumber), c.matchedSecondary);
  EXPECT_EQ(r.GetNineDigitMatch(), 1);
}

TEST(NineDigitZipProcessorTest, BlocksAreAnsweredByTheRecordTheirLinesFit) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE(c.name);
    open.ResetResult();
    ASSERT_TRUE(open.Scan(c.block, c.nineDigits));
    const bool normal = open.Run(0);
    EXPECT_EQ(normal, c.normal);
    if (normal) {
      ExpectAccepted(open, c);
      EXPECT_EQ(open.Builder().MatchedRecordIndex(), c.matchedIndex);
      continue;
    }
    open.ResetResult();
    const bool lenient = open.Run(1);
    EXPECT_EQ(lenient, c.lenient);
    if (lenient) ExpectAccepted(open, c);
    if (!lenient) {
      EXPECT_EQ(open.result.GetNineDigitMatch(), 0);
    }
  }
}

TEST(NineDigitZipProcessorTest, AHighriseTriedOnALineEndsTheWalkUpwards) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  const std::string last = "PITTSBURGH PA 15201-1002";
  // The line above the street line would fit, but the highrise record of
  // the street line stops the walk there.
  ASSERT_TRUE(open.Scan({"123 MAIN ST APT B", "123 MAIN ST", last}, "152011002"));
  EXPECT_FALSE(open.Run(0));
  ASSERT_TRUE(open.Scan({"123 MAIN ST APT B", "PITTSBURGH PA 15201-1002"}, "152011002"));
  EXPECT_TRUE(open.Run(0));
  EXPECT_EQ(open.result.nineDigit.streetLine, 1);
  // The streets of 1001 have no highrise: the walk goes on to the line
  // above.
  open.ResetResult();
  ASSERT_TRUE(open.Scan({"123 MAIN ST", "ATTN SHIPPING", "PITTSBURGH PA 15201-1001"}, "152011001"));
  EXPECT_TRUE(open.Run(0));
  EXPECT_EQ(open.result.nineDigit.streetLine, 2);
}

TEST(NineDigitZipProcessorTest, TheResultTakesTheRecordsCodesAndTheNineDigits) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001"));
  ASSERT_TRUE(open.Run(0));
  const LookupResult& r = open.result;
  EXPECT_EQ(r.assignedCodes.zip, 15201);
  EXPECT_EQ(r.assignedCodes.zip4, 1001);
  EXPECT_EQ(FixedText(r.nineDigit.lastLine), "PITTSBURGH " + std::string(FixedText(r.stateName)) + " 15201-1001-23");
  EXPECT_EQ(FixedText(r.parsed.parsedCity), "PITTSBURGH");
  EXPECT_EQ(r.nineDigit.barcodeDigits, "15201100123");
  EXPECT_EQ(FixedText(r.carrierRoute), "C012");
  EXPECT_EQ(r.carrierRouteCode, 8204);
  EXPECT_EQ(r.recordKind, 2);
  EXPECT_EQ(r.recordTypeLetter, 'S');
  EXPECT_EQ(FixedText(r.streetName), "MAIN");
  EXPECT_EQ(FixedText(r.parsed.parsedSuffix), "ST");
  EXPECT_EQ(FixedText(r.parsed.parsedPrimaryNumber), "123");
  EXPECT_EQ(r.nineDigit.lacsListed, 1);
  EXPECT_EQ(open.Engine().BinaryWorkspace().lacsByte, 1);
  EXPECT_EQ(r.hasDeliveryPoint, 1);
  EXPECT_EQ(r.addonLow, 1001);
  EXPECT_EQ(open.Engine().Bfbuf().address_line, 1);
}

TEST(NineDigitZipProcessorTest, WordsRightOfTheMatchAreExtraneousUnlessAStrayDirectional) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  struct ExtraCase {
    std::string line, extraneous;
  };
  const std::vector<ExtraCase> cases = {{"123 MAIN ST XYZ", "XYZ"}, {"123 MAIN ST XYZ ABC", "XYZ ABC"},
                                        {"123 MAIN ST N", ""},      {"123 MAIN ST", ""}};
  for (const ExtraCase& c : cases) {
    SCOPED_TRACE(c.line);
    open.ResetResult();
    ASSERT_TRUE(open.Scan({c.line, "PITTSBURGH PA 15201-1001"}, "152011001"));
    ASSERT_TRUE(open.Run(0));
    EXPECT_EQ(FixedText(open.result.parsed.parsedSecondaryText), c.extraneous);
  }
}

TEST(NineDigitZipProcessorTest, TheLenientRunReadsDirectionalsAndSuffixesThroughTheLexicon) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"123 NORTH MAIN STREET", "PITTSBURGH PA 15201-1001"}, "152011001"));
  // The format analysis's entries: NORTH a directional, STREET a suffix.
  const LexiconCode north{1, 'N', static_cast<std::uint8_t>(GetDirectionalCode("N"))};
  const LexiconCode street{0, 'N', kSuffixStreetCode};
  LexiconEntryList lexicon;
  lexicon.count = 2;
  lexicon.entries[0] = LexiconEntry{.score = 100, .length = 5, .code = &north};
  lexicon.entries[1] = LexiconEntry{.score = 100, .length = 6, .code = &street};
  WordGroup& line = open.Engine().TextTable().groups[1];
  ASSERT_EQ(line.wordCount, 4);
  line.words[2].lexiconFirst = 0;  // NORTH
  line.words[2].lexiconCount = 1;
  line.words[0].lexiconFirst = 1;  // STREET
  line.words[0].lexiconCount = 1;
  open.Builder().SetLexiconList(&lexicon);
  EXPECT_FALSE(open.Run(0));
  open.ResetResult();
  ASSERT_TRUE(open.Run(1));
  EXPECT_EQ(FixedText(open.result.parsed.parsedPreDirectional), "N");
  EXPECT_EQ(FixedText(open.result.parsed.parsedSuffix), "ST");
  EXPECT_EQ(FixedText(open.result.deliveryLine), "123 MAIN ST ");
  open.Builder().SetLexiconList(nullptr);
}

TEST(NineDigitZipProcessorTest, TheMatchedIndexOutlivesALookupThatAcceptsNothing) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  EXPECT_EQ(open.Builder().MatchedRecordIndex(), -1);
  ASSERT_TRUE(open.Scan({"XYZ INC", "123 MAIN ST", "PITTSBURGH PA 15201-1004"}, "152011004"));
  ASSERT_TRUE(open.Run(0));
  EXPECT_EQ(open.Builder().MatchedRecordIndex(), 2);
  open.ResetResult();
  ASSERT_TRUE(open.Scan({"999 ELM ST", "PITTSBURGH PA 15201-1001"}, "152011001"));
  EXPECT_FALSE(open.Run(0));
  EXPECT_EQ(open.Builder().MatchedRecordIndex(), 2);
}

TEST(NineDigitZipProcessorTest, APmbAfterTheStreetIsTakenIntoTheDeliveryLine) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"123 MAIN ST PMB 77", "PITTSBURGH PA 15201-1001"}, "152011001"));
  ASSERT_TRUE(open.Run(0));
  EXPECT_EQ(open.result.GetPmbNumber(), "77");
  EXPECT_EQ(open.result.pmbKind, 2);
  EXPECT_EQ(open.result.nineDigit.pmbLine, 1);
  EXPECT_EQ(FixedText(open.result.deliveryLine), "123 MAIN ST PMB 77");
}

// The second control step's nine-digit step: a block whose delivery line no
// kind matched, with a nine-digit ZIP Code on its last line, is answered by
// the lenient run and completed there (its lines kept: the delivery line of
// the three becomes the alternate line), and the control kind's
// finishing leaves the answer's add-on and delivery point as they are. A
// lenient run that accepts nothing clears the ordinal and joined-word flags
// its line tries leave behind.
TEST(NineDigitZipProcessorTest, TheSecondControlStepCompletesTheLenientAnswer) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  const ScopedOptions nineDigitStep(std::map<Option, int>{{Option::kNineDigitRules, 1}});
  const std::string last = "PITTSBURGH PA 15201-";
  const struct {
    const char* name;
    std::vector<std::string> block;
    bool answered;
    std::int32_t addOn;
    std::int32_t deliveryPoint;
    const char* alternateLine;
  } cases[] = {
      {"accepted leniently", {"XYZ INC", "123 - 45 MAIN ST", last + "1001"}, true, 1001, 23, "123 - 45 MAIN ST"},
      {"number outside the range", {"XYZ INC", "250 MAIN ST", last + "1001"}, false, 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(open.Scan(c.block, "152011001"));
    // The normal run looks the ZIP+4 up and accepts nothing.
    ASSERT_FALSE(open.Run(0));
    auto data = std::make_unique<vqm::LookupData>();
    for (auto line = c.block.rbegin(); line != c.block.rend(); ++line) {
      std::string text = *line;
      data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    }
    ZIP5& engine = open.Engine();
    engine.lookupContext.currentResult = &data->result;
    engine.kindSearches.street = [](int) { return 1; };
    data->result.nineDigit.ordinalSuffixFlag = 1;
    data->result.nineDigit.joinedWordFlag = 1;
    AFBUF& a = engine.Afbuf();
    a.city.Init(0, 0);
    a.zip = 15201;
    a.zip_present = 1;
    a.zip_on_file = 1;
    a.zip_kind = 3;
    a.zip_position = engine.TextTable().groups[0].words[0].LastPosition();
    a.street_start = 0;
    a.addon_read = 1;
    a.addon_count = 1;
    std::strcpy(a.barcode_digits, "152011001");
    engine.b_control_processor(data.get());
    engine.lookupContext.currentResult = &open.result;
    const LookupResult& r = data->result;
    EXPECT_EQ(engine.lookupContext.nineDigitHandled, c.answered ? 1 : 0);
    EXPECT_EQ(r.GetNineDigitMatch(), c.answered ? 1 : 0);
    if (c.answered) {
      EXPECT_EQ(r.assignedCodes.zip, 15201);
      EXPECT_EQ(r.assignedCodes.zip4, c.addOn);
      EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint);
      EXPECT_EQ(r.recordTypeLetter, 'S');
      EXPECT_EQ(FixedText(r.alternateLine), c.alternateLine);
    } else {
      EXPECT_EQ(r.nineDigit.ordinalSuffixFlag, 0);
      EXPECT_EQ(r.nineDigit.joinedWordFlag, 0);
    }
    EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
  }
}

// Street addresses the directory lists among the numbers held out without a
// default: the record's street-name group and header ordinal are the
// listing keys (MAIN is group 0, header 0), the number must match, and only
// street records are asked.
TEST(NineDigitZipProcessorTest, AListedStreetAddressIsMarkedOnTheResult) {
  testkit::DirectoryDescription d = NineDigitDirectory();
  // Keys of digits stand left-aligned in their ten bytes, zero-filled (the
  // form a number takes after losing its leading zeros); the records run in
  // the order of ZIP Code, key and kind.
  const auto key = [](const std::string& number) { return number + std::string(10 - number.size(), '\0'); };
  d.holdouts = {{.zip = 15201, .level = 0, .value = 0, .key = key("123")},
                {.zip = 15201, .level = 0, .value = 0, .key = key("17")},
                {.zip = 15201, .level = 1, .value = 0, .key = key("131")},
                {.zip = 15201, .level = 0, .value = 1, .key = key("141")},
                {.zip = 15202, .level = 0, .value = 0, .key = key("151")}};
  NineDigitEngine open(d);
  ASSERT_TRUE(open.Opened());
  struct Case {
    std::vector<std::string> block;
    std::string nineDigits;
    std::uint8_t listed;
  } const cases[] = {
      {{"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001", 1},
      {{"125 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001", 0},  // another number
      {{"131 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001", 0},  // listed under another header
      {{"141 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001", 0},  // listed under another group
      {{"151 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001", 0},  // listed for another ZIP Code
      {{"PO BOX 17", "PITTSBURGH PA 15201-0100"}, "152010100", 0},    // not a street record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.front());
    open.ResetResult();
    ASSERT_TRUE(open.Scan(c.block, c.nineDigits));
    ASSERT_TRUE(open.Run(0));
    EXPECT_EQ(open.result.nineDigit.listedAddress, c.listed);
  }
}

}  // namespace
}  // namespace tarnwicktest
