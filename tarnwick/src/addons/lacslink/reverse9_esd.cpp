/*
 * Finds the records of a ZIP+4 in a sorted file and turns their packed numbers back into address
 * text. FindFirst writes the ZIP+4 as four big-endian bytes into storedKey_, and FindNext compares
 * the following records with those bytes, so it needs a FindFirst before it. Both go through
 * Decode, which loads three numbers from the record image and peels them digit by digit, lowest
 * digit first. A digit is either an index into a small table or a record number in a component
 * file, whose text UnpackText expands into the caller's shared record.
 */
#include "addons/lacslink/reverse9_esd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ncla {

namespace {

// Each radix is one more than the highest digit it allows, with digit 0 meaning none: 7 covers the
// six entries of recordTypeTable_, 9 the eight directionals and 4 the three odd/even codes.
// Changing a radix shifts every digit taken after it.
constexpr std::uint64_t kRadixRecordType = 7;
constexpr std::uint64_t kRadixDirectional = 9;
constexpr std::uint64_t kRadixSecondary = 200000;
constexpr std::uint64_t kRadixDescriptor = 25;
constexpr std::uint64_t kRadixOddEven = 4;
constexpr std::uint64_t kRadixPrimary = 420000;
constexpr std::uint64_t kRadixSuffix = 210;
constexpr std::uint64_t kRadixLastLine = 35000;
constexpr std::uint64_t kRadixCarrierRoute = 2000;

constexpr std::size_t kReverse9KeyDigits = 9;

// The bytes 1 and 2 give 258. More than eight bytes would push the first ones out of the value.
std::uint64_t BigEndianAt(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The next digit of a mixed-radix value; the value becomes the quotient.
std::uint64_t TakeDigit(std::uint64_t& value, std::uint64_t radix) {
  // With 65 and radix 7 the digit is 2 and 9 remains; radix 9 then gives 0 and leaves 1.
  const std::uint64_t digit = value % radix;
  value /= radix;
  return digit;
}

// The first four characters of the rest written with at least four digits.
template <std::size_t N>
void SetAddOnText(std::array<char, N>& field, std::uint64_t rest) {
  // The buffer holds the 20 digits of the largest 64-bit number. A rest of 42 gives "0042".
  char text[32];
  std::snprintf(text, sizeof text, "%04llu", static_cast<unsigned long long>(rest));
  std::memcpy(field.data(), text, 4);
}

// The packed text of record r of the component file into the field (left
// blank for record 0 or a file that is not open); false when r lies outside
// the open file or cannot be read whole.
template <class Table, std::size_t N>
bool ReadComponentText(Table& table, std::uint64_t r, std::array<char, N>& field) {
  // Blanking comes first, so a reference that fails leaves no text of an earlier record behind.
  field.fill(' ');
  if (r == 0 || !table.IsOpen()) return true;
  const auto width = static_cast<std::uint64_t>(table.GetWidth());
  // Record numbers start at 1, so the count of whole records is itself a valid number: 30 bytes of
  // width 3 allow 1 to 10.
  if (width == 0 || r > table.GetFileSize() / width) return false;
  if (table.ReadRecord(static_cast<std::uint32_t>(r), nullptr) != width) return false;
  UnpackText(table.Image(), N, field.data());
  return true;
}

}  // namespace

void UnpackText(const std::uint8_t* bytes, std::size_t width, char* text) {
  const std::size_t words = width / 3;
  std::size_t at = 0;
  for (std::size_t w = 0; w < words; ++w) {
    // A word is first * 1600 + second * 40 + third. "ABC" has the indexes 14, 15 and 16, which
    // make 23016, stored as the bytes 89 and 232.
    const unsigned word = (unsigned{bytes[2 * w]} << 8) | bytes[2 * w + 1];
    const unsigned first = word / 1600;
    // Only the first index can leave the alphabet: 65535 / 1600 is 40, while the other two are
    // remainders below 40.
    text[at++] = first < kPackedTextAlphabet.size() ? kPackedTextAlphabet[first] : '\0';
    text[at++] = kPackedTextAlphabet[(word / 40) % 40];
    text[at++] = kPackedTextAlphabet[word % 40];
  }
  // Characters left over after the groups of three take one byte each, so a width of 4 uses one
  // word and one byte.
  for (std::size_t b = 0; b < width % 3; ++b) {
    const std::uint8_t index = bytes[2 * words + b];
    text[at++] = index < kPackedTextAlphabet.size() ? kPackedTextAlphabet[index] : ' ';
  }
}

// The order of the table entries is part of the file format, as a digit d selects entry d - 1:
// directional 1 is E and 4 is NW.
Reverse9Esd::Reverse9Esd(const std::uint32_t& fileNumber, std::int32_t accessMode)
    : FileByNumber(fileNumber, accessMode),
      oddEvenTable_{'B', 'E', 'O'},
      carrierRoutes_(kCarrierRouteFileNumber, accessMode),
      directionalTable_{
          {{'E', ' '}, {'N', ' '}, {'N', 'E'}, {'N', 'W'}, {'S', ' '}, {'S', 'E'}, {'S', 'W'}, {'W', ' '}}},
      lastLines_(kLastLineNumberFileNumber, accessMode),
      primaries_(kPrimaryFileNumber, accessMode),
      recordTypeTable_{'F', 'G', 'H', 'P', 'R', 'S'},
      descriptors_(kSecondaryDescriptorFileNumber, accessMode),
      secondaries_(kSecondaryFileNumber, accessMode),
      streetNames_(kStreetNameFileNumber, accessMode),
      suffixes_(kStreetSuffixFileNumber, accessMode) {}

Reverse9Esd::~Reverse9Esd() { output_.reset(); }

// Clearing found_ before the search keeps an earlier success from outliving a failed one. The
// record gets its key even when nothing is found, and a null record makes Decode fail later.
void Reverse9Esd::TakeOutput(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out) {
  found_ = false;
  output_ = out;
  if (output_) output_->SetKey(key);
}

bool Reverse9Esd::FindFirst(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out) {
  TakeOutput(key, out);
  // The copy ends the text after nine characters, so the delivery-point digits that follow are not
  // read into the number.
  const std::string digits(key, kReverse9KeyDigits);
  const auto zip4 = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
  // For 100000001 the bytes are 05 F5 E1 01 in hexadecimal. In this order a byte comparison agrees
  // with the numeric order of the file.
  for (std::size_t i = 0; i < storedKey_.size(); ++i) {
    storedKey_[i] = static_cast<std::uint8_t>(zip4 >> (24 - 8 * i));
  }
  if (!SelectKeyField(std::string(CharsField<4>::kName))) return false;
  if (!Find(static_cast<const void*>(storedKey_.data()), false)) return false;
  found_ = Decode();
  return found_;
}

bool Reverse9Esd::FindNext(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out) {
  TakeOutput(key, out);
  if (ReadNext(nullptr) != static_cast<std::uint32_t>(GetWidth())) return false;
  // Equal ZIP+4s lie together in the sorted file, so the first different one ends the run. The
  // comparison uses the ZIP+4 of the last FindFirst, not the key given here.
  if (std::memcmp(Image(), storedKey_.data(), storedKey_.size()) != 0) return false;
  found_ = Decode();
  return found_;
}

bool Reverse9Esd::Decode() {
  if (!output_) return false;
  valueA_ = BigEndianAt(Image() + 4, 8);
  valueB_ = BigEndianAt(Image() + 12, 8);
  valueS_ = BigEndianAt(Image() + 20, 6);
  // The first failure stops the decoding, and the fields of the later numbers then keep what they
  // held.
  return DecodeA(*output_) && DecodeB(*output_) && DecodeS(*output_);
}

// Every digit must be taken even after a bad reference, or the following ones would come from the
// wrong quotient. The results are therefore kept and joined only at the end.
bool Reverse9Esd::DecodeA(Reverse9ExpandedRecord& out) {
  std::uint64_t a = valueA_;
  const std::uint64_t type = TakeDigit(a, kRadixRecordType);
  out.RecordType[0] = type == 0 ? ' ' : recordTypeTable_[type - 1];
  const std::uint64_t direction = TakeDigit(a, kRadixDirectional);
  out.PreDirectional.fill(' ');
  if (direction != 0) out.PreDirectional = directionalTable_[direction - 1];
  const bool secondary = ReadComponentText(secondaries_, TakeDigit(a, kRadixSecondary), out.SecondaryLow);
  const bool descriptor = ReadComponentText(descriptors_, TakeDigit(a, kRadixDescriptor), out.SecondaryDescriptor);
  const std::uint64_t oddEven = TakeDigit(a, kRadixOddEven);
  out.PrimaryOddEven[0] = oddEven == 0 ? ' ' : oddEvenTable_[oddEven - 1];
  const bool primary = ReadComponentText(primaries_, TakeDigit(a, kRadixPrimary), out.PrimaryLow);
  SetAddOnText(out.AddOnLow, a);
  return secondary && descriptor && primary;
}

// The digits of B have their own order and no record type, and its odd/even code belongs to the
// secondary range.
bool Reverse9Esd::DecodeB(Reverse9ExpandedRecord& out) {
  std::uint64_t b = valueB_;
  const std::uint64_t direction = TakeDigit(b, kRadixDirectional);
  out.PostDirectional.fill(' ');
  if (direction != 0) out.PostDirectional = directionalTable_[direction - 1];
  const bool suffix = ReadComponentText(suffixes_, TakeDigit(b, kRadixSuffix), out.Suffix);
  const std::uint64_t oddEven = TakeDigit(b, kRadixOddEven);
  out.SecondaryOddEven[0] = oddEven == 0 ? ' ' : oddEvenTable_[oddEven - 1];
  const bool secondary = ReadComponentText(secondaries_, TakeDigit(b, kRadixSecondary), out.SecondaryHigh);
  const bool primary = ReadComponentText(primaries_, TakeDigit(b, kRadixPrimary), out.PrimaryHigh);
  SetAddOnText(out.AddOnHigh, b);
  return suffix && secondary && primary;
}

// Dividing a 48-bit number by 35000 and 2000 leaves at most 4021071, so the mask below drops
// nothing.
bool Reverse9Esd::DecodeS(Reverse9ExpandedRecord& out) {
  std::uint64_t s = valueS_;
  const bool lastLine = ReadComponentText(lastLines_, TakeDigit(s, kRadixLastLine), out.LastLine);
  const bool route = ReadComponentText(carrierRoutes_, TakeDigit(s, kRadixCarrierRoute), out.CarrierRoute);
  // The rest of 48 bits is below 2^32: the street-name record number.
  const bool name = ReadComponentText(streetNames_, s & UINT32_MAX, out.StreetName);
  return lastLine && route && name;
}

}  // namespace ncla
