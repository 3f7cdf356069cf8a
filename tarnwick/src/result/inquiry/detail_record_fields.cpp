#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/detail_record.h"
#include "result/inquiry/ocr_detail_record_stage.h"
#include "support/fixed_text.h"

namespace {

using detail_fields::Relative;

// Record type codes of the match that give address fields.
constexpr std::int32_t kDetailTypeMask = 0x3F;
constexpr std::int32_t kDetailRuralRoute = 20;
constexpr std::int32_t kDetailHighwayContract = 36;
constexpr std::int32_t kDetailGeneralDelivery = 35;
constexpr std::int32_t kDetailPostmaster = 37;
constexpr std::int32_t kDetailPoBox = 48;
// These types share the full street layout: number, directionals, name, suffix and secondary
// number.
constexpr std::array<std::int32_t, 6> kDetailStreetTypes = {17, 32, 33, 49, 50, 57};

// Number, blank and fraction together must stay below this size, so nine characters at most.
// "12345" with "1/2" makes nine and is joined; "123456" would make ten and stays without its
// fraction.
constexpr std::size_t kDetailFractionRoom = 10;

// The text left-aligned and blank-padded in its field, cut to the width:
// nothing spills into the next field.
void WriteDetailText(char* at, std::size_t width, std::string_view text) {
  const std::size_t length = std::min(width, text.size());
  std::memcpy(at, text.data(), length);
  std::memset(at + length, ' ', width - length);
}

// The field's position counts from area, so the two must match: absolute fields go with the start
// of the record, fields passed through Relative with the start of the address area.
void WriteDetailField(char* area, DetailField field, std::string_view text) {
  WriteDetailText(area + field.position, field.width, text);
}

// A text copied with its terminating zero, as the delivery words are.
void WriteDetailTerminated(char* area, DetailField field, std::string_view text) {
  // One byte of the width is kept for the zero. Bytes after it are not touched: "GENERAL DELIVERY"
  // puts its zero at offset 16 of the 28, and the blanks behind it remain.
  const std::size_t length = std::min(field.width - 1, text.size());
  std::memcpy(area + field.position, text.data(), length);
  area[field.position + length] = '\0';
}

// A component copied as its first characters; a shorter one leaves zero
// bytes in the rest of its field.
template <std::size_t N>
void CopyDetailComponent(char* area, DetailField field, const std::array<char, N>& text) {
  const std::string_view value = FixedText(text);
  const std::size_t length = std::min(field.width, value.size());
  std::memcpy(area + field.position, value.data(), length);
  std::memset(area + field.position + length, '\0', field.width - length);
}

// The number printed with the digits given, cut to its field.
void WriteDetailNumber(char* record, DetailField field, std::int32_t value) {
  // The width pads with leading zeros but does not shorten, so 501 in the ZIP field gives "00501",
  // while a value with too many digits loses its last ones in the field write.
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%0*d", static_cast<int>(field.width), value);
  WriteDetailField(record, field, FixedText(text));
}

bool IsDetailStreetType(std::int32_t type) {
  return std::find(kDetailStreetTypes.begin(), kDetailStreetTypes.end(), type) != kDetailStreetTypes.end();
}

std::string_view DetailStreetName(const LookupResult& result) {
  return FixedText(result.streetName).substr(0, detail_fields::kStreetName.width);
}

// Reading modes 1, 2 and 4 mend the secondary number where its two
// readings are I over L, L over I (both become 1 over I) or D over O.
void MendSecondaryReadings(char* record) {
  // Takes the start of the record, not of the address area, and compares the two fields column by
  // column. "L2" with a second reading of "I" becomes "12" with "I" still below. For D over O only
  // the second reading changes, to the digit 0.
  char* number = record + detail_fields::kSecondaryNumber.position;
  char* second = record + detail_fields::kSecondReading.position;
  for (std::size_t i = 0; i < detail_fields::kSecondaryNumber.width; ++i) {
    if ((number[i] == 'I' && second[i] == 'L') || (number[i] == 'L' && second[i] == 'I')) {
      number[i] = '1';
      second[i] = 'I';
    } else if (number[i] == 'D' && second[i] == 'O') {
      second[i] = '0';
    }
  }
}

}  // namespace

int OcrDetailRecordStage::FormatOutputFields(DetailRecord& record, int mode) const {
  char* bytes = record.bytes.data();
  record.bytes.fill(' ');
  if (CurrentResult() == nullptr) return 0;
  const LookupResult& r = *CurrentResult();
  char* fields = bytes + detail_fields::kAddressArea;
  const std::int32_t type = in_.bfbuf.match.record_type_code & kDetailTypeMask;
  int line = -1;
  if (IsDetailStreetType(type)) {
    line = std::max(FormatPrimaryFields(fields), FormatSecondaryFields(fields, 0));
  } else if (type == kDetailRuralRoute || type == kDetailHighwayContract) {
    if (r.componentFlag != 0) {
      const PreParsedComponents& c = r.components;
      CopyDetailComponent(fields, Relative(detail_fields::kPrimaryNumber), c.primaryNumber);
      CopyDetailComponent(fields, Relative(detail_fields::kPreDirectional), c.preDirectional);
      CopyDetailComponent(fields, Relative(detail_fields::kStreetName), c.streetName);
      CopyDetailComponent(fields, Relative(detail_fields::kSuffix), c.suffix);
      CopyDetailComponent(fields, Relative(detail_fields::kPostDirectional), c.postDirectional);
      CopyDetailComponent(fields, Relative(detail_fields::kDesignator), c.designator);
      CopyDetailComponent(fields, Relative(detail_fields::kSecondaryNumber), c.secondaryNumber);
      CopyDetailComponent(fields, Relative(detail_fields::kSecondReading), c.secondReading);
      line = std::max(r.routeValue, r.secondaryLineIndex);
    } else {
      WriteDetailField(fields, Relative(detail_fields::kStreetName), DetailStreetName(r));
      line = std::max(r.routeValue, FormatSecondaryFields(fields, 1));
    }
  } else if (type == kDetailGeneralDelivery || type == kDetailPostmaster) {
    WriteDetailTerminated(fields, Relative(detail_fields::kStreetName),
                          type == kDetailGeneralDelivery ? "GENERAL DELIVERY" : "POSTMASTER");
    line = r.chosenLineIndex;
  } else if (type == kDetailPoBox) {
    WriteDetailField(fields, Relative(detail_fields::kStreetName), DetailStreetName(r));
    WriteDetailField(fields, Relative(detail_fields::kPrimaryNumber), FixedText(r.numberText));
    line = r.poBoxValue;
  } else {
    return 0;
  }
  if (line >= 0 && line + 1 < TextTable().groupCount) FillLineReadings(record, line + 1, mode);
  if (mode == kReadingModeAlternativesA || mode == kReadingModeAlternativesB || mode == kReadingModeSecondaryOnly)
    MendSecondaryReadings(bytes);
  WriteDetailNumber(bytes, detail_fields::kZip, r.assignedCodes.zip);
  WriteDetailNumber(bytes, detail_fields::kAddon, r.assignedCodes.zip4);
  return 0;
}

int OcrDetailRecordStage::FormatPrimaryFields(char* fields) const {
  if (CurrentResult() == nullptr) return 0;
  const LookupResult& r = *CurrentResult();
  std::string primary(FixedText(r.primaryNumber));
  if (r.fractionPosition >= 0) {
    std::array<char, 4> fraction{};
    FractionAfter(fraction.data(), r.fractionPosition);
    const std::string_view text = FixedText(fraction);
    if (!text.empty() && !primary.ends_with(text) && primary.size() + 1 + text.size() < kDetailFractionRoom)
      primary += " " + std::string(text);
  }
  WriteDetailField(fields, Relative(detail_fields::kPrimaryNumber), primary);
  if (r.preDirectionalCode != 0)
    WriteDetailField(fields, Relative(detail_fields::kPreDirectional), DirectionalSpelling(r.preDirectionalCode));
  WriteDetailField(fields, Relative(detail_fields::kStreetName), DetailStreetName(r));
  const std::string suffix = SuffixAbbreviation(r.suffixCode);
  if (r.suffixCode != 0 && !suffix.empty()) WriteDetailField(fields, Relative(detail_fields::kSuffix), suffix);
  if (r.postDirectionalCode != 0)
    WriteDetailField(fields, Relative(detail_fields::kPostDirectional), DirectionalSpelling(r.postDirectionalCode));
  return r.chosenLineIndex;
}

int OcrDetailRecordStage::FormatSecondaryFields(char* fields, int form) const {
  if (CurrentResult() == nullptr) return 0;
  const LookupResult& r = *CurrentResult();
  const std::string_view number = FixedText(r.numberText);
  if (number.empty()) return 0;
  if (form == 1) {
    WriteDetailField(fields, Relative(detail_fields::kPrimaryNumber), number);
    return r.secondaryLineIndex;
  }
  // A two-character number that is the suffix's first letter and an
  // unreadable one is the suffix read again, not a secondary number.
  const DetailField suffix = Relative(detail_fields::kSuffix);
  if (fields[suffix.position + 2] == ' ' && number.size() == 2 && number[0] == fields[suffix.position] &&
      number[1] == '?')
    return 0;
  WriteDetailField(fields, Relative(detail_fields::kDesignator), "#");
  WriteDetailField(fields, Relative(detail_fields::kSecondaryNumber), number);
  const std::string_view alternative = FixedText(r.numberAsRead);
  if (!alternative.empty()) {
    const DetailField second = Relative(detail_fields::kSecondReading);
    for (std::size_t i = 0; i < second.width; ++i) {
      const bool differs = i < number.size() && i < alternative.size() && alternative[i] != number[i];
      fields[second.position + i] = differs ? alternative[i] : ' ';
    }
  }
  return r.secondaryLineIndex;
}
