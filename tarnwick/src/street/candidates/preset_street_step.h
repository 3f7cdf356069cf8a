#pragma once
// The street step of a lookup that arrives with its street already chosen:
// the house number of the input is matched against the preset street
// record alone with the binary street match, and the outcome (add-on,
// match detail, result code and record level) is stored back into the
// preset street-name candidate. The step lives while the street analysis
// runs; the preset candidate carries the outcome on.

#include <cstdint>

class AFBUF;
class AmsDatabase;
class BinaryMatchWorkspace;
class InputTextTable;
class LookupResult;
struct StreetCandidatePool;
class ZIP5;
struct StreetMatchWorkspace;
struct StreetNameCandidate;
struct StreetSearchInput;

class PresetStreetStep {
 public:
  // Binds the step to the engine's work areas; answers the step.
  PresetStreetStep& Init(ZIP5& engine, StreetSearchInput& input, BinaryMatchWorkspace& binary,
                         StreetCandidatePool& pool, AmsDatabase& database, StreetNameCandidate& preset, AFBUF& afbuf,
                         LookupResult& result);
  // True when the preset street matched and the preset candidate holds the
  // outcome; false when its ZIP Code has no street data or the binary
  // street match failed (the preset then changed only in its word and
  // position entry). A time-out of the binary match passes through.
  bool Run();

 private:
  const InputTextTable* table_ = nullptr;
  AFBUF* afbuf_ = nullptr;
  BinaryMatchWorkspace* binary_ = nullptr;
  AmsDatabase* database_ = nullptr;
  StreetNameCandidate* preset_ = nullptr;
  LookupResult* result_ = nullptr;
  StreetMatchWorkspace* workspace_ = nullptr;
  StreetCandidatePool* pool_ = nullptr;
  ZIP5* engine_ = nullptr;
};
