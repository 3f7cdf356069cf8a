/*
 * Holds a word list filled once per process and a state number replaced at each open. Both are
 * published through atomics, so lookups read them without taking the lock.
 */
#include "database/open/unit_word_list.h"

#include <ace/Guard_T.h>
#include <ace/Thread_Mutex.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "database/open/ams_database.h"

namespace {

constexpr std::int32_t kPuertoRicoScf = 6;

std::vector<std::string> unitWords;
std::atomic<bool> unitWordsFilled{false};
std::atomic<std::int32_t> puertoRicoState{-1};

ACE_Thread_Mutex& UnitWordListMutex() {
  static ACE_Thread_Mutex mutex;
  return mutex;
}

}  // namespace

void FillUnitWordList() {
  if (unitWordsFilled.load(std::memory_order_acquire)) return;
  ACE_Guard<ACE_Thread_Mutex> guard(UnitWordListMutex());
  // A second check under the lock: a thread that waited here finds the list filled and leaves it
  // alone.
  if (!unitWords.empty()) return;
  unitWords = {"PO",   "RR",   "APT",        "LOT",  "STE", "RM",   "UNIT", "FL",   "TRLR",
               "APT",  "POSTMASTER", "LBBY", "PH",  "BSMT", "FRNT", "OFC",  "SIDE", "BLDG"};
  // Set last; the release pairs with the acquire in UnitWordList, so a reader that sees true sees
  // the whole list.
  unitWordsFilled.store(true, std::memory_order_release);
}

const std::vector<std::string>& UnitWordList() {
  static const std::vector<std::string> kEmpty;
  return unitWordsFilled.load(std::memory_order_acquire) ? unitWords : kEmpty;
}

void RecordPuertoRicoStateNumber() {
  const std::int32_t kinds = AmsDatabase::GetScfInfoCount(kPuertoRicoScf);
  // The last entry is at count minus one: with 3 entries, number 2 is read.
  const std::int32_t state =
      kinds <= 0 ? -1 : AmsDatabase::GetScfInfoByte(AmsDatabase::GetScfInfoOffset(kPuertoRicoScf), kinds - 1);
  puertoRicoState.store(state, std::memory_order_release);
}

std::int32_t PuertoRicoStateNumber() { return puertoRicoState.load(std::memory_order_acquire); }
