// The carrier route of a finished lookup: from the ZIP+4's own route
// entries for a delivery point, from the non-deliverable county and route
// table for a non-deliverable address, and the route text of a route code.
#include <cstdint>
#include <string>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "lookup/lookup_result.h"
#include "result/record/result_finishing_stage.h"
#include "support/decimal_text.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kNonDeliverableCode = 53;
// Type 2 ("C"), number 0.
constexpr std::uint16_t kDefaultRouteC000 = 0x2000;
constexpr char kAssignedRouteLetters[8] = {'\0', 'B', 'C', 'R', 'P', 'D', 'H', 'G'};
constexpr std::size_t kRouteTextLength = 4;

// The name and suffix the non-deliverable table is asked with: the
// preferred street name with the spelling of its suffix code, else the
// street name with the result's code text.
struct RouteStreetTexts {
  std::string name;
  std::string suffix;
};

RouteStreetTexts NonDeliverableStreet(const LookupResult& r) {
  const std::string second(FixedText(r.preferredStreetName));
  if (!second.empty()) {
    std::string suffix;
    r.preferredStreet.FirstSpelling(suffix);
    return {second, suffix};
  }
  return {std::string(FixedText(r.streetName)), r.CodeText()};
}

std::uint16_t NonDeliverableRoute(const LookupResult& r) {
  if (RouteTablesPresent == 0) return kDefaultRouteC000;
  const RouteStreetTexts street = NonDeliverableStreet(r);
  std::string text;
  AmsDatabase::FormatCarrierRoute(text, r.assignedCodes.zip, r.preDirectionalCode, street.name,
                                  r.postDirectionalCode, street.suffix, std::string(FixedText(r.primaryNumber)));
  return static_cast<std::uint16_t>(ParseCarrierRouteText(text));
}

}  // namespace

void LookupResult::SetCarrierRoute(std::uint16_t code) {
  carrierRouteCode = code;
  carrierRoute.fill('\0');
  const unsigned type = code >> 12U;
  if (type >= sizeof kAssignedRouteLetters || kAssignedRouteLetters[type] == '\0') return;
  char text[1 + kDecimalTextRoom] = {};
  text[0] = kAssignedRouteLetters[type];
  ZeroFilledDecimalText(code & 0x0FFFU, 3, text + 1);
  for (std::size_t i = 0; i < kRouteTextLength && text[i] != '\0'; ++i) carrierRoute[i] = text[i];
}

void LookupResult::ClearAssignedZip() {
  SetZip(0);
  hasDeliveryPoint = 0;
  deliveryPointValid = 0;
  deliveryPointCopy = -1;
  nineDigit.deliveryPointCopy = -1;
}

void ResultFinishingStage::AssignCarrierRoute() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  if (r.assignedCodes.deliveryPoint != -1) {
    std::uint16_t code = kDefaultRouteC000;
    if (r.defaultRouteFlag == 0) {
      code = static_cast<std::uint16_t>(Database().FindCarrierRoute(
          r.assignedCodes.zip, r.assignedCodes.zip4, r.GetRangeLowText(), r.GetRangeHighText(), r.recordTypeLetter));
      if (code == 0 && r.zipDefaultFlag != 0) code = kDefaultRouteC000;
    }
    r.SetCarrierRoute(code);
    return;
  }
  if (r.terminationCode == kNonDeliverableCode) r.SetCarrierRoute(NonDeliverableRoute(r));
}
