// The standardization builder's set-up and its choice among the alternate
// street names of the delivery line.

#include "result/standardization/standardization_builder.h"

#include <array>
#include <memory>

#include "control/line_split_record.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/standardization/standardization_fields.h"
#include "street/binary/header_info.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kPoBoxKind = 1;
constexpr std::int32_t kStreetKind = 2;
constexpr std::int32_t kRouteKind = 4;
constexpr std::int32_t kRecordTypeBits = 0x3F;
constexpr std::int32_t kRoomListRecord = 49;
constexpr std::int32_t kRoomConfirmedRecord = 57;

// The address kind of a record type: a PO Box, a rural route or highway
// contract, else (when matched) a street, firm, highrise or general
// delivery address.
std::int32_t AddressKindOfRecordType(std::int32_t code) {
  switch (code & 0x3F) {
    case 0: return 0;
    case 48: return kPoBoxKind;
    case 20:
    case 36: return kRouteKind;
    default: return kStreetKind;
  }
}

void MarkUsed(vqm::HeaderInfo* record) {
  if (record != nullptr) record->used = 1;
}

}  // namespace

StandardizationBuilder::StandardizationBuilder(vqm::LookupData& lookupData, ZIP5& engine, std::int32_t mode)
    : lookupData_(&lookupData),
      result_(&lookupData.result),
      engine_(&engine),
      database_(&engine.Database()),
      afbuf_(&engine.Afbuf()),
      inputText_(&engine.TextTable()),
      lexicon_(engine.LexiconList()),
      lineSplit_(&engine.lineSplit),
      mode_(mode) {}

StandardizationBuilder StandardizationBuilder::Build(vqm::LookupData& lookupData, ZIP5& engine, std::int32_t mode,
                                                     const StandardCitiesFile* standardCities,
                                                     std::uint8_t setUpOnly) {
  StandardizationBuilder builder(lookupData, engine, mode);
  builder.ClearStrings();
  builder.TakeMatchTexts();
  builder.TakeRecordedLines();
  if (setUpOnly != 0) {
    builder.setUpOnly_ = setUpOnly;
    return builder;
  }
  builder.standardCities_ = standardCities;
  builder.lineSplit_ = &engine.lineSplit;
  if (builder.Fields().lacsConverted != 0) {
    builder.CopyLacsLinkLines();
  } else {
    builder.BuildAll();
  }
  // Which input line the result formatting reports as the third line:
  // 2 when line 1 reads as one, 1 when line 2 does; otherwise it stays.
  if (builder.ThirdLineTest(1)) builder.result_->lineChoice = 2;
  else if (builder.ThirdLineTest(2)) builder.result_->lineChoice = 1;
  return builder;
}

void StandardizationBuilder::TakeMatchTexts() {
  const LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  f.routeText = std::string(FixedText(r.streetName));
  const std::int32_t kind = r.recordKind != 0 ? r.recordKind : AddressKindOfRecordType(r.recordTypeCode);
  if (kind != 0) f.addressKind = kind;
  if (kind == kPoBoxKind || kind == kRouteKind) SetFixedText(f.secondaryNumber, FixedText(r.numberText));
  // A unit a room list held stands in the line with the designator of its
  // secondary record.
  const std::int32_t type = r.recordTypeCode & kRecordTypeBits;
  if ((type == kRoomListRecord || type == kRoomConfirmedRecord) && f.unitDesignatorCode != 0 &&
      FixedText(f.secondaryNumber).empty()) {
    SetFixedText(f.secondaryNumber, FixedText(r.parsed.parsedSecondaryNumber));
    // A suite SuiteLink found for the firm line is the unit the input lacked.
    if (FixedText(f.secondaryNumber).empty() && r.suiteLinkDetail.matched != 0)
      SetFixedText(f.secondaryNumber, FixedText(r.numberText));
  }
}

void StandardizationBuilder::TakeRecordedLines() {
  const NineDigitResultFields& recorded = result_->nineDigit;
  StandardizationFields& f = Fields();
  const auto take = [](std::int32_t& index, std::int32_t line) {
    if (index < 0 && line >= 0) index = line;
  };
  take(f.streetLineIndex, recorded.streetLine);
  take(f.poBoxLineIndex, recorded.poBoxLine);
  take(f.ruralRouteLineIndex, recorded.ruralRouteLine);
  take(f.secondaryLineIndex, recorded.unitLine);
  take(f.pmbLineIndex, recorded.pmbLine);
}

StandardizationFields& StandardizationBuilder::Fields() { return result_->standardization; }

const StandardizationFields& StandardizationBuilder::Fields() const { return result_->standardization; }

const StandardizationInputs& StandardizationBuilder::Inputs() const { return engine_->standardizationInputs; }

void StandardizationBuilder::ClearStrings() {
  preDirectional_.clear();
  postDirectional_.clear();
  suffix_.clear();
}

int StandardizationBuilder::ComposeWithAlternateNames(std::string& line) {
  LookupResult& r = *result_;
  const bool lengthRule = Inputs().lineLengthSwitch != 0;
  std::array<vqm::HeaderInfo*, 5> s{r.GetSharedList().get(), r.GetHeader1().get(), r.GetHeader2().get(),
                                    r.GetHeader3().get(), r.GetHeader4().get()};
  int answer = 0;
  // Composes afresh with the record; true when the line may be taken.
  const auto compose = [&](vqm::HeaderInfo* record) {
    line.clear();
    answer = ComposeDeliveryLine(line, record);
    const bool tooLong = lengthRule && line.size() > kLineLengthLimit;
    if (tooLong) Fields().overLengthFlag = 1;
    return !tooLong;
  };
  if (lookupOptions.Get(Option::kInputAddOnRules) == 0 && lookupOptions.Get(Option::kCycleNRules) == 0) {
    compose(nullptr);
    return answer;
  }
  if (s[1] != nullptr && compose(s[1])) {
    MarkUsed(s[1]);
    return answer;
  }
  // The alias kind of the matched range: 'O' or 'A' prefer the alternates.
  const char nameKind = static_cast<char>(r.aliasTypeCode);
  if (nameKind == 'O') {
    if (s[4] != nullptr && compose(s[4])) {
      MarkUsed(s[4]);
      return answer;
    }
    if (compose(s[0]) || (s[2] == nullptr && s[3] == nullptr && s[1] == nullptr)) {
      MarkUsed(s[0]);
      return answer;
    }
  } else if (nameKind == 'A' && s[2] != nullptr) {
    if (compose(s[2])) {
      MarkUsed(s[2]);
      return answer;
    }
  } else {
    const bool accepted = compose(s[0]);
    if (s[2] == nullptr || accepted) {
      if (lengthRule && line.size() >= kLineLengthLimit + 2 && s[3] != nullptr) {
        const std::string kept = line;
        compose(s[3]);
        if (line.size() > kLineLengthLimit) line = kept;
        else MarkUsed(s[3]);
        return answer;
      }
      MarkUsed(s[0]);
      return answer;
    }
  }
  if (s[2] != nullptr) {
    compose(s[2]);
    MarkUsed(s[2]);
  } else if (s[1] != nullptr) {
    compose(s[1]);
    MarkUsed(s[1]);
  } else if (s[3] != nullptr) {
    if (!compose(s[3])) {
      compose(s[0]);
      MarkUsed(s[0]);
    } else {
      MarkUsed(s[3]);
    }
  }
  return answer;
}
