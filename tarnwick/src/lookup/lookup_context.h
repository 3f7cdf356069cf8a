#pragma once
// What one lookup hands the stages that work for it besides its input
// words: the step timer, the data and result under construction, the
// time-out check, the caller's list of the streets and ranges looked at,
// and the per-call values no step of the lookup decides; and the DPV
// confirmation the stages ask of the engine. The engine owns one and fills
// it for each lookup.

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
  // The private-mailbox flag the unit text collection reads with option kStreetMatchRules.
  std::uint8_t privateMailbox = 0;
  // Mode 3 of the secondary number format puts this many '0' characters
  // before the input secondary while the flag is set.
  std::uint8_t secondaryPaddingFlag = 0;
  std::int32_t secondaryPaddingCount = 0;
};
