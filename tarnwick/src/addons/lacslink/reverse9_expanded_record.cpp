/*
 * Turns one address range into the delivery points whose eleven digits equal the searched key.
 * Expand chooses between a single address, a run of plain numbers and a list of units from
 * RangeExploder, and varies either the primary or the secondary number, not both. The candidates
 * end in AddDeliveryPoint, which builds the point and drops it unless it is valid and matches the
 * key. The fields and Key must be set before Expand. FirstDeliveryPoint and NextDeliveryPoint then
 * read the kept list through cursor_.
 */
#include "addons/lacslink/reverse9_expanded_record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "addons/lacslink/range_exploder.h"
#include "database/access/unit_number.h"
#include "support/decimal_text.h"
#include "support/text_helpers.h"

namespace ncla {

namespace {

// The difference of the two ends must stay below this for plain counting: 1 to 32000 is counted, 1
// to 32001 goes to the unit expansion.
constexpr std::int64_t kExpansionSpanLimit = 32000;
// A high end made of nines over its full width marks a range that Expand leaves alone.
constexpr std::string_view kUnexpandedPrimary = "9999999999";
constexpr std::string_view kUnexpandedSecondary = "99999999";

// A null text leaves the field blank, a longer one is cut to N characters, and no terminator is
// written.
template <std::size_t N>
void FillFieldFrom(std::array<char, N>& field, const char* text) {
  field.fill(' ');
  if (text == nullptr) return;
  const std::size_t length = std::min(std::strlen(text), N);
  std::memcpy(field.data(), text, length);
}

template <std::size_t N>
std::string_view FieldView(const std::array<char, N>& field) {
  return std::string_view(field.data(), N);
}

template <std::size_t N>
bool IsBlankField(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

// A blank fails the test, so only numbers that fill the whole width, leading zeros included, count
// as digits.
template <std::size_t N>
bool IsDigitField(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TrimmedRangeText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The text without its leading zeros (blanks take their places at the end)
// and without its trailing blanks.
std::string RangeEndText(std::string_view field) {
  std::string text(field);
  // Each zero removed in front is replaced by a blank at the end, so the length stays the same and
  // a text of zeros ends as blanks. "0000000120" becomes "120" after trimming, "0000000000"
  // becomes empty.
  while (!text.empty() && text.front() == '0') {
    text.erase(0, 1);
    text.push_back(' ');
  }
  return TrimmedRangeText(text);
}

// The result has exactly the given width, as the fixed-width fields need: longer text is cut,
// shorter text is filled with blanks.
std::string PaddedTo(const std::string& text, std::size_t width) {
  std::string filled = text.substr(0, std::min(text.size(), width));
  filled.resize(width, ' ');
  return filled;
}

std::string ZeroPaddedNumber(std::int64_t value, int width) {
  char text[24];
  ZeroFilledDecimalText(value, static_cast<std::size_t>(width), text);
  return std::string(text);
}

// The units of the range from low to high whose ZIP+4 is the record key's;
// none when an end or the range is not valid. The add-ons step with the
// units only when the record's two add-ons differ.
ExplodedRecordList UnitsOfKeyZip4(const Reverse9ExpandedRecord& record, const char* low, const char* high,
                                  UnitFieldWidth width, const char* oddEven) {
  ExplodedRecordList units;
  const UnitNumber lowUnit(low, width);
  const UnitNumber highUnit(high, width);
  if (lowUnit.Status() != kUnitValid || highUnit.Status() != kUnitValid) return units;
  if (ValidateUnitRange(lowUnit, highUnit, oddEven) != kRangeValid) return units;
  // With equal add-ons the whole range shares one ZIP+4, so the exploder gets blanks and its units
  // need no filter.
  const bool addOnsDiffer = record.AddOnLow != record.AddOnHigh;
  const std::string blankAddOn(4, ' ');
  // The exploder is constructed only for its effect: it puts the units into the list passed last.
  RangeExploder(lowUnit, highUnit, oddEven[0], addOnsDiffer ? record.AddOnLow.data() : blankAddOn.data(),
                addOnsDiffer ? record.AddOnHigh.data() : blankAddOn.data(), units);
  if (!addOnsDiffer) return units;
  const std::string_view keyZip4(record.Key.data(), 9);
  // Characters 5 to 8 of the key are the add-on. Units that the stepping gave another add-on
  // belong to a different ZIP+4.
  std::erase_if(units, [&](const std::shared_ptr<ExplodedRecord>& unit) {
    return keyZip4.substr(5, 4) != unit->addOn.View();
  });
  return units;
}

}  // namespace

// Blanks are skipped, so " 120 " gives 120. Since other text also gives 0, a result of 0 does not
// prove that the text was a number.
std::int64_t NumberFieldValue(const char* text, std::size_t width) {
  if (!IsNumericText(text, width)) return 0;
  std::int64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    if (text[i] != ' ') value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Gives a unit back the zeros its range is written with. For the range "A001" to "A099" the
// candidate "A5" shares "A" with the low end, is two characters short and becomes "A005".
void ZeroFillToRange(std::string& candidate, const std::string& low, const std::string& high) {
  // Texts are compared character by character below, which follows the numeric order only when
  // both ends have the same length.
  if (low.size() != high.size()) return;
  const std::size_t n = low.size();
  const std::size_t lastNonBlank = candidate.find_last_not_of(' ');
  const std::size_t r = lastNonBlank == std::string::npos ? 0 : lastNonBlank + 1;
  if (r >= n) return;
  std::size_t i = 0;
  while (i < low.size() && i < candidate.size() && low[i] == candidate[i]) ++i;
  if (n - r > 4) return;
  const std::string trial = low.substr(0, i) + std::string(n - r, '0') + candidate.substr(i);
  // The candidate stays as it was when the filled text falls outside the range.
  if (trial.compare(low) >= 0 && high.compare(trial) >= 0) candidate = trial;
}

// The character arrays have no initial values of their own, so each one must be filled here; a new
// text field needs its line too.
Reverse9ExpandedRecord::Reverse9ExpandedRecord() {
  AddOnLow.fill(' ');
  AddOnHigh.fill(' ');
  SecondaryDescriptor.fill(' ');
  Suffix.fill(' ');
  CarrierRoute.fill(' ');
  PrimaryLow.fill(' ');
  PrimaryHigh.fill(' ');
  PrimaryOddEven.fill(' ');
  SecondaryLow.fill(' ');
  SecondaryHigh.fill(' ');
  SecondaryOddEven.fill(' ');
  PreDirectional.fill(' ');
  StreetName.fill(' ');
  PostDirectional.fill(' ');
  LastLine.fill(' ');
  RecordType.fill(' ');
  Key.fill(' ');
}

// The key and the two odd/even characters are taken as given; the other texts may be null, which
// leaves their fields blank.
Reverse9ExpandedRecord::Reverse9ExpandedRecord(
    std::array<char, 11> key, const char* primaryLow, const char* primaryHigh, char primaryOddEven,
    const char* secondaryDescriptor, const char* secondaryLow, const char* secondaryHigh, char secondaryOddEven,
    const char* preDirectional, const char* streetName, const char* suffix, const char* postDirectional,
    const char* carrierRoute, const char* lastLine, const char* recordType, const char* addOnLow, const char* addOnHigh)
    : Key(key) {
  FillFieldFrom(PrimaryLow, primaryLow);
  FillFieldFrom(PrimaryHigh, primaryHigh);
  PrimaryOddEven[0] = primaryOddEven;
  FillFieldFrom(SecondaryDescriptor, secondaryDescriptor);
  FillFieldFrom(SecondaryLow, secondaryLow);
  FillFieldFrom(SecondaryHigh, secondaryHigh);
  SecondaryOddEven[0] = secondaryOddEven;
  FillFieldFrom(PreDirectional, preDirectional);
  FillFieldFrom(StreetName, streetName);
  FillFieldFrom(Suffix, suffix);
  FillFieldFrom(PostDirectional, postDirectional);
  FillFieldFrom(CarrierRoute, carrierRoute);
  FillFieldFrom(LastLine, lastLine);
  FillFieldFrom(RecordType, recordType);
  FillFieldFrom(AddOnLow, addOnLow);
  FillFieldFrom(AddOnHigh, addOnHigh);
}

// Reads eleven characters, whether or not a terminator follows. Delivery points already kept stay
// in the list.
void Reverse9ExpandedRecord::SetKey(const char* key) { std::memcpy(Key.data(), key, Key.size()); }

void Reverse9ExpandedRecord::Expand() {
  if (FieldView(PrimaryHigh) == kUnexpandedPrimary || FieldView(SecondaryHigh) == kUnexpandedSecondary) return;
  const bool onePrimary = PrimaryLow == PrimaryHigh;
  if (onePrimary && SecondaryLow == SecondaryHigh) {
    // A secondary that is a designator standing without a number adds no point here.
    if (IsDesignatorWithoutNumber(TrimmedRangeText(FieldView(SecondaryLow)))) return;
    AddDeliveryPoint(PrimaryLow.data(), SecondaryLow.data(), Key.data(), RecordType.data());
    return;
  }
  // One primary number with a range of secondaries. A blank low secondary is not expanded and
  // falls through to the return below.
  if (onePrimary && !IsBlankField(SecondaryLow)) {
    const std::int64_t span = NumberFieldValue(SecondaryHigh.data(), 8) - NumberFieldValue(SecondaryLow.data(), 8);
    // Counting needs digits at both ends and one add-on, because it does not work out an add-on
    // for each number as the unit expansion does.
    if (IsDigitField(SecondaryLow) && IsDigitField(SecondaryHigh) && AddOnLow == AddOnHigh &&
        span < kExpansionSpanLimit) {
      ExpandSecondaryNumbers();
    } else {
      ExpandSecondaryUnits();
    }
    return;
  }
  // Here the primaries differ. A secondary range on top of that, or a blank low primary, yields
  // nothing.
  if (SecondaryLow != SecondaryHigh || IsBlankField(PrimaryLow)) return;
  const std::int64_t span = NumberFieldValue(PrimaryHigh.data(), 10) - NumberFieldValue(PrimaryLow.data(), 10);
  if (IsDigitField(PrimaryLow) && IsDigitField(PrimaryHigh) && AddOnLow == AddOnHigh && span < kExpansionSpanLimit) {
    ExpandPrimaryNumbers();
  } else {
    ExpandPrimaryUnits();
  }
}

void Reverse9ExpandedRecord::ExpandPrimaryNumbers() {
  // Any code but 'B' steps by two from the low end, whose parity then holds for the run: 101 to
  // 107 gives 101, 103, 105 and 107.
  const std::int64_t step = PrimaryOddEven[0] == 'B' ? 1 : 2;
  const std::int64_t high = NumberFieldValue(PrimaryHigh.data(), 10);
  for (std::int64_t v = NumberFieldValue(PrimaryLow.data(), 10); v <= high; v += step) {
    AddDeliveryPoint(ZeroPaddedNumber(v, 10).c_str(), SecondaryLow.data(), Key.data(), RecordType.data());
  }
}

void Reverse9ExpandedRecord::ExpandSecondaryNumbers() {
  const std::int64_t high = NumberFieldValue(SecondaryHigh.data(), 8);
  // Each value is written with eight digits, 12 as "00000012", to fill the secondary field.
  for (std::int64_t v = NumberFieldValue(SecondaryLow.data(), 8); v <= high; ++v) {
    AddDeliveryPoint(PrimaryLow.data(), ZeroPaddedNumber(v, 8).c_str(), Key.data(), RecordType.data());
  }
}

std::string Reverse9ExpandedRecord::KeyZip4Text() const { return std::string(Key.data(), 9); }

void Reverse9ExpandedRecord::ExpandPrimaryUnits() {
  const std::string lowText = RangeEndText(FieldView(PrimaryLow));
  const std::string highText = RangeEndText(FieldView(PrimaryHigh));
  // The last two characters are blank, so the trial point is not handed the delivery-point digits
  // of the key it is compared with.
  const std::string trialZip = PaddedTo(KeyZip4Text(), 11);
  const ExplodedRecordList units =
      UnitsOfKeyZip4(*this, PrimaryLow.data(), PrimaryHigh.data(), UnitFieldWidth::kPrimary, PrimaryOddEven.data());
  for (const auto& unit : units) {
    std::string text = TrimmedRangeText(unit->primaryNumber.View());
    const DeliveryPoint trial(PaddedTo(text, 10).c_str(), SecondaryLow.data(), trialZip.c_str(), RecordType.data());
    // The trial gives the digits of the unit's own point: a unit whose trial
    // is not the key's adds nothing, and building its point again is skipped.
    if (!IsPointOfKey(trial)) continue;
    // The range ends were stripped of leading zeros, so this restores only zeros that belong
    // inside the shorter range text.
    ZeroFillToRange(text, lowText, highText);
    AddDeliveryPoint(PaddedTo(text, 10).c_str(), SecondaryLow.data(), Key.data(), RecordType.data());
  }
}

void Reverse9ExpandedRecord::ExpandSecondaryUnits() {
  const std::string lowText = RangeEndText(FieldView(SecondaryLow));
  const std::string highText = RangeEndText(FieldView(SecondaryHigh));
  const std::string trialZip = PaddedTo(KeyZip4Text(), 11);
  const ExplodedRecordList units =
      UnitsOfKeyZip4(*this, SecondaryLow.data(), SecondaryHigh.data(), UnitFieldWidth::kSecondary, SecondaryOddEven.data());
  for (const auto& unit : units) {
    const std::string_view ten = unit->primaryNumber.View();
    const bool allDigits = std::all_of(ten.begin(), ten.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Units come in ten characters, the secondary in eight. A number fills them from the right, so
    // "0000000012" loses its first two zeros; other text starts at the left, so "A12" and its
    // blanks lose the end.
    std::string text = TrimmedRangeText(allDigits ? ten.substr(2, 8) : ten.substr(0, 8));
    ZeroFillToRange(text, lowText, highText);
    const DeliveryPoint trial(PrimaryLow.data(), PaddedTo(text, 8).c_str(), trialZip.c_str(), RecordType.data());
    if (!IsPointOfKey(trial)) continue;
    ZeroFillToRange(text, lowText, highText);
    AddDeliveryPoint(PrimaryLow.data(), PaddedTo(text, 8).c_str(), Key.data(), RecordType.data());
  }
}

// Validity is tested first, so the digits of an invalid point are not compared.
bool Reverse9ExpandedRecord::IsPointOfKey(const DeliveryPoint& point) const {
  return point.Valid() && std::equal(Key.begin(), Key.end(), point.Digits().begin());
}

void Reverse9ExpandedRecord::AddDeliveryPoint(const char* primary, const char* secondary, const char* key,
                                              const char* recordType) {
  auto point = std::make_shared<DeliveryPoint>(primary, secondary, key, recordType);
  // The comparison uses the key passed in, which for a direct caller may differ from the record's
  // own Key.
  if (!point->Valid() || !std::equal(key, key + 11, point->Digits().begin())) return;
  DeliveryPoints.push_back(std::move(point));
}

// Restarts the reading at the first point; on an empty list the caller's pointer is left
// untouched.
bool Reverse9ExpandedRecord::FirstDeliveryPoint(std::shared_ptr<DeliveryPoint>& point) {
  cursor_ = 0;
  if (DeliveryPoints.empty()) return false;
  point = DeliveryPoints.front();
  return true;
}

bool Reverse9ExpandedRecord::NextDeliveryPoint(std::shared_ptr<DeliveryPoint>& point) {
  if (DeliveryPoints.empty()) return false;
  // Parking the cursor on the last point makes repeated calls at the end return false. Without a
  // FirstDeliveryPoint on a new record, the first call gives the second point.
  if (cursor_ + 1 >= DeliveryPoints.size()) {
    cursor_ = DeliveryPoints.size() - 1;
    return false;
  }
  ++cursor_;
  point = DeliveryPoints[cursor_];
  return true;
}

}  // namespace ncla
