#pragma once
// What one lookup hands the stages that work for it besides its input
// words: the step timer, the data and result under construction, the
// time-out check, the caller's list of the streets and ranges looked at,
// and the per-call values no step of the lookup decides; and the DPV
// confirmation the stages ask of the engine. The engine owns one and fills
// it for each lookup.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lookup/step_timer.h"

class LookupResult;
namespace vqm {
class AddressRecord;
class LookupData;
// The candidate list of an inquiry (the same alias as the record's own).
using AddressRecordList = std::vector<std::shared_ptr<AddressRecord>>;
}  // namespace vqm

// The DPV confirmation of a ZIP+4 with the primary number, secondary
// number and unit designator code, which the stages ask of the engine.
using DpvConfirmation = std::function<bool(std::int32_t zip, std::int32_t addOn, const std::string& primary,
                                           const std::string& secondary, std::int32_t designatorCode)>;

struct LookupContext {
  // The timers of the lookup's timed steps.
  StepTimer stepTimer;
  // The data and the result of the running lookup; null between lookups.
  vqm::LookupData* currentData = nullptr;
  LookupResult* currentResult = nullptr;
  // The processing time-out check of the lookup's steps: non-zero ends the
  // lookup; none by default.
  std::int32_t (*timeoutCheck)() = nullptr;
  // The running inquiry's candidate list, which collects the streets and
  // ranges the ZIP+4 assignment looked at; null when the caller asked for
  // no range information.
  std::shared_ptr<vqm::AddressRecordList> rangeRecords;
  // The call's switches, set by the interface layer before each inquiry
  // (each engine has its own, so inquiries on other threads cannot change
  // them): DPV, LACSLink and SuiteLink on for this call, and the caller's
  // switch of the standardized last line's city abbreviation.
  std::uint8_t dpvThisCall = 1;
  std::uint8_t lacsLinkThisCall = 1;
  std::uint8_t suiteLinkThisCall = 1;
  std::uint8_t standardizationSwitch = 1;
  // The inquiry's sequence number, given to the result.
  std::int32_t inquirySequence = 0;
  // The kind of the address (1 PO Box, 2 street, 4 rural route or highway
  // contract, 8 military; 0 none): decided by the second control step for
  // the kind it matched, and by the LACSLink step for a converted address;
  // the result's address type, the DPV and the SuiteLink steps take it.
  std::int32_t lacsConversionKind = 0;
  // The standardize byte: option kStandardize or the inquiry's own switch;
  // it also lets a matched lookup choose its city among the ZIP Code's
  // cities.
  std::uint8_t standardize = 0;
  // Set when the nine-digit path answered the lookup.
  std::uint8_t nineDigitHandled = 0;
  // The directory-data error code of this engine's lookup (0 none). A
  // recorded code is also copied to the process-wide error record that
  // z4geterror reads; clearing it at the start of a lookup clears only the
  // engine's own code, and the process-wide record only when it still
  // holds the code this engine put there.
  std::int32_t dataErrorCode = 0;
  // Set when the directory's DPV tables were loaded for this engine.
  std::uint8_t dpvTablesReady = 0;
  // The street matching's flags: the expiry flag read when no time-out
  // check is set; the accept-alternatives flag byte (read with option
  // kDpv); the two flag bytes of the control record (read by the
  // suffix-only record test).
  std::uint8_t timeExpired = 0;
  std::uint8_t acceptAlternatives = 0;
  std::array<std::uint8_t, 2> controlRecordFlags{};
  // The private-mailbox flag the unit text collection reads with option kStreetMatchRules.
  std::uint8_t privateMailbox = 0;
  // Mode 3 of the secondary number format puts this many '0' characters
  // before the input secondary while the flag is set.
  std::uint8_t secondaryPaddingFlag = 0;
  std::int32_t secondaryPaddingCount = 0;
};
