/*
 * Turns the confirmation letter of a result's detail record into footnotes and changes that letter
 * or its output copy where the secondary calls for it. AssignDpvStepFootnotes sets AA first, then
 * branches once on the letter: S and N go to helpers, Y and D are settled inline. The CMRA and
 * PBSA letters are tested last, whatever the confirmation was.
 */
#include "result/addons/dpv_step_footnotes.h"

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

void SetBothLetters(LookupResult& result, char letter) {
  result.dpv.bytes[DpvDetailRecord::kConfirmation] = letter;
  result.dpv.bytes[DpvDetailRecord::kConfirmationCopy] = letter;
}

void ConfirmedSecondaryFootnotes(const DpvStepFootnoteInputs& in, LookupResult& result) {
  const int type = in.recordTypeCode;
  // Type 33 gets C1 here for an unmatched secondary with secondLookupFlag off, while 49 and 50
  // need only trailingLetter off. The return keeps CC and BB off the same address.
  if (!in.trailingLetter && (in.secondaryMissing || type == 49 || type == 50 ||
                             (type == 33 && in.secondaryUnmatched && !in.secondLookupFlag))) {
    result.SetDpvFootnoteFlag("C1");
    return;
  }
  if (in.secondaryBlank && !in.secondaryUnmatched && (in.secondaryMissing || type == 33)) {
    result.SetDpvFootnoteFlag("N1");
    result.dpv.bytes[DpvDetailRecord::kConfirmation] = 'S';
    return;
  }
  result.SetDpvFootnoteFlag("CC");
  // Only the output copy becomes Y in this case; the confirmation letter itself keeps its value.
  if (in.secondaryBlank || in.secondaryUnmatched) {
    result.SetDpvFootnoteFlag("BB");
    result.dpv.bytes[DpvDetailRecord::kConfirmationCopy] = 'Y';
  }
}

void DropDeliveryPoint(LookupResult& result) {
  result.assignedCodes.zip4 = 0;
  result.assignedCodes.deliveryPoint = -1;
  result.assignedCodes.Normalize();
  result.hasDeliveryPoint = 0;
  result.deliveryPointCheck = -1;
}

void UnconfirmedFootnotes(const DpvStepFootnoteInputs& in, LookupResult& result) {
  if (lookupOptions.Get(Option::kDropUnconfirmedAddOn) != 0 && lookupOptions.Get(Option::kKeepAddOnUnconfirmed) == 0)
    DropDeliveryPoint(result);
  const char code4 = result.dpv.bytes[DpvDetailRecord::kCode4Letter];
  // Without a code-4 letter of Y or N the address gets no P1, P3 or M3, though its add-on may
  // already be gone.
  if (code4 != 'N' && code4 != 'Y') return;
  const char* box = in.secondaryTextEmpty ? "P1" : "P3";
  const int type = in.recordTypeCode;
  if (in.alternateDesignator) {
    result.SetDpvFootnoteFlag(in.boxFlag ? box : "M3");
  } else {
    // Type 48 with an empty secondary text gives P1, type 17 gives M3.
    result.SetDpvFootnoteFlag(type == 48 || type == 36 || type == 20 ? box : "M3");
  }
}

}  // namespace

void AssignDpvStepFootnotes(const DpvStepFootnoteInputs& in, LookupResult& result) {
  result.SetDpvFootnoteFlag("AA");
  switch (result.dpv.Confirmation()) {
    case 'Y':
      if (in.secondaryMissing) {
        result.SetDpvFootnoteFlag("N1");
        SetBothLetters(result, in.trailingLetter ? 'S' : 'D');
      } else {
        result.SetDpvFootnoteFlag("BB");
      }
      break;
    case 'D':
      if (!in.trailingLetter) result.SetDpvFootnoteFlag("N1");
      break;
    case 'S':
      ConfirmedSecondaryFootnotes(in, result);
      break;
    case 'N':
      UnconfirmedFootnotes(in, result);
      break;
    default:
      break;
  }
  if (result.dpv.bytes[DpvDetailRecord::kHscResult] == 'Y') result.SetDpvFootnoteFlag(in.pmb ? "RR" : "R1");
  if (result.dpv.bytes[DpvDetailRecord::kHspResult] == 'Y') result.SetDpvFootnoteFlag("PB");
}
