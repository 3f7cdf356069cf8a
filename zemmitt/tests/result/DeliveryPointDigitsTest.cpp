// Delivery-point barcode digits: the digit rules of primary and secondary
// numbers, the check digit, the choice of number per record kind, and the
// add-on each candidate slot reports.
#include "result/delivery_point_digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/keys.h"
#include "data/military.h"

namespace zemmitt {
namespace {

// Checks the digit functions on small tables, then the choice of number and add-on on hand-filled
// records. The fixture tests go either through compute_dpbc on slot 0 or through
// finish_candidates, which reads the parsed input and the candidate slots and writes resaddon in
// the slot and addon, dpbc and the range fields in the request. Each fixture test starts from the
// same street record and changes what its rule looks at. A result such as 230 is the two digits 23
// followed by the check digit over 12345, 6789 and 23.
struct DpdDigitCase {
  const char* text;
  const char* expected;  // what the three-byte output holds ("-" is the untouched mark)
};

// The buffer has room for ten digits and the terminator, the longest whole form in the tables. A
// returned "-" means the function wrote nothing.
std::string dpd_number_digits(const char* text, bool whole) {
  char out[11] = "-";
  dp_digits_of_number(text, out, whole);
  return out;
}

// A single digit is padded, so 7 gives 07, and a trailing letter or anything after a space is
// ignored. With a hyphen the part behind it decides: 12-14 gives 14, but 12-A has no digit there
// and leaves the output untouched.
TEST(DeliveryPointDigitsTest, PrimaryNumberGivesItsLastTwoDigits) {
  const DpdDigitCase cases[] = {
      {"123", "23"},  {"7", "07"},     {"12A", "12"},        {"12-14", "14"}, {"12-A", "-"},
      {"1/2", "-"},   {"", "-"},       {"ABC", "-"},         {"A7", "07"},    {"N123W45", "45"},
      {"12 34", "12"}, {"98765432109", "10"},  // cut to ten characters: 9876543210
  };
  for (const DpdDigitCase& c : cases) EXPECT_EQ(dpd_number_digits(c.text, false), c.expected) << c.text;
}

// Unlike the two-digit form, the run is neither shortened nor padded: N123W4567 gives 4567. A
// fraction or a text without digits still writes nothing.
TEST(DeliveryPointDigitsTest, WholeFormKeepsTheLastRunOfDigits) {
  const DpdDigitCase cases[] = {
      {"123", "123"}, {"N123W4567", "4567"}, {"12-14", "14"}, {"12A", "12"}, {"1/2", "-"}, {"A", "-"},
      {"1234567890", "1234567890"},
  };
  for (const DpdDigitCase& c : cases) EXPECT_EQ(dpd_number_digits(c.text, true), c.expected) << c.text;
}

// Secondary text with no usable digits gives 00 instead of leaving the mark. A lone letter counts
// up from A = 73, so J is 73 + 9 = 82. Numbers of three or more digits fold into four blocks of
// 25: for 123, 23 plus 25 times 1 is 48; for 1234, 34 modulo 25 is 9 and 12 modulo 4 is 0, which
// gives 09.
TEST(DeliveryPointDigitsTest, SecondaryNumberRules) {
  const DpdDigitCase cases[] = {
      {"A", "73"},    {"Z", "98"},     {"a", "73"},     {"J", "82"},     {"5", "05"},     {"123", "48"},
      {"1234", "09"}, {"10005", "05"}, {"20100", "25"}, {"99", "99"},    {"100", "25"},   {"399", "99"},
      {"A1", "11"},   {"1A", "11"},    {"B12", "22"},   {"12B", "22"},   {"J5", "05"},    {"K3", "13"},
      {"5Z", "96"},   {"1/2", "00"},   {"A1/2A", "00"}, {"", "00"},      {"12 B", "12"},  {"1-A", "11"},
  };
  for (const DpdDigitCase& c : cases) {
    char out[3] = "-";
    dp_digits_of_secondary(c.text, out);
    EXPECT_STREQ(out, c.expected) << c.text;
  }
}

// For 99 the sum is 15 + 30 + 18 = 63, and 7 more reach 70. A sum that is already a multiple of
// ten must give 0, not 10.
TEST(DeliveryPointDigitsTest, CheckDigitCompletesTheSumToTen) {
  EXPECT_EQ(dpbc_check_digit("12345", "6789", "23"), '0');  // 15 + 30 + 5 = 50
  EXPECT_EQ(dpbc_check_digit("12345", "6789", "99"), '7');  // 63
  EXPECT_EQ(dpbc_check_digit("12345", "6789", "07"), '8');  // 52
  EXPECT_EQ(dpbc_check_digit("00000", "0000", "00"), '0');
  EXPECT_EQ(dpbc_check_digit("123456789", "67890", "234"), '0');  // each part cut to its width
}

// A request with zeroed work records and slot 0 filled as a street record in
// ZIP Code 12345 with add-on 6789.
class DeliveryPointDigitsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    request_ = std::make_unique<ENGINE_REQ>();
    ctx_ = std::make_unique<MATCH_CTX>();
    parsed_ = std::make_unique<PARSED_ADDR>();
    // -1 means the input had no add-on. Zero would not do, because 0000 counts as a given add-on.
    parsed_->addon = -1;
    // finish_candidates passes over empty slots, so a test that wants a second record must set its
    // state itself.
    for (int i = 0; i < CANDIDATE_SLOTS; ++i) Slot(i)->slotstate = SLOT_EMPTY;
    CANDIDATE_REC* r = Slot(0);
    r->slotstate = SLOT_CANDIDATE;
    r->detail.rec_type_bits = REC_STREET;
    std::memcpy(r->detail.zip_code, "12345", 6);
    r->detail.addon_high = 6789;
    // Slot 1 stays empty but still gets a defined add-on, since the cross-reference rule is tested
    // through this field.
    Slot(1)->detail.addon_high = ADDON_NONE;
  }
  CANDIDATE_REC* Slot(int i) { return candidate_slot(request_.get(), i); }
  // The output starts as "-", so an empty result proves that compute_dpbc cleared it. The add-on
  // text is passed separately from the record's own addon_high.
  std::string Dpbc(const char* primary, const char* secondary, const char* addon = "6789") {
    char out[4] = "-";
    compute_dpbc(request_.get(), ctx_.get(), Slot(0), primary, secondary, addon, out);
    return out;
  }
  void MakeHighRise(const char* unit, const char* secHigh) {
    Slot(0)->detail.rec_type_bits = REC_HIGH_RISE;
    std::strcpy(Slot(0)->detail.unit, unit);
    std::strcpy(Slot(0)->detail.sec_high, secHigh);
  }
  std::unique_ptr<ENGINE_REQ> request_;
  std::unique_ptr<MATCH_CTX> ctx_;
  std::unique_ptr<PARSED_ADDR> parsed_;
};

// With 5 as the secondary number the digits are still 23, from the primary 123.
TEST_F(DeliveryPointDigitsFixture, StreetRecordTakesThePrimaryNumber) {
  EXPECT_EQ(Dpbc("123", "5"), "230");
  EXPECT_EQ(Dpbc("7", ""), "078");
  EXPECT_EQ(Dpbc("1/2", ""), "997");  // no digits: 99 with its check digit
}

// The add-on text 6789 is still passed here; the record's missing add-on alone empties the result.
TEST_F(DeliveryPointDigitsFixture, RecordWithoutAddonGivesNoDigits) {
  Slot(0)->detail.addon_high = ADDON_NONE;
  EXPECT_EQ(Dpbc("123", ""), "");
}

// Secondary 5 becomes 05, and 15 + 30 + 5 = 50 gives check digit 0. Without a usable secondary the
// result falls back to 99, not to the primary number.
TEST_F(DeliveryPointDigitsFixture, HighRiseRecordTakesTheSecondaryNumber) {
  MakeHighRise("APT", "10");
  EXPECT_EQ(Dpbc("123", "5"), "050");
  EXPECT_EQ(Dpbc("123", ""), "997");  // no secondary number
  Slot(0)->wfull.flags = 0x40;        // the secondary number did not count
  EXPECT_EQ(Dpbc("123", "5"), "997");
}

// An empty high end gives 99 even though a secondary number is present. Bit 0x02 of flags_f turns
// that into 00, whose sum of 45 needs 5.
TEST_F(DeliveryPointDigitsFixture, HighRiseWithLeadingZeroAndNoRangeTakesZero) {
  MakeHighRise("APT", "");
  EXPECT_EQ(Dpbc("123", "5"), "997");
  Slot(0)->detail.flags_f = 0x02;
  EXPECT_EQ(Dpbc("123", "5"), "005");
}

// The code in the fourth key byte overrides the high-rise rule, so the secondary 5 is not used.
TEST_F(DeliveryPointDigitsFixture, MilitaryHighRiseTakesThePrimaryNumber) {
  MakeHighRise("APT", "10");
  Slot(0)->detail.key[3] = MILITARY_CODE_PSC;
  EXPECT_EQ(Dpbc("123", "5"), "230");
}

// The same record and empty secondary gave 997 without this llclass bit.
TEST_F(DeliveryPointDigitsFixture, UniqueZipHighRiseWithoutInputSecondaryTakesThePrimary) {
  MakeHighRise("APT", "10");
  request_->llclass = 0x40;
  EXPECT_EQ(Dpbc("123", ""), "230");
}

// Bit 0x08 of scanflags wins over the high-rise rule even when a secondary number is given.
TEST_F(DeliveryPointDigitsFixture, InputAddonAtCityLevelTakesThePrimary) {
  MakeHighRise("APT", "10");
  ctx_->scanflags = 0x08;
  EXPECT_EQ(Dpbc("123", "5"), "230");
}

// The 99 needs all three conditions: the llclass bit, block -1 and an empty high end. Once
// prim_high is filled the primary number is used again.
TEST_F(DeliveryPointDigitsFixture, MadeUpRecordInBoxOnlyZipKeepsNinetyNine) {
  request_->llclass = 0x20;
  Slot(0)->detail.block = -1;
  EXPECT_EQ(Dpbc("123", ""), "997");
  std::strcpy(Slot(0)->detail.prim_high, "199");
  EXPECT_EQ(Dpbc("123", ""), "230");
}

// The bare 99 depends on slot 0's resaddon equalling slot 1's add-on and on an empty primary. With
// a primary number the check digit returns.
TEST_F(DeliveryPointDigitsFixture, CrossReferencedAddonWithoutPrimaryHasNoCheckDigit) {
  request_->pflags[6] = 0x01;
  Slot(0)->resaddon = 6789;
  Slot(1)->detail.addon_high = 6789;
  EXPECT_EQ(Dpbc("", ""), "99");
  EXPECT_EQ(Dpbc("123", ""), "230");
}

// The primary number comes from the slot's mpnum here, not from an argument.
TEST_F(DeliveryPointDigitsFixture, FinishWritesAddonAndDigits) {
  std::strcpy(Slot(0)->mpnum, "123");
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 6789);
  EXPECT_STREQ(request_->addon, "6789");
  EXPECT_STREQ(request_->dpbc, "230");
}

TEST_F(DeliveryPointDigitsFixture, FinishWithoutAddonWritesND) {
  Slot(0)->detail.addon_high = ADDON_NONE;
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_STREQ(request_->addon, "ND");
  EXPECT_STREQ(request_->dpbc, "");
}

// A PO Box record for boxes 100 to 199 with add-ons 0100 to 0199.
void dpd_make_box_range(CANDIDATE_REC* r) {
  r->detail.rec_type_bits = REC_PO_BOX;
  std::strcpy(r->detail.prim_low, "100");
  std::strcpy(r->detail.prim_high, "199");
  r->detail.addon_low = 100;
  r->detail.addon_high = 199;
}

// The add-on moves with the box: 100 + (150 - 100) = 150, written with a leading zero as 0150.
TEST_F(DeliveryPointDigitsFixture, BoxRangeGivesTheAddonOfTheBox) {
  dpd_make_box_range(Slot(0));
  parsed_->have = 0x80;
  number_key("150", parsed_->numkey);
  std::strcpy(Slot(0)->mpnum, "150");
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 150);
  EXPECT_STREQ(request_->addon, "0150");
  EXPECT_STREQ(request_->dpbc, "504");  // 15 + 6 + 5 = 26
}

TEST_F(DeliveryPointDigitsFixture, BoxRangeWithoutLowEndTakesTheLowAddon) {
  dpd_make_box_range(Slot(0));
  Slot(0)->detail.prim_low[0] = '\0';
  parsed_->have = 0x80;
  number_key("150", parsed_->numkey);
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 100);
  parsed_->addon = 0;  // an input add-on of 0000 keeps the box arithmetic
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 150);
}

// The arithmetic is not clamped to the range: 100 + (20000 - 100) = 20000. Only four characters go
// into the addon text, and elot_num is filled beforehand to show that it survives.
TEST_F(DeliveryPointDigitsFixture, BoxFarOutsideTheRangeStaysWithinTheAddonField) {
  dpd_make_box_range(Slot(0));
  parsed_->have = 0x80;
  number_key("20000", parsed_->numkey);
  std::memcpy(request_->elot_num, "1234", 5);
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 20000);
  EXPECT_STREQ(request_->addon, "2000");
  EXPECT_STREQ(request_->elot_num, "1234");
}

// Both ends of the range count as inside, so 1010 is kept while 999 and 2000 fall back to the low
// add-on 1000. No input add-on does the same.
TEST_F(DeliveryPointDigitsFixture, FirmRangeKeepsAnInputAddonWithinIt) {
  struct {
    int input;
    std::uint16_t expected;
  } cases[] = {{1005, 1005}, {2000, 1000}, {-1, 1000}, {1010, 1010}, {999, 1000}};
  for (const auto& c : cases) {
    Slot(0)->detail.rec_type_bits = REC_FIRM;
    Slot(0)->detail.addon_low = 1000;
    Slot(0)->detail.addon_high = 1010;
    parsed_->addon = c.input;
    finish_candidates(request_.get(), ctx_.get(), parsed_.get());
    EXPECT_EQ(Slot(0)->resaddon, c.expected) << c.input;
  }
}

// Slot 0 shares the input ZIP Code and takes 4321 instead of its own 6789. Slot 1 has another ZIP
// Code and keeps its own add-on.
TEST_F(DeliveryPointDigitsFixture, UniqueZipKeepsTheInputAddonForItsZip) {
  ctx_->ctlflags = 0x40;
  parsed_->addon = 4321;
  std::strcpy(parsed_->zip, "12345");
  Slot(1)->slotstate = SLOT_CANDIDATE;
  std::memcpy(Slot(1)->detail.zip_code, "54321", 6);
  Slot(1)->detail.addon_high = 1;
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(0)->resaddon, 4321);
  EXPECT_EQ(Slot(1)->resaddon, 1);
  EXPECT_STREQ(request_->addon, "4321");
}

TEST_F(DeliveryPointDigitsFixture, EmptySlotsAreLeftAlone) {
  Slot(2)->resaddon = 777;
  Slot(2)->detail.addon_high = 5;
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_EQ(Slot(2)->resaddon, 777);
}

// With flags_b zero no range end is reported, so both fields read 99 and the digits are 99 with
// check digit 7.
TEST_F(DeliveryPointDigitsFixture, ModeOWithoutPrimaryRangeGivesNinetyNine) {
  request_->mode = 'O';
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_STREQ(request_->rangelow, "99");
  EXPECT_STREQ(request_->rangehigh, "99");
  EXPECT_STREQ(request_->rangedpbc, "997");
}

// The ends are stored as digits only, so N198 becomes 198. Two different ends name no single
// delivery point, and rangedpbc stays empty.
TEST_F(DeliveryPointDigitsFixture, ModeOReportsTheRangeEnds) {
  request_->mode = 'O';
  Slot(0)->detail.flags_b = 0x60;
  std::strcpy(Slot(0)->detail.prim_low, "100");
  std::strcpy(Slot(0)->detail.prim_high, "N198");
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_STREQ(request_->rangelow, "100");
  EXPECT_STREQ(request_->rangehigh, "198");
  EXPECT_STREQ(request_->rangedpbc, "");
}

// Bit 0x20 alone reports just the high end, and its number 123 supplies the digits.
TEST_F(DeliveryPointDigitsFixture, ModeOWithOnlyAHighEndGivesItsDigits) {
  request_->mode = 'O';
  Slot(0)->detail.flags_b = 0x20;
  std::strcpy(Slot(0)->detail.prim_high, "123");
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_STREQ(request_->rangedpbc, "230");
  EXPECT_STREQ(request_->rangelow, "");
  EXPECT_STREQ(request_->rangehigh, "123");
}

TEST_F(DeliveryPointDigitsFixture, OtherModesLeaveTheRangeFields) {
  std::memcpy(request_->rangelow, "5", 2);
  finish_candidates(request_.get(), ctx_.get(), parsed_.get());
  EXPECT_STREQ(request_->rangelow, "5");
}

}  // namespace
}  // namespace zemmitt
