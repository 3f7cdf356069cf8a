// The engine's ZIP Code, add-on and delivery-point readings over scanned
// input lines.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "input_fixtures.h"
#include "lookup/digit_readings.h"
#include "lookup/zip5.h"

namespace {

// An engine over one scanned block.
class ScannedEngine : public ZIP5 {
 public:
  explicit ScannedEngine(const std::vector<std::string>& texts) {
    InputLines lines;
    tarnwicktest::AddLines(lines, texts);
    scanned = Candidates().ScanLines(lines);
    // Cleared after the scan, so the values a test finds in the buffer come from the reading steps
    // it calls itself.
    Afbuf().Clear();
  }
  // The lowest and highest scan positions of the n-th word from the end of
  // the block (the word's last and first printed characters).
  int WordLow(int n) {
    // Each pass steps over one word and the separators behind it, so n must name a word that
    // exists. In "12345 6781 003" words 0, 1 and 2 start at 0, 4 and 9.
    int p = 0;
    for (int w = 0; w < n; ++w) {
      while (!IsSeparator(p)) ++p;
      while (IsSeparator(p)) ++p;
    }
    return p;
  }
  // The first word of a block has no separator beyond it, so the position count ends the walk
  // there. For "12345 6781 003" word 2 gives 13.
  int WordHigh(int n) {
    int p = WordLow(n);
    while (p + 1 < TextTable().positionCount && !IsSeparator(p + 1)) ++p;
    return p;
  }
  bool IsSeparator(int p) { return TextTable().positions[static_cast<std::size_t>(p)].cls == kClassSeparator; }
  std::string Barcode(int from, int n) { return std::string(Afbuf().barcode_digits + from, n); }

  bool scanned = false;
};

// The readings lie side by side without terminators, so each is cut out by its width: with width 3
// the second begins at offset 3.
std::vector<std::string> ZipReadingTexts(const char* readings, int count, int width) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(readings + i * width, width);
  return out;
}

TEST(ZipDigitReadingsTest, ZipReadingsGiveTheBarcodeAndTheUnreadableCount) {
  const struct {
    const char* line;
    // A slash marks an unreadable digit, and a bracketed group is one position with several
    // readings. The reading written last comes first: (01) gives 001 before 000. Two doubtful
    // digits multiply, so (54)(65) gives four two-digit readings.
    std::vector<std::string> three, two;
    const char* barcode;
    // Only slashes count as unreadable, although a doubtful digit also becomes a question mark in
    // the barcode. An unreadable digit does not stop allZero ("00?00"), but a second reading does:
    // 00(01)00 sets neither allZero nor prefix001.
    int unreadable, allZero, prefix001;
  } cases[] = {
      {"12345", {"123"}, {"45"}, "12345", 0, 0, 0},
      {"12(83)45", {"123", "128"}, {"45"}, "12?45", 0, 0, 0},
      {"12(43)45", {"123", "124"}, {"45"}, "12?45", 0, 0, 0},
      {"123(54)(65)", {"123"}, {"45", "46", "55", "56"}, "1234?", 0, 0, 0},
      {"12?45", {"12/"}, {"45"}, "12?45", 1, 0, 0},
      {"1?3?5", {"1/3"}, {"/5"}, "1?3?5", 2, 0, 0},
      {"00000", {"000"}, {"00"}, "00000", 0, 1, 0},
      {"00?00", {"00/"}, {"00"}, "00?00", 1, 1, 0},
      {"000??", {"000"}, {"//"}, "000??", 2, 1, 0},
      {"00123", {"001"}, {"23"}, "00123", 0, 0, 1},
      {"0(10)123", {"001", "011"}, {"23"}, "0?123", 0, 0, 0},
      {"000?1", {"000"}, {"/1"}, "000?1", 1, 0, 0},
      {"01000", {"010"}, {"00"}, "01000", 0, 0, 0},
      {"00(01)00", {"001", "000"}, {"00"}, "00?00", 0, 0, 0},
  };
  for (const auto& c : cases) {
    ScannedEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    // On success the answer is the number of two-digit readings, not of whole ZIP Codes.
    EXPECT_EQ(engine.LastLine().ReadZipDigits(engine.WordHigh(0)), static_cast<int>(c.two.size())) << c.line;
    const AFBUF& b = engine.Afbuf();
    EXPECT_EQ(ZipReadingTexts(&b.zip3_readings[0][0], b.zip3_count, 3), c.three) << c.line;
    EXPECT_EQ(ZipReadingTexts(&b.zip2_readings[0][0], b.zip2_count, 2), c.two) << c.line;
    // Must follow ReadZipDigits, because the barcode and the flags are made from the readings it
    // stored.
    engine.LastLine().PackZipReadings();
    EXPECT_EQ(engine.Barcode(0, 5), c.barcode) << c.line;
    EXPECT_EQ(b.unreadable_zip_digits, c.unreadable) << c.line;
    EXPECT_EQ(b.zip_all_zero, c.allZero) << c.line;
    EXPECT_EQ(b.zip_prefix_001, c.prefix001) << c.line;
  }
}

TEST(ZipDigitReadingsTest, TooManyReadingsOrASpanTooEarlyFail) {
  const struct {
    const char* line;
    int position;  // -1: the word's first printed character
    // The readings multiply: 3 x 2 x 2 = 12 three-digit readings pass and leave one two-digit
    // reading, hence 1. The two-digit limit is lower, as 3 x 2 = 6 already fails. "45" starts at
    // position 1, so five digits do not fit before the end of the block and the answer is -1.
    int want;
  } cases[] = {
      {"(123)(456)(78)45", -1, kCollectTooMany},  // 18 three-digit readings
      {"(123)(45)(67)45", -1, 1},                 // 12 three-digit readings are allowed
      {"123(456)(78)", -1, kCollectTooMany},      // 6 two-digit readings
      {"12(3456)(789)(12)", -1, kCollectTooMany},  // 6 two-digit readings
      {"45", -1, -1},
      {"1", -1, -1},
  };
  for (const auto& c : cases) {
    ScannedEngine engine({c.line});
    const int first = engine.WordHigh(0);
    EXPECT_EQ(engine.LastLine().ReadZipDigits(c.position < 0 ? first : c.position), c.want) << c.line;
  }
}

TEST(ZipDigitReadingsTest, AddOnAndDeliveryPointGiveTheRestOfTheBarcode) {
  ScannedEngine engine({"12345 6781 003"});
  AFBUF& b = engine.Afbuf();
  ASSERT_GT(engine.LastLine().ReadZipDigits(engine.WordHigh(2)), 0);
  engine.LastLine().PackZipReadings();
  // The add-on and delivery-point readers are given the lowest position of their word, while the
  // ZIP Code reader is given the highest.
  engine.LastLine().ReadAddonDigits(engine.WordLow(1));
  engine.LastLine().ReadDeliveryPointDigits(engine.WordLow(0));
  EXPECT_EQ(b.addon_count, 1);
  EXPECT_EQ(b.dp_count, 1);
  EXPECT_EQ(std::string(b.barcode_digits), "123456781003");
  // AddonFromReadings goes by these marks, and the two readers called directly are not relied on
  // to set them.
  b.addon_read = b.dp_read = 1;
  ZipCodeTriple result(12345, 0, -1, 0);
  engine.LastLine().AddonFromReadings(result);
  EXPECT_EQ(result.zip4, 6781);
  EXPECT_EQ(b.addon_value, 6781);
  EXPECT_EQ(b.check_digit_ok, 1);  // 15 + 22 + 3 = 40
}

TEST(ZipDigitReadingsTest, DoubtfulAddOnsLeaveTheResultAndTheCheckDigit) {
  const struct {
    const char* line;
    bool addonRead, dpRead;
    std::int32_t zip;
    // The add-on is taken only if it was marked as read, the result has a ZIP Code and each of its
    // digits has a single reading. Both 67?1 and 6(78)81 leave zip4 at 0.
    std::int32_t wantAddOn;
    // The twelve digits must add up to a multiple of ten: ending in 003 they give 40, in 004 they
    // give 41. One doubtful digit in the ZIP Code or delivery point is enough to leave the check
    // at 0, even where the add-on is taken.
    int wantCheck;
    int addonSlashes;
    const char* barcode;
  } cases[] = {
      {"12345 6781 003", true, true, 12345, 6781, 1, 0, "123456781003"},
      {"12345 6781 004", true, true, 12345, 6781, 0, 0, "123456781004"},
      {"12345 67?1 003", true, true, 12345, 0, 0, 1, "1234567?1003"},
      {"12345 6(78)81 003", true, true, 12345, 0, 0, 0, "123456?81003"},
      {"12345 6781 003", false, true, 12345, 0, 0, 0, "123456781003"},
      {"12345 6781 003", true, true, 0, 0, 0, 0, "123456781003"},
      {"12345 6781 0?3", true, true, 12345, 6781, 0, 0, "1234567810?3"},
      {"12345 6781 003", true, false, 12345, 6781, 0, 0, "123456781003"},
      {"12?45 6781 003", true, true, 12345, 6781, 0, 0, "12?456781003"},
  };
  for (const auto& c : cases) {
    ScannedEngine engine({c.line});
    AFBUF& b = engine.Afbuf();
    ASSERT_GT(engine.LastLine().ReadZipDigits(engine.WordHigh(2)), 0) << c.line;
    engine.LastLine().PackZipReadings();
    engine.LastLine().ReadAddonDigits(engine.WordLow(1));
    engine.LastLine().ReadDeliveryPointDigits(engine.WordLow(0));
    EXPECT_EQ(std::string(b.barcode_digits), c.barcode) << c.line;
    EXPECT_EQ(b.addon_slashes, c.addonSlashes) << c.line;
    b.addon_read = c.addonRead;
    b.dp_read = c.dpRead;
    ZipCodeTriple result(c.zip, 0, -1, 0);
    engine.LastLine().AddonFromReadings(result);
    EXPECT_EQ(result.zip4, c.wantAddOn) << c.line;
    EXPECT_EQ(b.check_digit_ok, c.wantCheck) << c.line;
  }
}

TEST(ZipDigitReadingsTest, AMilitaryZipIsCompletedOnlyWhenExactlyOneFits) {
  const struct {
    const char* line;
    std::set<std::int32_t> military;
    std::int32_t want;
  } cases[] = {
      {"09?12", {9312}, 9312},
      {"09?12", {9312, 9512}, 0},
      {"09?12", {9313}, 0},
      {"09?12", {}, 0},
      {"0(89)?12", {8612, 9312}, 0},
      {"0(89)?12", {9312}, 9312},
      {"09??2", {9312}, 0},
      {"0931?", {9319}, 9319},
      {"09312", {9312}, 9312},
      {"09312", {9313}, 0},
  };
  for (const auto& c : cases) {
    ScannedEngine engine({c.line});
    const int first = engine.WordHigh(0);
    ASSERT_GT(engine.LastLine().ReadZipDigits(first), 0) << c.line;
    std::vector<std::int32_t> asked;
    // Stands in for the directory lookup and notes each question, so the order of the tries can be
    // checked.
    const std::int32_t got = engine.LastLine().CompleteMilitaryZip([&](std::int32_t zip) {
      asked.push_back(zip);
      return c.military.count(zip) != 0;
    });
    EXPECT_EQ(got, c.want) << c.line;
    // With an empty set no hit can influence the search, so all ten digits must be asked in rising
    // order.
    if (std::string(c.line) == "09?12" && c.military.empty()) {
      EXPECT_EQ(asked, (std::vector<std::int32_t>{9012, 9112, 9212, 9312, 9412, 9512, 9612, 9712, 9812, 9912}));
    }
  }
}

// Military ZIP Codes of a written directory: 09312 is marked military
// (0x40), 09512 is on file without the mark, 09712 only when asked.
testkit::DirectoryDescription WrittenMilitaryZips(bool secondMilitary) {
  testkit::DirectoryDescription d;
  d.states = {{"AE", {{.name = "APO", .zips = {9312, 9512, 9712}, .key = {1, 2, 3, 4}}}}};
  d.zips = {{.zip = 9312, .cities = {{0, 0, 0, 0}, {0, 0, 0, 0}}, .flags = 0x40},
            {.zip = 9512, .cities = {{0, 0, 0, 0}, {0, 0, 0, 0}}},
            {.zip = 9712, .cities = {{0, 0, 0, 0}, {0, 0, 0, 0}}, .flags = static_cast<std::uint8_t>(secondMilitary ? 0x40 : 0)}};
  return d;
}

TEST(ZipDigitReadingsTest, TheMilitaryZipsComeFromTheDirectory) {
  for (const bool secondMilitary : {false, true}) {
    const tarnwicktest::WrittenImages images(WrittenMilitaryZips(secondMilitary));
    ScannedEngine engine({"09?12"});
    ASSERT_GT(engine.LastLine().ReadZipDigits(engine.WordHigh(0)), 0);
    // Called without a function, the step asks the directory. Once 09712 carries the mark as well,
    // two codes fit 09?12 and neither is taken.
    EXPECT_EQ(engine.LastLine().CompleteMilitaryZip(), secondMilitary ? 0 : 9312) << secondMilitary;
  }
}

TEST(ZipDigitReadingsTest, PackingAndUnpacking) {
  const struct {
    const char* reading;
    int length;
    // Two digits share a byte, filled from the right, so an odd length starts with a zero half:
    // 123 becomes 01 23. A character that is no digit is packed as F without an error, and only
    // unpacking reports it.
    std::vector<std::uint8_t> packed;
    int unpackResult;
    std::int32_t value;
  } cases[] = {
      {"123", 3, {0x01, 0x23}, 0, 123},
      {"45", 2, {0x45}, 0, 45},
      {"6781", 4, {0x67, 0x81}, 0, 6781},
      {"1/3", 3, {0x01, 0xF3}, 1, -7},
      {"A9", 2, {0xF9}, 1, -7},
      {"0", 1, {0x00}, 0, 0},
  };
  for (const auto& c : cases) {
    std::uint8_t packed[6] = {};
    EXPECT_EQ(PackDigits(c.reading, packed, c.length), 0) << c.reading;
    EXPECT_EQ(std::vector<std::uint8_t>(packed, packed + c.packed.size()), c.packed) << c.reading;
    // No case unpacks to -7, so finding it afterwards shows that a failed unpack leaves the value
    // alone.
    std::int32_t value = -7;
    EXPECT_EQ(UnpackDigits(packed, value, c.length), c.unpackResult) << c.reading;
    EXPECT_EQ(value, c.value) << c.reading;
  }
  std::uint8_t out[8] = {};
  // Length is limited too: packing eleven characters answers 1, unlike the bad characters above,
  // which pack with 0.
  EXPECT_EQ(PackDigits("12345678901", out, 11), 1);
  std::int32_t value = 0;
  EXPECT_EQ(UnpackDigits(out, value, 9), 1);
}

}  // namespace
