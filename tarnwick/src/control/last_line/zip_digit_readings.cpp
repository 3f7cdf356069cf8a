// The engine's readings of the ZIP Code, add-on and delivery-point digits of
// the parsed input.
#include <algorithm>
#include <cstring>

#include "control/last_line/last_line_stage.h"
#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "lookup/digit_readings.h"
#include "lookup/input_text_table.h"
#include "lookup/zip_code_triple.h"

namespace {

// Turns the digit positions of the parsed input into readings kept in the AFBUF, with '/' standing
// for a digit that could not be read. ReadZipDigits collects the first three and the last two ZIP
// Code digits separately, and PackZipReadings must follow it, because it derives the packed
// digits, the ZIP text and the zero flags from those readings. The add-on and delivery-point
// readers fill the rest of the same barcode array. AddonFromReadings relies on the counts, packed
// digits and barcode left by these steps, while CompleteMilitaryZip needs only the unpacked ZIP
// readings.
constexpr int kZip3Room = 36, kZip3Most = 12;
constexpr int kZip2Room = 8, kZip2Most = 4;
// Each room is the reading length times the most readings: 12 x 3 = 36, 4 x 2 = 8, and 8 x 4 = 32
// for the add-on, the longer of the two tails.
constexpr int kTailRoom = 32, kTailMost = 8;
constexpr int kAddonDigits = 4, kDpDigits = 3;
// The barcode array holds the ZIP Code at 0 to 4, the add-on at 5 to 8 and the delivery-point
// digits at 9 to 11.
constexpr int kAddonBarcode = 5, kDpBarcode = 9, kBarcodeLength = 12;
constexpr std::uint8_t kUnreadableValue = 15;

// Digit i (from the most significant) of n packed digits.
int PackedDigit(const std::uint8_t* packed, int n, int i) {
  // An odd count leaves the first half-byte unused: with n = 3, digit 0 is the low half of byte 0
  // and digits 1 and 2 fill byte 1.
  const int nibble = i + (n % 2);
  const std::uint8_t byte = packed[nibble / 2];
  return nibble % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// The barcode character of a digit: '?' when a second reading disagrees.
char BarcodeChar(int value, const int* other) {
  if (other != nullptr && *other != value) return '?';
  // A packed value of 15 also comes out as '?', since '0' + 15 is 0x3F.
  return static_cast<char>('0' + value);
}

// Moves p back by one counted position; stops as soon as p is below 0.
int BackOneCounted(const InputTextTable& table, int p) {
  // The step comes before the test, so a p that already stands on a counted position still moves.
  --p;
  while (p >= 0 && !CountsAsCharacter(table, p)) --p;
  return p;
}

// The barcode characters of n digits from the first packed reading, each
// '?' where a second reading differs.
void FillBarcode(char* out, const std::uint8_t (*packed)[2], int count, int n) {
  for (int i = 0; i < n; ++i) {
    const int value = PackedDigit(packed[0], n, i);
    int second = 0;
    if (count > 1) second = PackedDigit(packed[1], n, i);
    out[i] = BarcodeChar(value, count > 1 ? &second : nullptr);
  }
}

int CountSlashes(const char* reading, int n) {
  int slashes = 0;
  for (int i = 0; i < n; ++i) slashes += reading[i] == '/' ? 1 : 0;
  return slashes;
}

// The readings of the n digits of an add-on or delivery point from the
// position: their count, packed readings, slashes of the first reading and
// barcode characters. Slashes stay 0 and nothing else changes without a
// reading.
void ReadTailDigits(const InputTextTable& table, int position, int n, std::uint8_t (*packed)[2], std::int32_t& count,
                    std::int32_t& slashes, char* barcode) {
  slashes = 0;
  char readings[kTailRoom];
  const int found = CollectReadings(table, position, n, readings, kTailRoom, kTailMost, true);
  // A negative result is stored as a count of 0, so callers cannot tell a failed collection from
  // one without readings.
  count = found < 0 ? 0 : found;
  if (found <= 0) return;
  // The readings lie back to back without terminators, so reading i starts at i * n.
  for (int i = 0; i < found; ++i) PackDigits(readings + i * n, packed[i], n);
  slashes = CountSlashes(readings, n);
  FillBarcode(barcode, packed, found, n);
}

// A '/' counts as 0, which lets CompleteMilitaryZip step through the missing digit by addition.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

bool DirectoryMilitaryZip(std::int32_t zip) { return HasZipEntry(zip) > 0 && IsZipFlag40(zip) != 0; }

}  // namespace

// Positions run from the end of the line, so going back moves towards the later digits. With
// zipPosition 4 and every position counted, the three digits are collected at 2 and the last two
// at 0. Returns the number of two-digit readings, or a negative value when the input runs out or a
// collection fails.
int LastLineStage::ReadZipDigits(int zipPosition) {
  const InputTextTable& table = TextTable();
  AFBUF& b = Afbuf();
  if (zipPosition >= std::min(table.positionCount, kMaxScanPositions)) return kCollectPastEnd;
  int p = BackOneCounted(table, zipPosition);
  if (p >= 0) p = BackOneCounted(table, p);
  if (p < 0) return -1;
  const int three = CollectReadings(table, p, 3, &b.zip3_readings[0][0], kZip3Room, kZip3Most, true);
  if (three < 0) return three;
  // Stored before the last two digits are tried, so a later failure leaves the new zip3_count
  // beside the old zip2_count.
  b.zip3_count = three;
  p = BackOneCounted(table, p);
  if (p >= 0) p = BackOneCounted(table, p);
  if (p < 0) return -1;
  const int two = CollectReadings(table, p, 2, &b.zip2_readings[0][0], kZip2Room, kZip2Most, true);
  if (two >= 0) b.zip2_count = two;
  return two;
}

void LastLineStage::PackZipReadings() {
  AFBUF& b = Afbuf();
  for (int i = 0; i < b.zip3_count && i < kZip3Most; ++i) PackDigits(b.zip3_readings[i], b.zip3_packed[i], 3);
  for (int i = 0; i < b.zip2_count && i < kZip2Most; ++i) PackDigits(b.zip2_readings[i], &b.zip2_packed[i], 2);
  b.unreadable_zip_digits = 0;
  if (b.zip3_count != 0) {
    for (int i = 0; i < 5; ++i) {
      const bool inThree = i < 3;
      const std::uint8_t* first = inThree ? b.zip3_packed[0] : &b.zip2_packed[0];
      const int n = inThree ? 3 : 2;
      const int place = inThree ? i : i - 3;
      const int value = PackedDigit(first, n, place);
      const bool hasSecond = inThree ? b.zip3_count > 1 : b.zip2_count > 1;
      if (hasSecond) {
        const std::uint8_t* second = inThree ? b.zip3_packed[1] : &b.zip2_packed[1];
        if (PackedDigit(second, n, place) != value) {
          // A disagreement gives '?' without raising unreadable_zip_digits; that counter covers
          // only digits whose value is 15.
          b.barcode_digits[i] = '?';
          continue;
        }
      }
      b.barcode_digits[i] = static_cast<char>('0' + value);
      if (value == kUnreadableValue) ++b.unreadable_zip_digits;
    }
  }
  // The ZIP Code as read, '?' where a digit is unreadable or its readings
  // disagree.
  std::memcpy(b.zipText.data(), b.barcode_digits, b.zipText.size() - 1);
  b.zipText.back() = '\0';
  b.zip_all_zero = 0;
  b.zip_prefix_001 = 0;
  // Both flags need a single three-digit reading that starts with 00. The accepted zero forms are
  // 00000, 00/00 and 000//, and 001 followed by anything sets the prefix flag instead.
  if (b.zip3_count > 1 || b.zip3_readings[0][0] != '0' || b.zip3_readings[0][1] != '0') return;
  const char third = b.zip3_readings[0][2];
  const bool twoZeros = b.zip2_readings[0][0] == '0' && b.zip2_readings[0][1] == '0';
  const bool twoSlashes = b.zip2_readings[0][0] == '/' && b.zip2_readings[0][1] == '/';
  const bool single = b.zip2_count == 1;
  if ((third == '0' && single && twoZeros) || (third == '/' && twoZeros) || (third == '0' && single && twoSlashes)) {
    b.zip_all_zero = 1;
  } else if (third == '1') {
    b.zip_prefix_001 = 1;
  }
}

void LastLineStage::ReadAddonDigits(int position) {
  AFBUF& b = Afbuf();
  ReadTailDigits(TextTable(), position, kAddonDigits, b.addon_packed, b.addon_count, b.addon_slashes,
                 b.barcode_digits + kAddonBarcode);
}

void LastLineStage::ReadDeliveryPointDigits(int position) {
  AFBUF& b = Afbuf();
  ReadTailDigits(TextTable(), position, kDpDigits, b.dp_packed, b.dp_count, b.dp_slashes, b.barcode_digits + kDpBarcode);
}

// Tries each pairing of three-digit and two-digit readings and returns the one ZIP Code that
// qualifies, or 0 when none does or two different ones do.
std::int32_t LastLineStage::CompleteMilitaryZip(const ZipTest& isMilitaryZip) {
  const AFBUF& b = Afbuf();
  // An empty test is replaced by the directory's own; the reference keeps the temporary alive
  // until the method ends.
  const ZipTest& qualifies = isMilitaryZip ? isMilitaryZip : ZipTest(DirectoryMilitaryZip);
  const char first[5] = {b.zip3_readings[0][0], b.zip3_readings[0][1], b.zip3_readings[0][2], b.zip2_readings[0][0],
                         b.zip2_readings[0][1]};
  int slashes = 0, k = 0;
  for (int i = 0; i < 5; ++i) {
    if (first[i] == '/') {
      ++slashes;
      // k is the place of the unreadable digit counted from the right. For 09/12 it is 3, so step
      // becomes 100 and the tries run 09012, 09112 and so on to 09912.
      k = 5 - i;
    }
  }
  if (slashes >= 2) return 0;
  std::int32_t step = 1;
  for (int i = 1; i < k; ++i) step *= 10;
  const int tries = slashes == 1 ? 10 : 1;
  std::int32_t found = 0;
  for (int i = 0; i < b.zip3_count && i < kZip3Most; ++i) {
    for (int j = 0; j < b.zip2_count && j < kZip2Most; ++j) {
      std::int32_t number = 0;
      for (const char c : {b.zip3_readings[i][0], b.zip3_readings[i][1], b.zip3_readings[i][2], b.zip2_readings[j][0],
                           b.zip2_readings[j][1]})
        number = number * 10 + DigitValue(c);
      for (int t = 0; t < tries; ++t) {
        const std::int32_t zip = number + t * step;
        if (!qualifies(zip)) continue;
        // The same ZIP Code may turn up from several pairings; only a different one makes the
        // answer ambiguous.
        if (found != 0 && found != zip) return 0;
        found = zip;
      }
    }
  }
  return found;
}

void LastLineStage::AddonFromReadings(ZipCodeTriple& result) {
  AFBUF& b = Afbuf();
  if (b.addon_read == 0 || result.zip == 0 || b.addon_count != 1) return;
  std::int32_t addon = 0;
  // A failed unpacking leaves the result untouched, as nothing has been written yet.
  if (UnpackDigits(b.addon_packed[0], addon, kAddonDigits) != 0) return;
  result.zip4 = addon;
  result.Normalize();
  b.addon_value = addon;
  if (b.dp_read == 0 || b.dp_slashes != 0 || b.dp_count != 1) return;
  if (std::memchr(b.barcode_digits, '?', 5) != nullptr) return;
  int sum = 0;
  // Masking with 15 turns the characters '0' to '9' into their values. For 12345 6789 014 the sum
  // is 15 + 30 + 5 = 50, a multiple of 10, so the check digit holds.
  for (int i = 0; i < kBarcodeLength; ++i) sum += b.barcode_digits[i] & 15;
  if (sum % 10 == 0) b.check_digit_ok = 1;
}
