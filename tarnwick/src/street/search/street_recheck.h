#pragma once
// The re-check of a street entry an engine chose in its first pass, run
// when the lookup asks for the entry to be verified again before its
// second control step: the entry still names a matched street record with
// no code of its own, and the directory still holds that ZIP Code with its
// street-name list.

class ZIP5;
struct StreetNameCandidate;

class StreetRecheck {
 public:
  StreetRecheck(ZIP5& engine, const StreetNameCandidate& entry) : engine_(engine), entry_(entry) {}
  // True when the entry may be stored again as it is.
  bool Run() const;

 private:
  ZIP5& engine_;
  const StreetNameCandidate& entry_;
};
