#pragma once
// One reading of an address line (primary number, directionals, street name,
// suffix, units, private mailbox and the rest, each a token group), the
// secondary unit of a reading, and the duplicate-free list of the readings
// of one line with its summary flags.
//
// Readings are built generatively: the form and street rules copy a reading,
// change the copy and offer it to the list, which refuses a reading without
// street words and one equal to a reading it holds. Nothing in the list is
// changed afterwards.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "datatypes/AddressNumber.h"
#include "datatypes/WordSimilarity.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "datatypes/PhoneticKey.h"
#include "parsing/PhoneticTokenGroup.h"

namespace AddressMatching::Parsing {

class CParseCandidateList;

// Reading kinds.
namespace CandidateKind {
constexpr int None = 0;
constexpr int Street = 1;
constexpr int RuralRoute = 2;
constexpr int HighwayContract = 3;
constexpr int Military = 4;
constexpr int PoBox = 5;
constexpr int GeneralDelivery = 6;
}  // namespace CandidateKind

// The part of the line whose word a reading cut short, leaving the rest of
// the word in no part: the match reports that part changed.
namespace DroppedText {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Street = 1;  // a street-name word
constexpr std::uint8_t Suffix = 2;  // the word the suffix was read from
}  // namespace DroppedText

// A token of the text, classified by the process-wide semantic string table
// (unclassified while no table is loaded). Each thread keeps the tokens of
// the texts it saw last, so a repeated text is not looked up again.
CParseToken MakeToken(const std::string& text);
// The token MakeToken makes of a text without digits, as the thread
// remembers it (made and remembered now when new); null without a loaded
// table or for a text with a digit. The handle stays valid until the
// thread's next MakeToken or RememberedToken; a copy of it keeps the token.
const SharedToken* RememberedToken(std::string_view text);
// RememberedToken of a text the caller found to hold no digit.
const SharedToken* RememberedTokenWithoutDigits(std::string_view text);

// The id of the two-word directional written first then second (equal ids
// give that id; NORTH EAST 1829, NORTH WEST 1832, SOUTH EAST 2267, SOUTH WEST
// 2270); -1 for every other pair.
int CombineDirectionals(int first, int second);

// A single letter, or a word with a digit, whose key is not an ordinal.
bool IsLetterOrNumberWord(const CParseToken& token);

// One secondary unit: designator (id -1 none) and number.
class CParsedUnit {
 public:
  CParsedUnit() = default;

  void Clear();
  void ClearNumber();
  // The designator becomes the one token; id -1 takes the token's
  // unit-designator id from the semantic string table.
  void SetDesignatorToken(const CParseToken& token, int id);
  void SetDesignatorGroup(const CPhoneticTokenGroup& group, int id);
  // The number words; the number value is parsed from their input texts
  // joined by blanks, in capitals.
  void SetNumberToken(const CParseToken& token);
  void SetNumberGroup(const CPhoneticTokenGroup& group);
  void SetNumberRange(const CAvailableTokenList& tokens, int first, int last);
  // As SetNumberToken, a leading "-" dropped first; an empty text changes
  // nothing.
  void SetNumberTokenWithoutDash(const CParseToken& token);

  bool operator==(const CParsedUnit& other) const;

  int designatorId = -1;
  CPhoneticTokenGroup designator;
  CPhoneticTokenGroup numberWords;
  DataTypes::CAddressNumber number;

 private:
  void ParseNumber();
};

class CParseCandidate {
 public:
  CParseCandidate() = default;

  // Empties the reading for a new parse; keeps mark 0, the first street key
  // list and the unit-line-first flag.
  void Clear();
  // Empties the reading as a new one (mark 0, the first street key list and
  // the unit-line-first flag included); its storage is kept.
  void ClearAsNew();
  // Same primary number, directionals, street (words, keys, phonetic key),
  // suffix, PMB, kind and units.
  bool operator==(const CParseCandidate& other) const;
  // The sort order of a line's readings: first forms, derived readings,
  // readings with (more) urbanization words, more units and more
  // directional and suffix words come first.
  bool IsPreferredTo(const CParseCandidate& other) const;

  // Reading.
  // The second key list when it is set, else the street group's keys.
  DataFiles::CNormStringKeyList GetStreetKeyList() const { return StreetKeyList(); }
  // The same list without a copy: valid until the reading changes.
  const DataFiles::CNormStringKeyList& StreetKeyList() const;
  // The reading's own phonetic key when set, else the street group's.
  DataTypes::CPhoneticKey GetStreetPhoneticKey() const;
  // Route and highway-contract readings: the box number written as the last
  // street word, in capitals; empty otherwise.
  std::string GetRouteBoxText() const;
  // "Invalid index." (std::range_error) outside the unit list.
  const CParsedUnit& GetUnitAt(int index) const;
  CParsedUnit& GetUnitAt(int index);
  bool HasUrbanization() const { return !urbanizationGroup.IsEmpty(); }
  bool HasUnitWithDesignatorId() const;
  bool HasUnitWithDesignatorWords() const;
  bool HasPrimaryNumber() const { return primaryNumber.GetSectionCount() > 0; }

  // Setting groups.
  void SetPrimaryRange(const CAvailableTokenList& tokens, int first, int last);
  void SetPrimaryGroup(const CPhoneticTokenGroup& group);
  void SetStreetRange(const CAvailableTokenList& tokens, int first, int last);
  void SetStreetGroup(const CPhoneticTokenGroup& group);
  void SetSuffix(const CPhoneticTokenGroup& group, int id);
  void SetPostDirectional(const CPhoneticTokenGroup& group, int id);
  void SetMailboxDesignator(const CParseToken& token, int id);
  void SetMailboxNumber(const CParseToken& token);
  void AddExtraWord(const CParseToken& token) { extraWords.AddToken(token); }
  void AddExtraWordIfAlphanumeric(const CParseToken& token);
  void AppendExtraWords(const CAvailableTokenList& tokens) { tokens.AppendAllTo(extraWords); }
  void PrependExtraWords(const CAvailableTokenList& tokens) { tokens.PrependAllTo(extraWords); }
  void CopyExtraWords(const CAvailableTokenList& tokens) { tokens.CopyAllTo(extraWords); }
  void PrependUrbanizationRange(const CAvailableTokenList& tokens, int first, int last) {
    tokens.PrependRangeTo(urbanizationGroup, first, last);
  }
  void ClearExtraWords();
  void ClearUnits();
  void AddUnitFront(const CParsedUnit& unit) { units.insert(units.begin(), unit); }

  // Word moves.
  void SplitPostDirectional(int id);
  void SplitPreDirectional(int id);
  void SplitSuffix(int id);
  // The last street word becomes the first unit's designator.
  void MakeLastStreetWordDesignator(int id);
  bool HasNumberWordBeforeNumber() const;
  void MergeNumberWord();
  bool HasLetterBeforeNumber() const;
  void MoveLetterToPreDirectional();
  // Rebuilds the primary number from its words; whether the text parsed.
  bool RecomputePrimaryNumber();
  void RepairPoBoxWords(int lineKind);

  // Variant builders.
  void AddSplitVariants(CParseCandidateList& list) const;
  // As AddSplitVariants, the variants marked derived as given (0 or 1).
  void AddSplitVariantsMarked(CParseCandidateList& list, std::uint8_t derivedMark) const;
  // Whether AddSplitVariants has any variant to offer (a reading without one
  // need not be copied to try).
  bool HasSplitVariants() const;
  void AddLeadingNumberVariants(CParseCandidateList& list) const;
  void AddHyphenUnitVariant(CParseCandidateList& list) const;

  std::array<std::uint8_t, 10> marks{};
  CPhoneticTokenGroup primaryGroup;
  DataTypes::CAddressNumber primaryNumber;
  int preDirectionalId = -1;
  CPhoneticTokenGroup preDirectionalGroup;
  CPhoneticTokenGroup streetGroup;
  DataFiles::CNormStringKeyList firstStreetKeys;
  DataFiles::CNormStringKeyList streetKeys;
  DataTypes::CPhoneticKey streetPhoneticKey;
  int suffixId = -1;
  CPhoneticTokenGroup suffixGroup;
  int postDirectionalId = -1;
  CPhoneticTokenGroup postDirectionalGroup;
  CPhoneticTokenGroup urbanizationGroup;
  CPhoneticTokenGroup extraWords;
  std::uint8_t droppedText = DroppedText::None;
  std::vector<CParsedUnit> units;  // the newest first (a reading holds few)
  std::uint8_t earlyUnitLine = 0;
  CPhoneticTokenGroup numberSignDesignator;
  CPhoneticTokenGroup numberSignNumber;
  int pmbId = -1;
  CPhoneticTokenGroup pmbDesignator;
  CPhoneticTokenGroup pmbNumber;
  int kind = CandidateKind::None;
  std::uint8_t noAlternatives = 0;
  std::uint8_t derived = 1;
  std::uint8_t formFound = 0;
  int role = 0;  // 0 the first form of the line, 1 a second form
  int joinedLine = -1;
  std::uint8_t unitLineFirst = 0;

 private:
  class PendingVariant;

  // derivedMark: the variants' derived flag, -1 for the reading's own.
  void AddMarkedSplitVariants(CParseCandidateList& list, int derivedMark) const;
  // Offers this reading (the pending one's working copy) after each split.
  void ApplyEndSplits(bool lastIsDirectional, bool secondIsDirectional, bool suffixCandidate,
                      PendingVariant& pending);
};

// The readings of one line, in the order they are to be tried.
class CParseCandidateList {
 public:
  CParseCandidateList() = default;
  CParseCandidateList(const CParseCandidateList& other);
  CParseCandidateList& operator=(const CParseCandidateList& other);
  CParseCandidateList(CParseCandidateList&&) = default;
  CParseCandidateList& operator=(CParseCandidateList&&) = default;

  // Empties the list as a new one; the readings' storage is kept for the
  // readings of the next parse.
  void Reset();
  // Refuses a reading without street words and one equal to a listed
  // reading; otherwise appends a copy and updates the summary. Whether it
  // was taken.
  bool Add(const CParseCandidate& candidate);
  // As above, taking the reading over instead of copying it (a refused
  // reading is left as it was).
  bool Add(CParseCandidate&& candidate);
  // A copy of reading to derive variants from, made in the storage of a
  // kept reading when there is one; KeepSpare takes it back once used.
  std::unique_ptr<CParseCandidate> WorkingCopy(const CParseCandidate& reading);
  void KeepSpare(std::unique_ptr<CParseCandidate> reading);
  // A reading as a new one is, made in the storage of a kept reading when
  // there is one; KeepSpare takes it back once used.
  std::unique_ptr<CParseCandidate> NewReading();
  // As Add, taking the held reading itself instead of a copy: reading is
  // null afterwards when it was taken, and left as it was when refused.
  bool AddHeld(std::unique_ptr<CParseCandidate>& reading);
  // "Invalid index." (std::range_error) outside 0..count-1.
  CParseCandidate At(int index) const { return AtRef(index); }
  const CParseCandidate& AtRef(int index) const;
  // A reading open to change: the list forgets which readings' split
  // variants it holds.
  CParseCandidate& AtRef(int index);
  // The split variants of a listed reading, made while it was listed, are
  // all in the list (taken, or refused as equal to a listed reading). The
  // list only grows until Reset, and the changes it makes to its readings
  // (extra words, the form-found flag) leave their variants alone, so
  // making them again would add nothing.
  void NoteSplitVariantsHeld(const CParseCandidate& reading);
  bool HoldsSplitVariantsOf(const CParseCandidate& reading) const;
  int Count() const { return static_cast<int>(candidates_.size()); }
  // Preferred readings first; readings the order does not separate keep
  // their order.
  void Sort();
  void AddTokensToRange(const CAvailableTokenList& tokens, int first, int last);
  void PrependTokensToRange(const CAvailableTokenList& tokens, int first, int last);
  void SetFormFoundRange(int first, int last);
  bool HasBoxAndStreetForms() const;

  std::uint8_t hasFirstForm = 0;
  std::uint8_t hasSecondForm = 0;
  std::uint8_t hasSuffix = 0;
  std::uint8_t hasUnit = 0;
  std::uint8_t hasPostDirectional = 0;
  std::uint8_t hasPreDirectional = 0;
  std::uint8_t hasPrimaryNumber = 0;
  std::uint8_t hasNoExtraWords = 0;
  int firstFormKind = 0;
  int secondFormKind = 0;
  std::uint8_t pairFlag = 0;

 private:
  bool Accepts(const CParseCandidate& candidate) const;
  // A reading of an earlier parse to be overwritten; null when none is kept.
  std::unique_ptr<CParseCandidate> TakeSpare();
  void Append(std::unique_ptr<CParseCandidate> candidate);

  // Held by pointer, so that a reading keeps its address while the list grows.
  std::vector<std::unique_ptr<CParseCandidate>> candidates_;
  // Readings of earlier parses (at most kKeptSpareReadings), whose storage
  // serves the next readings.
  std::vector<std::unique_ptr<CParseCandidate>> spare_;
  static constexpr std::size_t kKeptSpareReadings = 32;
  // Listed readings whose split variants the list holds.
  std::vector<const CParseCandidate*> variantsHeld_;
};

}  // namespace AddressMatching::Parsing
