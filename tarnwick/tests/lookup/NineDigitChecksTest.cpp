// The engine's checks and conversions around the nine-digit path: unit
// words at the start of a line, the Puerto Rico state of the open
// directory, carrier-route texts, and the assigned codes and PMB number of
// a result; and first lookups on eight engines at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/open/unit_word_list.h"
#include "lookup/engine_conversions.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "nine_digit_fixture.h"
#include "support/fixed_text.h"
#include "testing/tarnwick_directory.h"
#include "testing/zip_move_file.h"

namespace tarnwicktest {
namespace {

// The fixture's Scan takes the last line at the end, and the scanned line then answers to index 1.
// The first word alone decides, and it must match whole: "APTS 4" and "123 APT" fail, while "STE"
// passes without a number after it.
TEST(NineDigitChecksTest, ALineBeginningWithAUnitWordIsKnown) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  struct UnitCase {
    std::string line;
    bool unitWord;
  };
  const std::vector<UnitCase> cases = {{"APT 4", true},        {"POSTMASTER", true}, {"APTS 4", false},
                                       {"BLDG C", true},       {"RR 2 BOX 5", true}, {"123 APT", false},
                                       {"STE", true},          {"PH 2", true},       {"PO BOX 17", true}};
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(open.Scan({c.line, "PITTSBURGH PA 15201"}, ""));
    const ZIP5& engine = open.Engine();
    EXPECT_EQ(engine.IsUnitWordAt(1), c.unitWord);
    // Two lines were scanned, so indexes 0 and 1 are the valid ones. The index one past the end
    // and a negative index must both answer false.
    EXPECT_FALSE(engine.IsUnitWordAt(2));  // the number of groups
    EXPECT_FALSE(engine.IsUnitWordAt(-1));
  }
  const std::vector<std::string> expected = {"PO",   "RR",   "APT",        "LOT",  "STE", "RM",   "UNIT", "FL",   "TRLR",
                                             "APT",  "POSTMASTER", "LBBY", "PH",  "BSMT", "FRNT", "OFC",  "SIDE", "BLDG"};
  // Vector equality compares order and length too, so adding, dropping or moving a word in the
  // list fails here. "APT" stands in it twice, at positions 2 and 9.
  EXPECT_EQ(UnitWordList(), expected);
}

TEST(NineDigitChecksTest, PuertoRicoIsTheStateTheOpenDirectoryNames) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  EXPECT_EQ(PuertoRicoStateNumber(), kPuertoRicoState);
  ZIP5& engine = open.Engine();
  AFBUF& afbuf = engine.Afbuf();
  // A start value of -2 is neither a state number nor the -1 for no state, so the check below
  // shows that the call wrote it.
  std::int32_t state = -2;
  afbuf.city.SetStateIndex(kPuertoRicoState);
  afbuf.street_start = 17;
  // Mode 1 compares the city's state with the directory's Puerto Rico number, keeps the outcome as
  // the flag that other modes read, and copies street_start into street_start_copy.
  EXPECT_TRUE(engine.DetectPuertoRico(1, state));
  EXPECT_EQ(state, kPuertoRicoState);
  EXPECT_EQ(afbuf.street_start_copy, 17);
  afbuf.city.SetStateIndex(3);
  EXPECT_TRUE(engine.DetectPuertoRico(0, state));  // other modes only read the flag
  EXPECT_FALSE(engine.DetectPuertoRico(1, state));
  // The state handed back is the directory's number for Puerto Rico, not the state of the city at
  // hand. It stays the same although the city is now in state 3 and the call answered false.
  EXPECT_EQ(state, kPuertoRicoState);
}

TEST(NineDigitChecksTest, WithoutAKindEntryOfScfSixNoStateIsPuertoRico) {
  testkit::DirectoryDescription d = NineDigitDirectory();
  // The Puerto Rico number is taken from the directory's SCF entries, so clearing them leaves it
  // at -1.
  d.scfs.clear();
  NineDigitEngine open(d);
  ASSERT_TRUE(open.Opened());
  EXPECT_EQ(PuertoRicoStateNumber(), -1);
  std::int32_t state = 0;
  // The city state -1 is the case to watch: it equals the -1 that stands for no Puerto Rico
  // number, and a bare comparison of the two would wrongly answer true.
  for (const std::int32_t cityState : {0, 1, -1}) {
    open.Engine().Afbuf().city.SetStateIndex(cityState);
    EXPECT_FALSE(open.Engine().DetectPuertoRico(1, state));
    EXPECT_EQ(state, -1);
  }
}

TEST(NineDigitChecksTest, CarrierRouteTextsGiveTheirCode) {
  struct RouteCase {
    std::string text;
    std::int32_t code;
  };
  // The code is the letter's value times 4096 plus the number, with B 1, C 2, R 3, P 4, H 6 and G
  // 7. "C012" gives 2 * 4096 + 12 = 8204. A letter without a value, such as X, adds nothing, and
  // "H" without digits has the number 0. "P4095" fills the low twelve bits: 4 * 4096 + 4095 =
  // 0x4FFF.
  const std::vector<RouteCase> cases = {{"C012", 8204}, {"R001", 12289}, {"B999", 4096 + 999}, {"G001", 7 * 4096 + 1},
                                        {"X012", 12},   {"H", 6 * 4096},  {"", 0},             {"P4095", 0x4FFF}};
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCarrierRouteText(c.text), c.code);
  }
}

TEST(NineDigitChecksTest, TheDeliveryPointSetsItsIndicator) {
  LookupResult result;
  // Zero is a real delivery point, so absence is stored as -1, and a test for nonzero would lose
  // this one.
  result.SetDeliveryPoint(0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, 0);
  EXPECT_EQ(result.hasDeliveryPoint, 1);
  result.SetDeliveryPoint(-1);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(result.hasDeliveryPoint, 0);
  result.SetDeliveryPoint(120);  // out of range: none, but the value given was not negative
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(result.hasDeliveryPoint, 1);
}

TEST(NineDigitChecksTest, AZipOfZeroClearsTheAddOnAndTheDeliveryPoint) {
  LookupResult result;
  result.assignedCodes = ZipCodeTriple(15201, 1001, 23, 0);
  result.hasDeliveryPoint = 1;
  // Changing to another nonzero ZIP keeps the add-on and delivery point, so a caller that wants
  // them gone has to clear them itself.
  result.SetZip(15202);
  EXPECT_EQ(result.assignedCodes.zip4, 1001);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, 23);
  result.SetZip(0);
  EXPECT_EQ(result.assignedCodes.zip, 0);
  EXPECT_EQ(result.assignedCodes.zip4, 0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(result.hasDeliveryPoint, 0);
  // The copy kept for the nine-digit path is reset together with the delivery point, so the two do
  // not drift apart.
  EXPECT_EQ(result.nineDigit.deliveryPointCopy, -1);
}

TEST(NineDigitChecksTest, APmbNumberTakesSixteenCharactersAtMost) {
  LookupResult result;
  result.SetPmbNumber("77");
  EXPECT_EQ(result.GetPmbNumber(), "77");
  // Nineteen letters go in; the sixteen from A to P stay, and Q, R and S are dropped.
  result.SetPmbNumber("ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(result.GetPmbNumber(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(result.nineDigit.pmbLine, -1);  // the member after it is untouched
  // An empty text replaces the sixteen characters set before it; nothing of the longer number may
  // remain.
  result.SetPmbNumber("");
  EXPECT_EQ(result.GetPmbNumber(), "");
}

TEST(NineDigitChecksTest, ANineDigitTextOfZipZeroEndsTheLastLineInMinusOne) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  // The directory answers add-on 1001 of 15201; the result's ZIP comes from
  // the text's first five characters.
  ASSERT_TRUE(open.Scan({"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001"));
  ASSERT_TRUE(open.Run(0));
  // The text is swapped after the run, so the builder reads 00000 as the ZIP and 1234 as the
  // add-on.
  open.Engine().Afbuf().nine_digit_text = "000001234";
  Zip4DetailRecord street;
  street.Type = "Street";
  street.PrimaryName = "MAIN";
  street.CityName = "PITTSBURGH";
  NineDigitMatch match;
  match.primaryNumber = "123";
  match.line = 1;
  // The run has already filled the result, and without this reset its ZIP, add-on and delivery
  // point could pass for the builder's.
  open.ResetResult();
  open.Builder().BuildResult(street, match);
  const LookupResult& r = open.result;
  EXPECT_EQ(r.assignedCodes.zip, 0);
  // The add-on stands beside a ZIP of zero. SetZip(0) clears the add-on, so a ZIP set that way
  // after the add-on would leave 0 here.
  EXPECT_EQ(r.assignedCodes.zip4, 1234);
  EXPECT_EQ(r.assignedCodes.deliveryPoint, -1);
  const std::string lastLine(FixedText(r.nineDigit.lastLine));
  // The parts are joined with hyphens and the delivery point is written as a plain number, so -1
  // shows up as a second hyphen before the 1.
  EXPECT_TRUE(lastLine.ends_with(" 00000-1234--1")) << lastLine;
  // The barcode digits are the nine-digit text followed by the delivery point, without separators:
  // "000001234" and "-1".
  EXPECT_EQ(r.nineDigit.barcodeDigits, "000001234-1");
}

TEST(NineDigitChecksTest, AShortNineDigitTextIsReadWithinItsLength) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "1520"));
  Zip4DetailRecord street;
  street.Type = "Street";
  street.PrimaryName = "MAIN";
  NineDigitMatch match;
  match.primaryNumber = "123";
  match.line = 1;
  open.Builder().BuildResult(street, match);
  // Four characters are all there is: they are read as the ZIP 1520, and nothing is left for the
  // add-on, which becomes 0.
  EXPECT_EQ(open.result.assignedCodes.zip, 1520);
  EXPECT_EQ(open.result.assignedCodes.zip4, 0);
  // The short text is neither padded nor cut: "1520" is followed by the delivery point 23, the
  // last two digits of 123. In the last line the missing add-on leaves two hyphens in a row.
  EXPECT_EQ(open.result.nineDigit.barcodeDigits, "152023");
  EXPECT_TRUE(std::string(FixedText(open.result.nineDigit.lastLine)).ends_with(" 1520--23"));
}

TEST(NineDigitChecksTest, LongDirectoryTextsAreCutToTheirFields) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001"));
  Zip4DetailRecord street;
  street.Type = "Street";
  street.PrimaryName = std::string(40, 'M');
  street.LastLineKey = "C0000123";
  street.CarrierRoute = "C01234";
  street.RoomLow = "12345678901";
  NineDigitMatch match;
  match.primaryNumber = "12345678901234";
  match.unitNumber = "12345678901";
  match.line = 1;
  open.Builder().BuildResult(street, match);
  const LookupResult& r = open.result;
  EXPECT_EQ(FixedText(r.streetName), std::string(31, 'M'));
  EXPECT_EQ(FixedText(r.primaryNumber), "1234567890");
  // The match's unit number and the record's RoomLow hold the same eleven digits, so this checks
  // the cut to ten and does not tell which of the two was taken.
  EXPECT_EQ(FixedText(r.nineDigit.matchedSecondaryNumber), "1234567890");
  EXPECT_EQ(FixedText(r.carrierRoute), "C012");
  // All seven characters, no terminator: readers take the width.
  EXPECT_EQ(std::string(r.nineDigit.lastLineNumber.data(), 7), "C000012");
  EXPECT_EQ(FixedText(r.nineDigit.lastLineNumber.data(), 7), "C000012");
}

TEST(NineDigitChecksTest, AZipMoveAppliesTheFieldsItGives) {
  testkit::DirectoryDescription d = NineDigitDirectory();
  // An entry's value is the index of its record in the move file, so the entries below point to
  // this record, the full move and the level move in turn.
  testkit::ZipMoveFields unchanged;  // every field absent
  testkit::ZipMoveFields moved;
  moved.newZip = "15202";
  moved.newAddonLow = "2000";
  moved.newAddonHigh = "2099";
  moved.designator = "STE";
  moved.flag2 = 'Y';
  moved.number = "123456";
  moved.code = "OH";
  testkit::ZipMoveFields level = moved;
  level.designator = "FL";
  const std::string file = testkit::ZipMoveFile({unchanged, moved, level});
  d.zipMoveData = testkit::ByteVector(file.begin(), file.end());
  d.zipMoves = {{.zip = kReverseZip, .low = 1000, .high = 1099, .value = 0},
                {.zip = kReverseZip, .low = 1100, .high = 1199, .value = 1},
                {.zip = kReverseZip, .low = 1200, .high = 1299, .value = 2}};
  // The options are saved before the switch is changed. Being declared ahead of the engine, this
  // object is also destroyed after it, so the old options return once the engine is gone.
  const SavedOptions saved;
  lookupOptions.Set(Option::kZipMove, 1);  // the open loads the ZIP move files
  NineDigitEngine open(d);
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName;
  ZIP5& engine = open.Engine();
  // Each case starts from a reset result, so that a field left by the case before cannot satisfy a
  // check. The add-on set here is also the one passed to ApplyZipMove.
  const auto start = [&](std::int32_t addOn) {
    open.ResetResult();
    open.result.assignedCodes = ZipCodeTriple(kReverseZip, addOn, 5, 0);
  };
  start(1050);
  engine.ApplyZipMove(kReverseZip, 1050);
  EXPECT_EQ(open.result.assignedCodes.zip, kReverseZip);
  EXPECT_EQ(open.result.assignedCodes.zip4, 1050);
  EXPECT_EQ(open.result.standardization.unitDesignatorCode, 0);
  EXPECT_EQ(open.result.nineDigit.lacsListed, 0);

  start(1150);
  engine.ApplyZipMove(kReverseZip, 1150);
  EXPECT_EQ(open.result.assignedCodes.zip, 15202);
  // The add-on keeps its place in the range: 1150 lies 50 above the entry's low end 1100, and 2050
  // lies 50 above the new low end 2000.
  EXPECT_EQ(open.result.assignedCodes.zip4, 2050);
  EXPECT_EQ(open.result.nineDigit.zipMoveAddons[0], 2000);
  EXPECT_EQ(open.result.nineDigit.zipMoveAddons[1], 2099);
  EXPECT_EQ(open.result.standardization.unitDesignatorCode, GetUnitDesignatorCode("STE"));
  // Without this check the equality above would also hold if the designator were unknown and both
  // sides were 0.
  EXPECT_GT(open.result.standardization.unitDesignatorCode, 0);
  EXPECT_EQ(open.result.nineDigit.lacsListed, 1);
  EXPECT_EQ(engine.Bfbuf().finance_number, 123456);
  EXPECT_EQ(FixedText(open.result.stateName), "OH");

  start(1250);  // a level designator is not taken
  engine.ApplyZipMove(kReverseZip, 1250);
  EXPECT_EQ(open.result.standardization.unitDesignatorCode, 0);
  // Only the designator is left out; the rest of the record still applies, and 1250 in the range
  // from 1200 moves to 2050.
  EXPECT_EQ(open.result.assignedCodes.zip4, 2050);

  start(1350);  // no entry holds the add-on
  engine.ApplyZipMove(kReverseZip, 1350);
  EXPECT_EQ(open.result.assignedCodes.zip4, 1350);
  EXPECT_EQ(open.result.assignedCodes.zip, kReverseZip);
}

TEST(NineDigitChecksTest, AZipMovePacksItsTwoCodesIntoTheCityKey) {
  testkit::DirectoryDescription d = NineDigitDirectory();
  struct PackedCase {
    std::string packedA, packedB, key;
  };
  // A code of six underscores counts as absent and leaves the key alone, whereas blanks are
  // characters of the code and are packed, as in "AB C  ".
  const std::vector<PackedCase> cases = {
      {"______", "______", ""},
      {"______", "XYZ123", "XYZ123"},
      {"ABCDEF", "______", "ABCDEF"},
      {"ABCDEF", "XYZ123", "ABCDEF"},  // the first code is packed last
      {"AB C  ", "______", "AB C  "},
  };
  std::vector<testkit::ZipMoveFields> records;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    testkit::ZipMoveFields fields;
    fields.packedA = cases[i].packedA;
    fields.packedB = cases[i].packedB;
    // Each record gets its own number, 654320 plus its index, which shows at the end of the loop
    // that the right record was read even when the key stays empty.
    fields.number = "65432" + std::to_string(i);
    records.push_back(fields);
    const std::int32_t low = 1000 + 100 * static_cast<std::int32_t>(i);
    d.zipMoves.push_back({.zip = kReverseZip, .low = static_cast<std::uint16_t>(low),
                          .high = static_cast<std::uint16_t>(low + 99), .value = static_cast<std::uint32_t>(i)});
  }
  const std::string file = testkit::ZipMoveFile(records);
  d.zipMoveData = testkit::ByteVector(file.begin(), file.end());
  const SavedOptions saved;
  lookupOptions.Set(Option::kZipMove, 1);
  NineDigitEngine open(d);
  ASSERT_TRUE(open.Opened());
  ZIP5& engine = open.Engine();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    open.ResetResult();
    // The add-on falls in the middle of the entry's range: for index 3 it is 1350, within 1300 to
    // 1399.
    const std::uint16_t addOn = static_cast<std::uint16_t>(1050 + 100 * i);
    open.result.assignedCodes = ZipCodeTriple(kReverseZip, addOn, 5, 0);
    engine.ApplyZipMove(kReverseZip, addOn);
    const PackedCode& key = open.result.lastLineKey;
    if (cases[i].key.empty()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.code), 5), std::string(5, '\0'));
    } else {
      for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(key.codes[k], EncodeDirectoryCharacter(static_cast<unsigned char>(cases[i].key[k]))) << k;
      }
      // Six codes of six bits make 36 bits, which take five bytes. The expected bytes are packed
      // in a copy, because PackSixBitCodes works in place and the key's own codes must stay as
      // they are.
      std::uint8_t packed[6] = {};
      std::copy_n(key.codes, 6, packed);
      PackSixBitCodes(packed);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.code), 5), std::string(reinterpret_cast<char*>(packed), 5));
    }
    EXPECT_EQ(engine.Bfbuf().zip_move_number, 654320 + static_cast<std::int32_t>(i));
    EXPECT_EQ(engine.Bfbuf().finance_number, 654320 + static_cast<std::int32_t>(i));
  }
}

TEST(NineDigitChecksTest, OptionFourHintsSelectTheInputFilters) {
  const SavedOptions saved;
  struct HintCase {
    bool optionFour;
    std::array<std::int32_t, 3> hints;
    std::string line, filtered;
  };
  const std::vector<HintCase> cases = {
      {false, {1, 1, 1}, "12-14  main st", "12-14 MAIN ST"},
      {true, {0, 0, 0}, "12-14  main st", "12-14 MAIN ST"},
      {true, {1, 0, 0}, "12-14  main st", "12 14 MAIN ST"},
      {true, {0, 1, 0}, "12/14 main st", "12 14 MAIN ST"},
      {true, {0, 0, 1}, "10 main", "(I1)(O0) MA(I1)N"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.line);
    lookupOptions.Set(Option::kExtendedSearch, c.optionFour ? 1 : 0);
    ZIP5 engine;
    // OptionFour() can be null, in which case there is nowhere to store the hints.
    if (engine.OptionFour() != nullptr) engine.OptionFour()->values = c.hints;
    InputLines lines;
    AddLines(lines, {c.line});
    engine.ApplyOptionFourHints(lines, 800);
    EXPECT_EQ(lines.LineText(0), c.filtered);
  }
}

TEST(NineDigitChecksTest, SpecialCharactersComeBackByOption) {
  struct RestoreCase {
    bool option70, option38;
    std::string restored;
  };
  // The scan stores ( as \x10, ) as \x11 and * as \x14. Option 70 brings back the brackets alone,
  // option 38 the asterisks as well. A hex escape takes in every hex digit after it, so text
  // placed behind one must not begin with 0 to 9 or A to F.
  const std::vector<RestoreCase> cases = {
      {false, false, "APT \x10REAR\x11 \x14X\x14"},
      {true, false, "APT (REAR) \x14X\x14"},
      {false, true, "APT (REAR) *X*"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option70 << c.option38);
    const SavedOptions saved;
    lookupOptions.Set(Option::kProfileNineRules, 1);  // the scan replaces the special characters
    ZIP5 engine;
    InputLines lines;
    AddLines(lines, {"APT (REAR) *X*"});
    ASSERT_TRUE(engine.Candidates().ScanLines(lines));
    // The case's own setting comes only after the scan, which needed the option on to make the
    // replacements.
    lookupOptions.Set(Option::kProfileNineRules, c.option38 ? 1 : 0);
    lookupOptions.Set(Option::kBracketSubstitution, c.option70 ? 1 : 0);
    std::string buffer = lines.LineText(0);
    ASSERT_EQ(buffer, "APT \x10REAR\x11 \x14X\x14");
    engine.RestoreSpecialCharacters(buffer.data(), 0);
    EXPECT_EQ(buffer, c.restored);
  }
}

TEST(NineDigitChecksTest, APackedCodeIsDecodedInPlace) {
  const testkit::ByteVector packed = testkit::TarnwickPackedKey("C00001");
  // Five packed bytes grow to six characters, so the buffer needs seven bytes with the terminating
  // zero.
  char code[7] = {};
  std::memcpy(code, packed.data(), 5);
  EXPECT_EQ(std::string(UnpackPackedCode(nullptr, code)), "C00001");
  char empty[7] = {'\0', 'X', 'Y', 'Z', 0, 0, 0};
  UnpackPackedCode(nullptr, empty);
  EXPECT_EQ(empty[1], 'X');  // a code whose first byte is zero stays
}

TEST(NineDigitChecksTest, TheClockReadsAsFileTimeAndMilliseconds) {
  const auto unixSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const std::int64_t before = unixSeconds();
  std::uint64_t value = 0;
  const std::uint64_t answered = CurrentTimeValue(value);
  const std::uint32_t msec = CurrentTimeMsec();
  const std::int64_t after = unixSeconds();
  EXPECT_EQ(answered, value);
  // File time counts 100-nanosecond ticks from 1601, ten million to the second; 11644473600
  // seconds lie between 1601 and the Unix epoch of 1970.
  const auto seconds = static_cast<std::int64_t>(value / 10000000ULL) - 11644473600LL;
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  // The millisecond clock has 32 bits and wraps about every 49.7 days, so the difference is taken
  // in unsigned 32-bit arithmetic, which stays right across a wrap. The bound has one more second
  // because both readings were cut to whole seconds: with before and after both 100, the clock may
  // read 100999.
  EXPECT_LE(static_cast<std::uint32_t>(msec - static_cast<std::uint32_t>(static_cast<std::uint64_t>(before) * 1000ULL)),
            static_cast<std::uint32_t>((after - before + 1) * 1000));
}

TEST(NineDigitThreadsTest, FirstLookupsOnEightEnginesAtOnceAgree) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  constexpr int kThreads = 8;
  // Each thread writes its own element without a lock. That holds for int elements, but
  // std::vector<bool> packs neighbours into shared bytes, and writing them at once would be a data
  // race.
  std::vector<int> accepted(kThreads, 0), puertoRico(kThreads, 0), unitWord(kThreads, 0);
  std::vector<std::int32_t> states(kThreads, -2), points(kThreads, -2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing its variable while
    // the threads run.
    threads.emplace_back([&, t] {
      ZIP5 engine;
      LookupResult result;
      engine.lookupContext.currentResult = &result;
      InputLines lines;
      // These lines go straight into the table with the last line first, so "APT 4" is at index 2.
      AddLines(lines, {"PITTSBURGH PA 15201-1001", "123 MAIN ST", "APT 4"});
      // A failed scan leaves the thread's elements at their start values, 0 and -2, which the
      // checks after the join report.
      if (!engine.Candidates().ScanLines(lines)) return;
      AFBUF& afbuf = engine.Afbuf();
      afbuf.nine_digit_text = "152011001";
      // Even threads are in Puerto Rico and odd ones are not, so a flag shared between engines
      // would show up as a wrong answer.
      afbuf.city.SetStateIndex(t % 2 == 0 ? kPuertoRicoState : 1);
      puertoRico[t] = engine.DetectPuertoRico(1, states[t]) ? 1 : 0;
      unitWord[t] = engine.IsUnitWordAt(2) ? 1 : 0;
      accepted[t] = engine.ComponentBuilder().NineDigitZipProcessor(engine.TextTable().GroupStart(0), 0) ? 1 : 0;
      points[t] = result.assignedCodes.deliveryPoint;
    });
  }
  // All threads must be joined before the vectors are read, and before the engine and vectors they
  // refer to go out of scope.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(states[t], kPuertoRicoState);
    EXPECT_EQ(puertoRico[t], t % 2 == 0 ? 1 : 0);
    EXPECT_EQ(unitWord[t], 1);
    EXPECT_EQ(accepted[t], 1);
    EXPECT_EQ(points[t], 23);
  }
}

}  // namespace
}  // namespace tarnwicktest
