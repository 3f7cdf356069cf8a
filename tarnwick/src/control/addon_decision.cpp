// Which add-on and delivery point a match gives the result: the matched
// record's, or the add-on printed on the input with its delivery point
// worked out again from the line.
#include <cstdint>

#include "control/five_digit_text.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace {

// An input add-on of this value is taken only when the matched record carries it too.
constexpr std::int32_t kAdGeneralDeliveryAddon = 9999;

bool HasRouteAd(AmsDatabase& database, std::int32_t zip, std::int32_t addon) {
  return database.FindCarrierRoute(zip, addon, "", "", '\0') != 0;
}

// The number written in the first five barcode digits; 0 when fewer than
// five are set or one is no digit.
std::int32_t BarcodeZipAd(const AFBUF& a) {
  // A negative answer becomes 0, which the caller reads as no barcode ZIP.
  const std::int32_t z = FiveDigitNumber(a.barcode_digits);
  return z < 0 ? 0 : z;
}

void TakeMatchAddonAd(LookupResult& result, const MatchRecord& m) {
  result.assignedCodes.zip4 = m.addon;
  result.assignedCodes.Normalize();
  result.SetDeliveryPoint(m.delivery_point);
  result.deliveryPointCode = m.delivery_point;
}

}  // namespace

// Needs a current result, since the pointer is not tested here; DecideAddonAndDeliveryPoint tests
// it before calling.
void ZIP5::SetResultRecordTypeFromKind() {
  LookupResult& result = *lookupContext.currentResult;
  SetRecordTypeFromKind(result.recordTypeLetter, result.unitDesignator[0] != '\0');
}

void ZIP5::DecideAddonAndDeliveryPoint(int line, int kind) {
  if (lookupContext.currentResult == nullptr) return;
  if (lookupOptions.Get(Option::kInputAddOnRules) == 0 && lookupOptions.Get(Option::kCycleNRules) == 0) {
    DecideAddonWithoutInputOptions(line, kind);
    return;
  }
  LookupResult& result = *lookupContext.currentResult;
  const AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  const MatchRecord& m = b.match;
  SetResultRecordTypeFromKind();
  const std::int32_t z = BarcodeZipAd(a);
  // With barcode 12345 and a result ZIP of 12346 the address has moved; without a barcode ZIP it
  // never counts as moved, and the database is then not asked.
  const bool moved = z != 0 && z != result.assignedCodes.zip;
  const bool listed = moved && Database().IsZipOnFile(result.assignedCodes.zip) != 0;
  // A positive input add-on is needed in both cases. An address that has not moved also needs its
  // input ZIP on file; a moved one needs the result's ZIP on file instead.
  const bool useInput = (a.zip_on_file != 0 && a.addon_value > 0 && (!moved || listed)) ||
                        (moved && listed && a.addon_value > 0);
  if (useInput) {
    // Input 9999 against a matched 1234 fails here and the match's codes are taken; input 1234
    // passes whatever the match holds.
    if (m.addon == kAdGeneralDeliveryAddon || a.addon_value != kAdGeneralDeliveryAddon) {
      result.assignedCodes.zip4 = a.addon_value;
      result.assignedCodes.Normalize();
      std::int32_t dp = m.delivery_point;
      // The matched delivery point belongs to the matched add-on, so it is kept only when both
      // add-ons agree; otherwise it is worked out from the line and the add-on is not marked
      // settled.
      if (a.addon_value == m.addon) {
        b.addon_settled = 1;
      } else {
        dp = DeliveryPointFromLine(line, kind);
      }
      // A missing route only sets the flags; the input add-on stays in the result.
      if (!HasRouteAd(Database(), m.zip, a.addon_value)) {
        result.noCarrierRoute = 1;
        result.noCarrierRoute2 = 1;
      }
      result.SetDeliveryPoint(dp);
      result.deliveryPointCode = dp;
      return;
    }
    b.addon_settled = 1;
    TakeMatchAddonAd(result, m);
    return;
  }
  // Falling past this test takes a sound last line with its ZIP on file and no add-on on either
  // side; the result's codes are then left as they were.
  if (a.zip_present == 0 || a.zip_on_file == 0 || a.last_line_doubtful != 0 || a.addon_value != 0 || m.addon != 0) {
    b.addon_settled = 1;
    TakeMatchAddonAd(result, m);
    return;
  }
  result.addonDecided = 1;
  result.noCarrierRoute2 = 1;
  SetResultRecordTypeFromKind();
}

// Runs when both input add-on options are off, and relies on the caller's test for a current
// result.
void ZIP5::DecideAddonWithoutInputOptions(int line, int kind) {
  LookupResult& result = *lookupContext.currentResult;
  const AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  const MatchRecord& m = b.match;
  b.addon_settled = 1;
  if (lookupOptions.Get(Option::kKeepInputAddOn) == 0 || a.zip_on_file == 0 || result.assignedCodes.zip4 < 1) {
    result.assignedCodes.zip4 = m.addon;
    result.assignedCodes.Normalize();
    result.SetDeliveryPoint(m.delivery_point);
    return;
  }
  // The signed byte of the matched delivery point.
  std::int32_t dp = static_cast<std::int8_t>(m.delivery_point & 0xFF);
  if (HasRouteAd(Database(), m.zip, result.assignedCodes.zip4)) {
    if (result.assignedCodes.zip4 != m.addon) dp = DeliveryPointFromLine(line, kind);
  } else {
    // The kept add-on has no route, so the matched one replaces it, along with the matched
    // delivery point; the flags are set only when that has no route either.
    result.assignedCodes.zip4 = m.addon;
    result.assignedCodes.Normalize();
    if (!HasRouteAd(Database(), m.zip, m.addon)) {
      result.noCarrierRoute = 1;
      result.noCarrierRoute2 = 1;
    }
  }
  result.addonDecided = 1;
  result.SetDeliveryPoint(dp);
  result.deliveryPointCode = dp;
}
