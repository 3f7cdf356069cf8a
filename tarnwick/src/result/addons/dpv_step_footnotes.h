#pragma once
// The footnotes the DPV step gives a looked-up address, in the order it
// records them, and the letters they change: the confirmation and its
// output copy, and for an unconfirmed address (options kDropUnconfirmedAddOn without 71) the
// add-on and delivery point it loses.

class LookupResult;

struct DpvStepFootnoteInputs {
  bool trailingLetter = false;      // confirmed only after the primary lost its trailing letter
  bool secondaryMissing = false;    // the delivery point needs a secondary the address lacks
  bool secondaryUnmatched = false;  // the address's secondary was not confirmed
  bool secondaryBlank = false;      // designator and secondary of the request are blank
  bool secondaryTextEmpty = false;  // the result's secondary number text is empty
  int recordTypeCode = 0;
  bool secondLookupFlag = false;
  bool alternateDesignator = false;
  bool boxFlag = false;
  bool pmb = false;                 // the address carries a private mailbox
};

// Reads the confirmation, the CMRA ("dph.hsc"), PBSA ("dph.hsp") and
// code-4 letters from the result's detail record.
void AssignDpvStepFootnotes(const DpvStepFootnoteInputs& in, LookupResult& result);
