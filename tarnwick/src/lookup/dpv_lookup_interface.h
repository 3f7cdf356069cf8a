#pragma once
// The DPV lookup object that the engine and the DPV inquiry share: it
// confirms one coded address in place (codes, footnote flags and the
// ordered footnote set of the result) and carries the busy flag of the DPV
// pool.

#include <array>

#include "result/addons/dpv_step.h"

class InputTextTable;
class LookupResult;

namespace vqm {

class DpvLookupInterface {
 public:
  // The flag clear.
  DpvLookupInterface();

  // 1 done, 0 when the DPV tables cannot serve the lookup. addressType: 1
  // PO Box, 2 street, 4 rural route or highway contract. The match carries
  // what the DPV step reads of the chosen match. The step queries tables
  // when given, else a share of the tables opened for it.
  int Lookup(LookupResult& result, const InputTextTable* table, int wordGroup, const int* recordType,
             int addressType, DpvStepMatch& match, dpv::Acquisition* tables = nullptr);

  // Writes, in order, the confirmation, the "dph.hsc" answer, the reserved
  // letter, the answers of "dph.hsv", "dph.hsx", "dph.hsp", "dph.hsu",
  // "dph.hsn", "dph.hst", "dph.hsy"/"dph.hsz", the confirmation copy and
  // the "dph.hsd" answer.
  static void SetDpvCodes(LookupResult& result, const std::array<char, 12>& letters);

  // Guarded by the pool's mutex.
  bool busy = false;
};

}  // namespace vqm
