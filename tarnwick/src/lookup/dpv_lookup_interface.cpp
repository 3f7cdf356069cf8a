/*
 * Settles the DPV result of one address, from fields of the result where they already decide it
 * and otherwise by running a DpvStep. Lookup tests the cases in a fixed order and the first that
 * fits wins. Afterwards the route and TA rules adjust the record, and the footnotes are built last
 * so that they see every flag. A step that answers 0 skips both and makes Lookup answer 0.
 */
#include "lookup/dpv_lookup_interface.h"

#include <string_view>

#include "lookup/lookup_result.h"

namespace {

constexpr int kRuralRouteType = 3;

std::array<char, 12> ConfirmedLetters() {
  std::array<char, 12> letters{};
  letters.fill(' ');
  // Slots 0 and 10 are the confirmation and its copy in the order SetDpvCodes writes; the other
  // ten letters stay blank.
  letters[0] = 'Y';
  letters[10] = 'Y';
  return letters;
}

std::array<char, 12> BlankLetters() {
  std::array<char, 12> letters{};
  letters.fill(' ');
  return letters;
}

// "A1" for an address that gets no add-on, else "AA".
std::string_view AddressFootnote(const LookupResult& result) { return result.nonDeliverable != 0 ? "A1" : "AA"; }

bool OnRoute777Or779(std::int32_t routeCode) {
  // The low 12 bits hold the route number and the next four its type, so 0x3309 is rural route 777
  // and 0x330B is 779. Higher bits are ignored.
  const std::int32_t number = routeCode & 0xFFF;
  return ((routeCode >> 12) & 0xF) == kRuralRouteType && (number == 777 || number == 779);
}

// Rural routes 777 and 779 and the TA switch, after every way of the
// lookup.
void ApplyRouteAndTaRules(LookupResult& result) {
  DpvDetailRecord& record = result.dpv;
  // Read before the TA rule can overwrite the indicator, so the route rule judges the answer the
  // lookup gave.
  const char confirmation = record.Confirmation();
  if (OnRoute777Or779(result.carrierRouteCode) && (confirmation == 'Y' || confirmation == 'S' || confirmation == 'D')) {
    result.SetDpvFootnoteFlag("R7");
    record.bytes[DpvDetailRecord::kConfirmationCopy] = 'R';
  }
  if (record.taSwitch) {
    result.SetDpvFootnoteFlag("TA");
    // This rule changes only the confirmation and the route rule only its copy. A record that
    // meets both ends with 'S' in the first and 'R' in the second.
    record.bytes[DpvDetailRecord::kConfirmation] = 'S';
  }
}

int RunDpvStep(dpv::Acquisition* tables, int addressType, LookupResult& result, const InputTextTable* table,
               int wordGroup, const int* recordType, DpvStepMatch& match) {
  if (tables != nullptr) return DpvStep(*tables, addressType, result, table, wordGroup, recordType, match).Run();
  return DpvStep(addressType, result, table, wordGroup, recordType, match).Run();
}

}  // namespace

namespace vqm {

DpvLookupInterface::DpvLookupInterface() = default;

void DpvLookupInterface::SetDpvCodes(LookupResult& result, const std::array<char, 12>& letters) {
  for (std::size_t n = 0; n < letters.size(); ++n) result.dpv.bytes[DpvDetailRecord::kAssignmentBytes[n]] = letters[n];
}

int DpvLookupInterface::Lookup(LookupResult& result, const InputTextTable* table, int wordGroup,
                               const int* recordType, int addressType, DpvStepMatch& match,
                               dpv::Acquisition* tables) {
  if (result.recordTypeLetter == 'G') {
    result.SetDpvFootnoteFlag(AddressFootnote(result));
    result.SetDpvFootnoteFlag("G1");
    SetDpvCodes(result, ConfirmedLetters());
  } else if (result.noDpvLookup != 0) {
    result.assignedCodes.zip4 = 0;
    result.assignedCodes.Normalize();
    result.assignedCodes.deliveryPoint = -1;
    result.assignedCodes.Normalize();
    result.hasDeliveryPoint = 0;
    result.deliveryPointCheck = -1;
    // The add-on has just been cleared, so the footnote is A1 whatever AddressFootnote would say.
    result.SetDpvFootnoteFlag("A1");
    SetDpvCodes(result, BlankLetters());
  } else if (result.assignedCodes.deliveryPoint < 0) {
    // Tested ahead of the unique ZIP and military cases, so those get their confirmed letters only
    // when a delivery point is present.
    result.SetNoDpvFootnotes();
  } else if (result.uniqueZip == 1) {
    result.SetDpvFootnoteFlag(AddressFootnote(result));
    result.SetDpvFootnoteFlag("U1");
    SetDpvCodes(result, ConfirmedLetters());
  } else if (result.militaryAddress == 1) {
    result.SetDpvFootnoteFlag(AddressFootnote(result));
    result.SetDpvFootnoteFlag("F1");
    SetDpvCodes(result, ConfirmedLetters());
  } else {
    if (RunDpvStep(tables, addressType, result, table, wordGroup, recordType, match) == 0) return 0;
  }
  ApplyRouteAndTaRules(result);
  result.BuildDpvFootnotes();
  return 1;
}

}  // namespace vqm
