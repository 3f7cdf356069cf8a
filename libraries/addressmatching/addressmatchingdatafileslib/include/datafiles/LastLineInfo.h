#pragma once
// What the matching core knows about the last line (city, state, ZIP Code)
// of one input address, resolved against the City-State data.

#include <cstdint>
#include <vector>
#include <memory>
#include <string>

#include "datafiles/CityStateFile.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datatypes/PhoneticKey.h"
#include "datatypes/StreetMatchScore.h"

namespace AddressMatching::DataFiles {

// What the resolution reads of the parser's parsed last line: three word
// groups (city, state, the words after the state), the parsed state id, the
// ZIP Code token with its value and the add-on token with its value.
class ILastLineParts {
 public:
  enum Group { City = 0, State = 1, Remainder = 2 };

  virtual ~ILastLineParts() = default;
  // A copy of the parts whose state id is stateId.
  virtual std::unique_ptr<ILastLineParts> Clone(std::int32_t stateId) const = 0;
  // Makes target such a copy in the storage it already has; false (target
  // left as it was) when target is parts of another kind.
  virtual bool CopyTo(ILastLineParts& target, std::int32_t stateId) const {
    (void)target;
    (void)stateId;
    return false;
  }
  // The group's words joined by single blanks.
  virtual std::string GetGroupText(Group group) const = 0;
  virtual bool IsGroupEmpty(Group group) const = 0;
  virtual CNormStringKeyList GetGroupKeys(Group group) const = 0;
  // As GetGroupKeys, into a list whose storage is reused.
  virtual void GetGroupKeysInto(Group group, CNormStringKeyList& keys) const { keys = GetGroupKeys(group); }
  // The group's words as written: the id of each word's own text, without
  // a form (an abbreviation keeps its text where GetGroupKeys names the
  // word it stands for). Parts that know no other texts give the keys.
  virtual void GetGroupTextKeysInto(Group group, CNormStringKeyList& keys) const { GetGroupKeysInto(group, keys); }
  // The phonetic key of the group's first word.
  virtual DataTypes::CPhoneticKey GetGroupPhoneticKey(Group group) const = 0;
  // -1 when no state was found.
  virtual std::int32_t GetStateId() const = 0;
  virtual std::string GetZipText() const = 0;
  virtual CNormStringKey GetZipKey() const = 0;
  virtual std::int32_t GetZipValue() const = 0;
  virtual std::string GetAddOnText() const = 0;
  virtual CNormStringKey GetAddOnKey() const = 0;
  virtual std::int32_t GetAddOnValue() const = 0;
};

// The parser's comparison of a candidate city name with the parsed city
// words (the scoring context of a resolution). The score starts empty.
class ICityNameScorer {
 public:
  virtual void ScoreCityName(const CNormStringKeyList& candidate, const ILastLineParts& parts,
                             DataTypes::CStreetMatchScore& score) = 0;

 protected:
  ~ICityNameScorer() = default;
};

// One entry of the last line's name list.
struct CLastLineNameEntry {
  std::int32_t kind = 0;
  std::string text;
  std::int32_t value = 0;

  bool operator==(const CLastLineNameEntry&) const = default;
};
using CLastLineNameEntries = std::vector<CLastLineNameEntry>;

class CLastLineInterface {
 public:
  virtual ~CLastLineInterface() = default;

  virtual std::string GetCityText() const = 0;                          // 1
  virtual std::string GetStateText() const = 0;                         // 2
  virtual std::int32_t GetParsedStateId() const = 0;                    // 3
  virtual bool IsCityEmpty() const = 0;                                 // 4
  virtual bool IsStateEmpty() const = 0;                                // 5
  virtual std::uint8_t GetChosenFlag() const = 0;                       // 6
  virtual bool IsCityFound() const = 0;                                 // 7: the keys are loaded
  virtual std::int32_t GetFinanceKeyCount() const = 0;                  // 8
  virtual CFinanceKeyEntry GetFinanceKeyAt(std::int32_t n) const = 0;   // 9
  virtual std::int32_t GetKeyId() const = 0;                            // 10
  virtual CLastLineKeys GetKeys() const = 0;                            // 11
  virtual CityStateZipRecord GetZipRecord() const = 0;                  // 12
  virtual bool ContainsZip(std::int32_t zip) const = 0;                 // 13
  virtual bool ContainsMarkedZip(std::int32_t zip) const = 0;           // 14
  virtual std::int32_t GetBestScoreKind() const = 0;                    // 15
  virtual std::int32_t GetSingleZip() const = 0;                        // 16
  virtual std::string GetRemainderText() const = 0;                     // 17
  virtual std::string GetZipText() const = 0;                           // 18
  virtual std::int32_t GetZipValue() const = 0;                         // 19
  virtual std::string GetAddOnText() const = 0;                         // 20
  virtual std::int32_t GetAddOnNumber() const = 0;                      // 21
  virtual CFinanceKeyEntry GetZipFinanceKey() const = 0;                // 22
  virtual std::int32_t GetStateId() const = 0;                          // 23: the ZIP Code record's
  virtual bool HasUnsetZipKey() const = 0;                              // 24
  virtual bool HasUnsetAddOnKey() const = 0;                            // 25
  virtual bool HasLocationFlag() const = 0;                             // 26: the ZIP Code record was found
  virtual bool IsZipRecordType3() const = 0;                            // 27
  virtual bool GetZipRecordFlag() const = 0;                            // 28: flag A
  virtual bool GetZipRecordFlagB() const = 0;                           // 29
  virtual bool IsUnfoundNonNumericZip() const = 0;                       // 30
  virtual bool IsUnfoundNonNumericZipWithoutState() const = 0;           // 31
  virtual bool HasNameEntryWithValue(std::int32_t value) const = 0;     // 32
  virtual void CopyNameEntriesWithValue(std::int32_t value, CLastLineNameEntries& out) const = 0;  // 33
  virtual bool HasNameEntryOfKind(std::int32_t kind) const = 0;         // 34
  virtual bool HasZipInKeySet() const = 0;                              // 35
  virtual bool HasSingleZip() const = 0;                                // 36
  virtual bool IsBestScoreAbove3() const = 0;                           // 37
  virtual bool IsBestScoreSingleWord() const = 0;                       // 38
  virtual bool IsState166To168() const = 0;                             // 39
  virtual bool IsPuertoRico() const = 0;                                // 40
  virtual bool IsState1313() const = 0;                                 // 41
  virtual bool HasSeveralFinanceKeys() const = 0;                       // 42
  virtual bool HasFinanceMismatch() const = 0;                          // 43
  virtual bool IsStateMismatch() const = 0;                             // 44
  virtual bool HasOwnStateMatch() const = 0;                            // 45
  virtual bool GetUserFlag() const = 0;                                 // 46
  virtual bool IsBestScoreBelow4() const = 0;                           // 47
  virtual DataTypes::CStreetMatchScore GetBestScore() const = 0;          // 48
  virtual void SetUserFlag() = 0;                                       // 49
};

class CLastLineInfo : public CLastLineInterface, public CCityStKeyFilterInterface {
 public:
  CLastLineInfo() { Reset(); }
  ~CLastLineInfo() override = default;
  CLastLineInfo(const CLastLineInfo& other);
  CLastLineInfo& operator=(const CLastLineInfo& other);
  CLastLineInfo(CLastLineInfo&&) noexcept = default;
  CLastLineInfo& operator=(CLastLineInfo&&) noexcept = default;

  void Reset();
  // Copies the parts and resolves them against the City-State data: the ZIP
  // Code record, the city of the parsed state (by name, else among the
  // state's cities of the same phonetic letter, scored by the scorer), its
  // keys, and whether the ZIP Code's own state knows the city. cityState may
  // be null (only the parts are copied); scorer may be null (candidates whose
  // keys differ from the parsed city's then score nothing).
  void ResolveFromParsed(const ILastLineParts& parts, CCityStateDataInterface* cityState, ICityNameScorer* scorer);
  // The parts object kept for the next resolution (null while none is
  // kept): parts filled in it and then resolved are not copied again.
  ILastLineParts* GetKeptParts() { return parts_.get(); }
  // Gives the information a parts object to keep when it keeps none yet.
  void KeepParts(std::unique_ptr<ILastLineParts> parts) {
    if (!parts_) parts_ = std::move(parts);
  }
  void SetNameEntries(const CLastLineNameEntries& entries) { nameEntries_ = entries; }
  // The single entry {20, "", value}.
  void SetNameEntriesFrom(std::int32_t value);
  const CLastLineNameEntries& GetNameEntries() const { return nameEntries_; }

  // The City-State reader's callback for each city candidate.
  void Filter(const CNormStringKeyList& name, std::int32_t stateId, std::uint8_t flag, std::int32_t cityId) override;

  std::string GetCityText() const override;
  std::string GetStateText() const override;
  std::int32_t GetParsedStateId() const override;
  bool IsCityEmpty() const override;
  bool IsStateEmpty() const override;
  std::uint8_t GetChosenFlag() const override { return chosenFlag_; }
  bool IsCityFound() const override { return keys_.IsLoaded(); }
  std::int32_t GetFinanceKeyCount() const override { return keys_.GetFinanceKeyCount(); }
  CFinanceKeyEntry GetFinanceKeyAt(std::int32_t n) const override { return keys_.GetFinanceKeyAt(n); }
  std::int32_t GetKeyId() const override { return keys_.keyId; }
  CLastLineKeys GetKeys() const override { return keys_; }
  CityStateZipRecord GetZipRecord() const override { return zipRecord_; }
  bool ContainsZip(std::int32_t zip) const override { return keys_.ContainsZip(zip); }
  bool ContainsMarkedZip(std::int32_t zip) const override { return keys_.ContainsMarkedZip(zip); }
  std::int32_t GetBestScoreKind() const override { return bestScore_.kind; }
  std::int32_t GetSingleZip() const override;
  std::string GetRemainderText() const override;
  std::string GetZipText() const override;
  std::int32_t GetZipValue() const override;
  std::string GetAddOnText() const override;
  std::int32_t GetAddOnNumber() const override;
  CFinanceKeyEntry GetZipFinanceKey() const override;
  std::int32_t GetStateId() const override { return zipRecord_.stateId; }
  bool HasUnsetZipKey() const override;
  bool HasUnsetAddOnKey() const override;
  bool HasLocationFlag() const override { return zipRecord_.found != 0; }
  bool IsZipRecordType3() const override { return zipRecord_.kind == 3; }
  bool GetZipRecordFlag() const override { return zipRecord_.flagA != 0; }
  bool GetZipRecordFlagB() const override { return zipRecord_.flagB != 0; }
  bool IsUnfoundNonNumericZip() const override;
  bool IsUnfoundNonNumericZipWithoutState() const override { return IsUnfoundNonNumericZip() && IsStateEmpty(); }
  bool HasNameEntryWithValue(std::int32_t value) const override;
  void CopyNameEntriesWithValue(std::int32_t value, CLastLineNameEntries& out) const override;
  bool HasNameEntryOfKind(std::int32_t kind) const override;
  bool HasZipInKeySet() const override { return ContainsZip(GetZipValue()); }
  bool HasSingleZip() const override { return keys_.GetZipCount() == 1; }
  bool IsBestScoreAbove3() const override { return bestScore_.kind > 3; }
  bool IsBestScoreSingleWord() const override {
    return bestScore_.abbreviatedWords == 0 && bestScore_.wordCount <= 1;
  }
  bool IsState166To168() const override;
  bool IsPuertoRico() const override { return IsStateOrZipState(2066); }
  bool IsState1313() const override { return IsStateOrZipState(1313); }
  bool HasSeveralFinanceKeys() const override { return keys_.GetFinanceKeyCount() > 1; }
  bool HasFinanceMismatch() const override { return financeMismatch_ != 0; }
  bool IsStateMismatch() const override { return !IsStateEmpty() && zipRecord_.stateId != GetParsedStateId(); }
  bool HasOwnStateMatch() const override { return ownStateMatch_ != 0; }
  bool GetUserFlag() const override { return userFlag_ != 0; }
  bool IsBestScoreBelow4() const override { return bestScore_.kind < 4; }
  DataTypes::CStreetMatchScore GetBestScore() const override { return bestScore_; }
  void SetUserFlag() override { userFlag_ = 1; }

  std::uint8_t IsAmbiguous() const { return ambiguous_; }
  std::int32_t GetChosenCityKey() const { return chosenCityKey_; }
  const CNormStringKeyList& GetBestKeys() const { return bestKeys_; }

 private:
  // Resolves the parts as if their state id were stateId.
  void Resolve(const ILastLineParts& parts, std::int32_t stateId, CCityStateDataInterface* cityState,
               ICityNameScorer* scorer, bool nested);
  // The copied parts; null when none.
  const ILastLineParts* Parts() const { return hasParts_ ? parts_.get() : nullptr; }
  bool IsStateOrZipState(std::int32_t stateId) const;

  CLastLineNameEntries nameEntries_;
  // The copy of the parts while hasParts_ is set; a reset keeps its storage
  // for the next resolution.
  std::unique_ptr<ILastLineParts> parts_;
  bool hasParts_ = false;
  CLastLineKeys keys_;
  CityStateZipRecord zipRecord_;
  std::uint8_t financeMismatch_ = 0;
  std::uint8_t ambiguous_ = 0;
  std::uint8_t chosenFlag_ = 0;
  std::uint8_t ownStateMatch_ = 0;
  std::int32_t chosenCityKey_ = -1;
  CNormStringKeyList cityKeys_;
  // The city words as written, when their ids differ from cityKeys_'s
  // (else empty): a city filed under those very words is an exact match.
  CNormStringKeyList writtenCityKeys_;
  CNormStringKeyList bestKeys_;
  ICityNameScorer* scorer_ = nullptr;
  DataTypes::CStreetMatchScore bestScore_;
  std::string text_;
  std::uint8_t userFlag_ = 0;
};

// A last-line info the thread keeps for one scope, so that its storage serves
// address after address instead of being made anew. Scopes that nest (a
// resolution inside an attempt) each take the next one the thread keeps; what
// the info held before is left to the caller to assign or resolve over.
class CKeptLastLineInfo {
 public:
  CKeptLastLineInfo();
  ~CKeptLastLineInfo();
  CKeptLastLineInfo(const CKeptLastLineInfo&) = delete;
  CKeptLastLineInfo& operator=(const CKeptLastLineInfo&) = delete;

  CLastLineInfo& Get() { return *info_; }

 private:
  CLastLineInfo* info_;
};

}  // namespace AddressMatching::DataFiles
