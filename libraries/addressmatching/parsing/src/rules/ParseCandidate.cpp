/*
 * Holds the readings of an address line and derives further readings by moving words between the
 * groups of a reading. The ids and the parsed primary number stand beside the word groups they
 * come from, so a change to a group has to bring its id or number along. Variants are built in a
 * working copy borrowed from the list's spares, then either handed to the list or given back. The
 * list refuses readings without street words and readings equal to one it holds, and keeps summary
 * flags as readings come in. It also remembers by address which of its readings have had their end
 * and front splits added, so that work is not repeated. Sorting puts the preferred readings first
 * and leaves ties in the order they were added.
 */
#include "parsing/ParseCandidate.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "common/RememberedWordTable.h"
#include "rules/RuleSupport.h"

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

[[noreturn]] void InvalidIndex() { throw std::range_error("Invalid index."); }

// The input texts joined by blanks, in capitals.
std::string NumberText(const CPhoneticTokenGroup& group) {
  std::string text;
  for (int i = 0; i < group.GetCount(); ++i) {
    if (i > 0) text += ' ';
    for (const char c : group.GetAt(i).GetInputText()) text += platform::ToUpperAscii(c);
  }
  return text;
}

int DirectionalWordCount(const CParseCandidate& c) {
  return c.preDirectionalGroup.GetCount() + c.suffixGroup.GetCount() + c.postDirectionalGroup.GetCount();
}

bool MayBeDirectional(const CParseToken& token) { return token.HasClassBit(WordClass::MayBeDirectional); }
bool MayBeSuffix(const CParseToken& token) { return token.HasClassBit(WordClass::MayBeSuffix); }

// What the end of a street name may be split into.
struct EndAnalysis {
  bool lastIsDirectional = false;
  bool secondIsDirectional = false;
  bool suffixCandidate = false;
};

// Finds which closing street words could be split off, looking only for parts the reading does not
// have yet. The word counts guarantee that one street word stays: "MAIN ST N" has three words, so
// "N" may be the directional and "ST" the suffix, leaving "MAIN".
EndAnalysis AnalyseEnd(const CParseCandidate& c) {
  EndAnalysis a;
  const CPhoneticTokenGroup& street = c.streetGroup;
  const int n = street.GetCount();
  if (n < 2) return a;
  a.lastIsDirectional = c.postDirectionalGroup.IsEmpty() && MayBeDirectional(street.GetAt(n - 1));
  // Can be true only together with lastIsDirectional; it concerns the word just before the last.
  a.secondIsDirectional = a.lastIsDirectional && n >= 3 && MayBeDirectional(street.GetAt(n - 2));
  if (c.suffixGroup.IsEmpty()) {
    if (a.secondIsDirectional) {
      a.suffixCandidate = n >= 4 && MayBeSuffix(street.GetAt(n - 3));
    } else if (a.lastIsDirectional) {
      a.suffixCandidate = n >= 3 && MayBeSuffix(street.GetAt(n - 2));
    } else {
      a.suffixCandidate = MayBeSuffix(street.GetAt(n - 1));
    }
  }
  return a;
}

// The classified tokens of one table, by text; past 4,096 words they are
// forgotten whole (groups holding one keep it).
struct RememberedTokens {
  std::uint64_t tableSerial = 0;  // none: serial numbers start at 1
  CRememberedWordTable<SharedToken, 4096> byText;
};

}  // namespace

// Returns null for text with digits and when no table is loaded, so a caller must be ready to
// build the token itself. The pointer leads into the thread's memory of words and should be used
// before the next lookup, which may clear that memory.
const SharedToken* RememberedToken(std::string_view text) {
  // Texts with digits (house, unit and box numbers) rarely repeat and are
  // read without a table search anyway.
  if (platform::ascii::AnyDigit(text)) return nullptr;
  return RememberedTokenWithoutDigits(text);
}

const SharedToken* RememberedTokenWithoutDigits(std::string_view text) {
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return nullptr;
  // A word's token depends only on its text and the table (read-only once
  // loaded): a word seen before is copied instead of being looked up again.
  thread_local RememberedTokens remembered;
  // Tokens carry the classification of the table they were read with, so a different table serial
  // empties the memory before the search.
  if (remembered.tableSerial != table->GetSerial()) {
    remembered.byText.Clear();
    remembered.tableSerial = table->GetSerial();
  }
  if (const SharedToken* known = remembered.byText.Find(text)) return known;
  return &remembered.byText.Add(text, NewSharedToken(std::string(text)));
}

CParseToken MakeToken(const std::string& text) {
  if (const SharedToken* known = RememberedToken(text)) return **known;
  return CParseToken(text);
}

// Joins the ids of two neighbouring directional words into one; -1 means they do not combine. The
// order counts: 1826 then 910 gives 1829, but 910 then 1826 gives -1. Equal ids count as one.
int CombineDirectionals(int first, int second) {
  if (first == second) return first;
  if (first == 1826 && second == 910) return 1829;
  if (first == 1826 && second == 2552) return 1832;
  if (first == 2264 && second == 910) return 2267;
  if (first == 2264 && second == 2552) return 2270;
  return -1;
}

// Decides which leading words AddLeadingNumberVariants may pull into the primary number. Keys in
// the ordinal range are refused even when the word has digits, so a street named by an ordinal
// keeps its name.
bool IsLetterOrNumberWord(const CParseToken& token) {
  const std::int32_t id = token.GetKey().GetId();
  const bool ordinal = id >= DataFiles::NormStringIds::FirstOrdinal && id <= DataFiles::NormStringIds::LastOrdinal;
  return (IsSingleLetter(token) || token.ContainsDigit()) && !ordinal;
}

// Secondary units.

void CParsedUnit::Clear() { *this = CParsedUnit(); }

// The words and the number parsed from them are cleared together, since both take part in
// comparing units.
void CParsedUnit::ClearNumber() {
  numberWords.Clear();
  number.Clear();
}

// An id of -1 asks for a lookup from the token; SetDesignatorGroup, by contrast, stores -1 as
// given.
void CParsedUnit::SetDesignatorToken(const CParseToken& token, int id) {
  designator = GroupOf(token);
  designatorId = id != -1 ? id : UnitIdOf(token);
}

void CParsedUnit::SetDesignatorGroup(const CPhoneticTokenGroup& group, int id) {
  designator = group;
  designatorId = id;
}

// Every setter of numberWords must end here, or number would still describe the former words.
void CParsedUnit::ParseNumber() { number.Parse(NumberText(numberWords)); }

void CParsedUnit::SetNumberToken(const CParseToken& token) {
  numberWords = GroupOf(token);
  ParseNumber();
}

void CParsedUnit::SetNumberGroup(const CPhoneticTokenGroup& group) {
  numberWords = group;
  ParseNumber();
}

void CParsedUnit::SetNumberRange(const CAvailableTokenList& tokens, int first, int last) {
  tokens.CopyRangeTo(numberWords, first, last);
  ParseNumber();
}

// Takes one leading dash off, so "-4" is stored as "4". An empty text leaves the unit as it was.
void CParsedUnit::SetNumberTokenWithoutDash(const CParseToken& token) {
  const std::string& text = token.GetInputText();
  if (text.empty()) return;
  if (text[0] == '-') {
    SetNumberToken(MakeToken(text.substr(1)));
  } else {
    SetNumberToken(token);
  }
}

bool CParsedUnit::operator==(const CParsedUnit& other) const {
  return designatorId == other.designatorId && designator == other.designator && numberWords == other.numberWords &&
         number.IsEqual(other.number);
}

// Readings.

void CParseCandidate::Clear() {
  // Resets the reading except for firstStreetKeys, unitLineFirst and marks[0], which outlive a
  // Clear; ClearAsNew resets those as well.
  primaryGroup.Clear();
  preDirectionalGroup.Clear();
  streetGroup.Clear();
  suffixGroup.Clear();
  postDirectionalGroup.Clear();
  urbanizationGroup.Clear();
  extraWords.Clear();
  droppedText = DroppedText::None;
  numberSignDesignator.Clear();
  numberSignNumber.Clear();
  pmbDesignator.Clear();
  pmbNumber.Clear();
  streetKeys.Clear();
  units.clear();
  streetPhoneticKey.Reset();
  primaryNumber.Clear();
  // For all these ids -1 means that there is none; 0 would be taken for a real id.
  preDirectionalId = -1;
  suffixId = -1;
  postDirectionalId = -1;
  pmbId = -1;
  kind = CandidateKind::None;
  noAlternatives = 0;
  // Readings count as derived 1 unless a variant sets 0, which places it behind the others in
  // IsPreferredTo.
  derived = 1;
  formFound = 0;
  role = 0;
  joinedLine = -1;
  earlyUnitLine = 0;
  std::fill(marks.begin() + 1, marks.end(), std::uint8_t{0});
}

// Needed when a used reading is taken up again as a new one: the values that Clear spares would
// otherwise pass from the old reading into the new.
void CParseCandidate::ClearAsNew() {
  Clear();
  marks[0] = 0;
  firstStreetKeys.Clear();
  unitLineFirst = 0;
}

// Decides what the list treats as a duplicate. Extra words, urbanization, number sign groups,
// role, derived and marks are not compared, so of two readings that differ only in those, the list
// keeps the first.
bool CParseCandidate::operator==(const CParseCandidate& other) const {
  // The plain values first: most readings of a line differ there already.
  return kind == other.kind && preDirectionalId == other.preDirectionalId && suffixId == other.suffixId &&
         postDirectionalId == other.postDirectionalId && pmbId == other.pmbId && units.size() == other.units.size() &&
         streetGroup.GetCount() == other.streetGroup.GetCount() && primaryGroup == other.primaryGroup && primaryNumber.IsEqual(other.primaryNumber) &&
         preDirectionalId == other.preDirectionalId && preDirectionalGroup == other.preDirectionalGroup &&
         streetGroup == other.streetGroup && streetKeys == other.streetKeys &&
         streetPhoneticKey == other.streetPhoneticKey && suffixId == other.suffixId &&
         suffixGroup == other.suffixGroup && postDirectionalId == other.postDirectionalId &&
         postDirectionalGroup == other.postDirectionalGroup && pmbId == other.pmbId &&
         pmbDesignator == other.pmbDesignator && pmbNumber == other.pmbNumber && kind == other.kind &&
         units == other.units;
}

// Compares in steps, and the first difference decides: role 0, then a nonzero derived, then more
// urbanization words, more units, and more directional and suffix words together. Full ties give
// false both ways, which leaves their order to the stable sort.
bool CParseCandidate::IsPreferredTo(const CParseCandidate& other) const {
  if (role != other.role) return role == 0;
  if ((derived != 0) != (other.derived != 0)) return derived != 0;
  const int urbanization = urbanizationGroup.GetCount();
  const int otherUrbanization = other.urbanizationGroup.GetCount();
  if (urbanization != otherUrbanization) return urbanization > otherUrbanization;
  if (units.size() != other.units.size()) return units.size() > other.units.size();
  const int words = DirectionalWordCount(*this);
  const int otherWords = DirectionalWordCount(other);
  if (words != otherWords) return words > otherWords;
  return false;
}

// Keys set explicitly take precedence over those of the street words. The result is a reference
// into this reading, so it must not outlive it.
const DataFiles::CNormStringKeyList& CParseCandidate::StreetKeyList() const {
  return streetKeys.IsEmpty() ? streetGroup.KeyList() : streetKeys;
}

DataTypes::CPhoneticKey CParseCandidate::GetStreetPhoneticKey() const {
  return streetPhoneticKey.HasKey() ? streetPhoneticKey : streetGroup.GetPhoneticKey();
}

// Gives the last street word in capitals: street words "RR", "2", "15" give "15". Other kinds of
// reading, or fewer than two street words, give an empty text.
std::string CParseCandidate::GetRouteBoxText() const {
  if ((kind != CandidateKind::RuralRoute && kind != CandidateKind::HighwayContract) || streetGroup.GetCount() < 2) {
    return std::string();
  }
  return platform::ToUpperAscii(streetGroup.GetLastToken().GetInputText());
}

// An index outside the units throws std::range_error; callers that are not sure a unit exists must
// test units first.
const CParsedUnit& CParseCandidate::GetUnitAt(int index) const {
  if (index < 0 || index >= static_cast<int>(units.size())) InvalidIndex();
  return units[static_cast<std::size_t>(index)];
}

CParsedUnit& CParseCandidate::GetUnitAt(int index) {
  if (index < 0 || index >= static_cast<int>(units.size())) InvalidIndex();
  return units[static_cast<std::size_t>(index)];
}

// Differs from HasUnitWithDesignatorWords: a unit may have designator words whose id is -1, and a
// unit made from a bare number has neither.
bool CParseCandidate::HasUnitWithDesignatorId() const {
  return std::any_of(units.begin(), units.end(), [](const CParsedUnit& u) { return u.designatorId != -1; });
}

bool CParseCandidate::HasUnitWithDesignatorWords() const {
  return std::any_of(units.begin(), units.end(), [](const CParsedUnit& u) { return !u.designator.IsEmpty(); });
}

// Copies the words and parses them again at once, because comparison and the variants read
// primaryNumber and not just the words.
void CParseCandidate::SetPrimaryRange(const CAvailableTokenList& tokens, int first, int last) {
  tokens.CopyRangeTo(primaryGroup, first, last);
  RecomputePrimaryNumber();
}

void CParseCandidate::SetPrimaryGroup(const CPhoneticTokenGroup& group) {
  primaryGroup = group;
  RecomputePrimaryNumber();
}

// Replaces only the words. streetKeys and streetPhoneticKey stay, and where they are set they
// still win in StreetKeyList and GetStreetPhoneticKey.
void CParseCandidate::SetStreetRange(const CAvailableTokenList& tokens, int first, int last) {
  tokens.CopyRangeTo(streetGroup, first, last);
}

void CParseCandidate::SetStreetGroup(const CPhoneticTokenGroup& group) { streetGroup = group; }

void CParseCandidate::SetSuffix(const CPhoneticTokenGroup& group, int id) {
  suffixGroup = group;
  suffixId = id;
}

void CParseCandidate::SetPostDirectional(const CPhoneticTokenGroup& group, int id) {
  postDirectionalGroup = group;
  postDirectionalId = id;
}

void CParseCandidate::SetMailboxDesignator(const CParseToken& token, int id) {
  pmbDesignator = GroupOf(token);
  pmbId = id;
}

void CParseCandidate::SetMailboxNumber(const CParseToken& token) { pmbNumber = GroupOf(token); }

// Tokens of pure punctuation are dropped here, so they do not make the extra words look occupied.
void CParseCandidate::AddExtraWordIfAlphanumeric(const CParseToken& token) {
  if (token.ContainsLetter() || token.ContainsDigit()) extraWords.AddToken(token);
}

void CParseCandidate::ClearExtraWords() {
  extraWords.Clear();
  earlyUnitLine = 0;
}

void CParseCandidate::ClearUnits() {
  units.clear();
  earlyUnitLine = 0;
}

// Moves one word per call. For two directional words it is called twice, the second time with the
// combined id, which replaces the first.
void CParseCandidate::SplitPostDirectional(int id) {
  MoveLastToken(streetGroup, postDirectionalGroup);
  postDirectionalId = id;
  marks[0] = 1;
}

void CParseCandidate::SplitPreDirectional(int id) {
  MoveFirstToken(streetGroup, preDirectionalGroup);
  preDirectionalId = id;
  marks[1] = 1;
}

// Moves the last street word into the suffix group and records its id. Without street words
// nothing changes.
void CParseCandidate::SplitSuffix(int id) {
  if (streetGroup.IsEmpty()) return;
  MoveLastToken(streetGroup, suffixGroup);
  const CParseToken& moved = suffixGroup.GetFirstToken();
  if (moved.IsAlias() || moved.GetSemanticId() == -1) {
    // The token is copied before the removal because moved refers to the element being taken out.
    // A word that is an alias or has no semantic id of its own thus carries the suffix id with it.
    CParseToken carrying = moved;
    carrying.SetAssignedSuffixId(id);
    suffixGroup.RemoveTokenAt(0);
    suffixGroup.PrependToken(carrying);
  }
  suffixId = id;
  if (suffixGroup.GetCount() > 1) marks[7] = 1;
}

// Turns street "MAIN APT" with unit "4" into street "MAIN" with unit "APT 4". At least one unit
// must exist: GetUnitAt throws otherwise, before the street words are touched.
void CParseCandidate::MakeLastStreetWordDesignator(int id) {
  if (streetGroup.IsEmpty()) return;
  CParsedUnit unit = GetUnitAt(0);
  unit.SetDesignatorGroup(GroupOf(streetGroup.GetLastToken()), id);
  streetGroup.RemoveTokenAt(streetGroup.GetCount() - 1);
  units.front() = unit;
}

// True for a primary "ONE" before street words "200 MAIN". More than one street word is required
// so that a name is left once the digits move.
bool CParseCandidate::HasNumberWordBeforeNumber() const {
  return preDirectionalGroup.IsEmpty() && primaryGroup.GetCount() == 1 && primaryGroup.GetAt(0).IsNumberWord() &&
         streetGroup.GetCount() > 1 && IsAllDigitsToken(streetGroup.GetAt(0));
}

// For "ONE" before "200 MAIN" the primary becomes "200" and the street "MAIN"; the number word
// itself is dropped.
void CParseCandidate::MergeNumberWord() {
  if (!HasNumberWordBeforeNumber()) return;
  primaryGroup.Clear();
  MoveFirstToken(streetGroup, primaryGroup);
  RecomputePrimaryNumber();
}

bool CParseCandidate::HasLetterBeforeNumber() const {
  return preDirectionalGroup.IsEmpty() && primaryGroup.GetCount() == 1 && IsSingleLetter(primaryGroup.GetAt(0)) &&
         MayBeDirectional(primaryGroup.GetAt(0)) && streetGroup.GetCount() > 1 &&
         IsAllDigitsToken(streetGroup.GetAt(0));
}

// Primary "N" with street "200 MAIN" becomes pre-directional "N", primary "200" and street "MAIN".
// The letter must leave the primary group before the digits enter it, and its id is read while it
// is still there.
void CParseCandidate::MoveLetterToPreDirectional() {
  if (!HasLetterBeforeNumber()) return;
  preDirectionalId = DirectionalIdOf(primaryGroup.GetAt(0));
  MoveFirstToken(primaryGroup, preDirectionalGroup);
  MoveFirstToken(streetGroup, primaryGroup);
  RecomputePrimaryNumber();
}

// Removes one leading dash or number sign before parsing, so "#12" is read as "12"; the words in
// primaryGroup keep the sign. Returns what the parser reports.
bool CParseCandidate::RecomputePrimaryNumber() {
  const std::string text = NumberText(primaryGroup);
  std::string_view number(text);
  if (!number.empty() && (number[0] == '-' || number[0] == '#')) number.remove_prefix(1);
  return primaryNumber.Parse(number);
}

// Repairs a box line whose designator was cut between street and primary words. With street "PO"
// and primary "BOX 12", adding "BOX" completes "POBOX", and the primary becomes "12". Only
// primaryGroup and its number change; the street words stay.
void CParseCandidate::RepairPoBoxWords(int lineKind) {
  if (lineKind != CandidateKind::PoBox || primaryNumber.GetSectionCount() == 1) return;
  std::string joined = NumberText(streetGroup);
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  if (joined == "POBOX") return;
  CPhoneticTokenGroup working = primaryGroup;
  for (int i = 0; i < primaryGroup.GetCount(); ++i) {
    joined += platform::ToUpperAscii(primaryGroup.GetAt(i).GetInputText());
    // One word leaves the front for each word joined, so working always holds just the words after
    // index i.
    working.RemoveTokenAt(0);
    const std::size_t at = joined.find("POBOX");
    if (at == 0) {
      primaryGroup = working;
      RecomputePrimaryNumber();
      return;
    }
    // Once the text is found further in, adding more words at the end cannot move it to the front,
    // so the search stops with nothing changed.
    if (at != std::string::npos) return;
  }
}

// The variants of one working copy, offered in turn. An offered variant is
// added to the list only when the working copy is about to change again, so
// the last one can be handed over instead of copied; the list sees the same
// readings in the same order as when each was added at once.
class CParseCandidate::PendingVariant {
 public:
  // Takes ownership of the working copy. After Finish the copy is gone, so Working must not be
  // called again.
  PendingVariant(CParseCandidateList& list, std::unique_ptr<CParseCandidate> working)
      : list_(list), working_(std::move(working)) {}
  PendingVariant(const PendingVariant&) = delete;
  PendingVariant& operator=(const PendingVariant&) = delete;

  CParseCandidate& Working() { return *working_; }
  // The working copy as it is now is a variant.
  void Offer() { offered_ = true; }
  // The working copy is about to change: an offered variant goes in now.
  void BeforeChange() {
    // Has to run before every change that follows an offer; otherwise the change would overwrite a
    // variant the list has not received yet.
    if (!offered_) return;
    offered_ = false;
    list_.Add(*working_);
  }
  // No more changes: an offered variant is handed over, the working copy
  // kept as a spare otherwise.
  void Finish() {
    // If the list refuses the variant, working_ still owns it and the next step returns it to the
    // spares. If it was accepted, working_ is null and KeepSpare ignores it.
    if (offered_) list_.AddHeld(working_);
    offered_ = false;
    list_.KeepSpare(std::move(working_));
  }

 private:
  CParseCandidateList& list_;
  std::unique_ptr<CParseCandidate> working_;
  bool offered_ = false;
};

// Splits from the end inwards, offering the reading after each step. The flags must come from
// AnalyseEnd on the same state of the reading, since they describe positions counted from the end.
void CParseCandidate::ApplyEndSplits(bool lastIsDirectional, bool secondIsDirectional, bool suffixCandidate,
                                     PendingVariant& pending) {
  if (lastIsDirectional) {
    // With street words such as "E NORTH" and no pre-directional, splitting would leave a lone
    // direction letter as the street name, so no end split is made.
    if (streetGroup.GetCount() <= 2 && preDirectionalGroup.IsEmpty() &&
        streetGroup.GetFirstToken().IsSingleLetterDirection()) {
      return;
    }
    // The id is read first because the word is no longer in streetGroup after the split.
    const int moved = DirectionalIdOf(streetGroup.GetLastToken());
    pending.BeforeChange();
    SplitPostDirectional(moved);
    pending.Offer();
    if (secondIsDirectional) {
      if (streetGroup.IsEmpty()) return;
      // For "MAIN N W" the first split gives post-directional "W"; then the ids of "N" and "W" are
      // combined in that order for post-directional "N W".
      const int combined = CombineDirectionals(DirectionalIdOf(streetGroup.GetLastToken()), moved);
      // The suffix flag was judged for the word before both directionals. If they do not combine,
      // that word is not the last one, so the suffix split is skipped too.
      if (combined == -1) return;
      pending.BeforeChange();
      SplitPostDirectional(combined);
      pending.Offer();
    }
  }
  if (suffixCandidate && !streetGroup.IsEmpty()) {
    const int id = SuffixIdOf(streetGroup.GetLastToken());
    pending.BeforeChange();
    SplitSuffix(id);
    pending.Offer();
  }
}

// Asks the same questions as AddMarkedSplitVariants without making any copy. A change to the
// conditions in one must be made in the other.
bool CParseCandidate::HasSplitVariants() const {
  if (streetGroup.GetCount() < 2) return false;
  const EndAnalysis end = AnalyseEnd(*this);
  const bool firstIsDirectional = preDirectionalGroup.IsEmpty() && MayBeDirectional(streetGroup.GetAt(0));
  return end.lastIsDirectional || end.secondIsDirectional || end.suffixCandidate || firstIsDirectional;
}

// The -1 means that variants keep the derived value of this reading instead of receiving a given
// one.
void CParseCandidate::AddSplitVariants(CParseCandidateList& list) const { AddMarkedSplitVariants(list, -1); }

void CParseCandidate::AddSplitVariantsMarked(CParseCandidateList& list, std::uint8_t derivedMark) const {
  AddMarkedSplitVariants(list, derivedMark);
}

// Works in two rounds, each on its own copy: end splits alone, then splits after taking a leading
// directional. "N MAIN ST" yields "N MAIN" with suffix "ST", then pre-directional "N" with "MAIN
// ST", then "N", "MAIN" and "ST" apart.
void CParseCandidate::AddMarkedSplitVariants(CParseCandidateList& list, int derivedMark) const {
  const int n = streetGroup.GetCount();
  if (n < 2) return;
  const EndAnalysis end = AnalyseEnd(*this);
  bool firstIsDirectional = false;
  bool bothFirstAreDirectional = false;
  if (preDirectionalGroup.IsEmpty()) {
    firstIsDirectional = MayBeDirectional(streetGroup.GetAt(0));
    bothFirstAreDirectional = firstIsDirectional && n >= 3 && MayBeDirectional(streetGroup.GetAt(1));
  }
  if (!end.lastIsDirectional && !end.secondIsDirectional && !end.suffixCandidate && !firstIsDirectional) return;
  if (list.HoldsSplitVariantsOf(*this)) return;

  if (end.lastIsDirectional || end.suffixCandidate) {
    PendingVariant pending(list, list.WorkingCopy(*this));
    CParseCandidate& copy = pending.Working();
    if (derivedMark >= 0) copy.derived = static_cast<std::uint8_t>(derivedMark);
    copy.ApplyEndSplits(end.lastIsDirectional, end.secondIsDirectional, end.suffixCandidate, pending);
    pending.Finish();
  }
  if (firstIsDirectional) {
    PendingVariant pending(list, list.WorkingCopy(*this));
    CParseCandidate& copy = pending.Working();
    if (derivedMark >= 0) copy.derived = static_cast<std::uint8_t>(derivedMark);
    const int firstId = DirectionalIdOf(copy.streetGroup.GetAt(0));
    // Reading the second word is within range because fewer than two street words returned early.
    // Its id is used only if both leading words may be directionals.
    const int secondId = DirectionalIdOf(copy.streetGroup.GetAt(1));
    copy.SplitPreDirectional(firstId);
    pending.Offer();
    // The first analysis no longer fits, since the street group has lost a word and the counts
    // that protect the last street word have changed.
    EndAnalysis again = AnalyseEnd(copy);
    copy.ApplyEndSplits(again.lastIsDirectional, again.secondIsDirectional, again.suffixCandidate, pending);
    const int combined = CombineDirectionals(firstId, secondId);
    // End splits already made stay in the copy when the second directional is taken. Should that
    // use up the street words, the list refuses the result.
    if (bothFirstAreDirectional && combined != -1 && !copy.streetGroup.IsEmpty()) {
      pending.BeforeChange();
      copy.SplitPreDirectional(combined);
      pending.Offer();
      again = AnalyseEnd(copy);
      copy.ApplyEndSplits(again.lastIsDirectional, again.secondIsDirectional, again.suffixCandidate, pending);
    }
    pending.Finish();
  }
  list.NoteSplitVariantsHeld(*this);
}

// Moves up to three leading letters or number words into the primary number, offering each stage.
// Primary "123" with street "B 45 MAIN" gives "123 B" with "45 MAIN", then "123 B 45" with "MAIN",
// and stops because "MAIN" does not qualify.
void CParseCandidate::AddLeadingNumberVariants(CParseCandidateList& list) const {
  const CPhoneticTokenGroup* source = nullptr;
  if (!preDirectionalGroup.IsEmpty()) {
    source = &preDirectionalGroup;
  } else if (streetGroup.GetCount() >= 2) {
    source = &streetGroup;
  } else {
    return;
  }
  if (!IsLetterOrNumberWord(source->GetAt(0))) return;

  std::unique_ptr<CParseCandidate> working = list.WorkingCopy(*this);
  CParseCandidate& copy = *working;
  copy.derived = 0;
  for (int step = 0; step < 3; ++step) {
    // Without a pre-directional to draw from, the last street word must stay where it is.
    if (copy.preDirectionalGroup.IsEmpty() && copy.streetGroup.GetCount() <= 1) break;
    if (!copy.preDirectionalGroup.IsEmpty()) {
      MoveFirstToken(copy.preDirectionalGroup, copy.primaryGroup);
      // The id has to follow the words that remain in the group, and returns to -1 when none do.
      copy.preDirectionalId =
          copy.preDirectionalGroup.IsEmpty() ? -1 : DirectionalIdOf(copy.preDirectionalGroup.GetAt(0));
    } else {
      MoveFirstToken(copy.streetGroup, copy.primaryGroup);
    }
    copy.RecomputePrimaryNumber();
    list.Add(copy);
    // The copy is not itself in the list, so its address is not recorded as having its variants.
    // That matters because the same object holds a different reading in the next step.
    copy.AddSplitVariants(list);
    const CPhoneticTokenGroup& next =
        !copy.preDirectionalGroup.IsEmpty() ? copy.preDirectionalGroup : copy.streetGroup;
    if (next.IsEmpty() || !IsLetterOrNumberWord(next.GetAt(0))) break;
  }
  list.KeepSpare(std::move(working));
}

// Reads a primary number such as "12-34" as number "12" with unit "34". It applies only when there
// is no unit yet and both sections are numeric and joined by a dash.
void CParseCandidate::AddHyphenUnitVariant(CParseCandidateList& list) const {
  if (!units.empty() || primaryNumber.GetSectionCount() != 2) return;
  if (!primaryNumber.IsSectionNumeric(0) || !primaryNumber.IsSectionNumeric(1) ||
      primaryNumber.GetSeparator(1) != '-') {
    return;
  }
  std::unique_ptr<CParseCandidate> working = list.WorkingCopy(*this);
  CParseCandidate& copy = *working;
  copy.derived = 0;
  copy.primaryGroup = GroupOf(MakeToken(primaryNumber.GetSectionText(0)));
  copy.RecomputePrimaryNumber();
  CParsedUnit unit;
  // The second section is taken from this reading, because the copy's number was just parsed again
  // and holds only the first.
  unit.SetNumberToken(MakeToken(primaryNumber.GetSectionText(1)));
  copy.AddUnitFront(unit);
  list.AddHeld(working);
  list.KeepSpare(std::move(working));
}

// The list of a line's readings.

CParseCandidateList::CParseCandidateList(const CParseCandidateList& other) { *this = other; }

// Copies each reading into an object of its own. The record of split variants is emptied and not
// copied, because it holds addresses of readings in the other list.
CParseCandidateList& CParseCandidateList::operator=(const CParseCandidateList& other) {
  if (this == &other) return *this;
  candidates_.clear();
  variantsHeld_.clear();
  for (const auto& held : other.candidates_) candidates_.push_back(std::make_unique<CParseCandidate>(*held));
  hasFirstForm = other.hasFirstForm;
  hasSecondForm = other.hasSecondForm;
  hasSuffix = other.hasSuffix;
  hasUnit = other.hasUnit;
  hasPostDirectional = other.hasPostDirectional;
  hasPreDirectional = other.hasPreDirectional;
  hasPrimaryNumber = other.hasPrimaryNumber;
  hasNoExtraWords = other.hasNoExtraWords;
  firstFormKind = other.firstFormKind;
  secondFormKind = other.secondFormKind;
  pairFlag = other.pairFlag;
  return *this;
}

// Moves readings to the spares up to their limit and frees the rest, so that the next line can
// reuse their storage.
void CParseCandidateList::Reset() {
  for (std::unique_ptr<CParseCandidate>& held : candidates_) {
    if (spare_.size() >= kKeptSpareReadings) break;
    spare_.push_back(std::move(held));
  }
  candidates_.clear();
  // The addresses must be forgotten with the readings: a reused object at the same address would
  // otherwise seem to have its variants already.
  variantsHeld_.clear();
  hasFirstForm = 0;
  hasSecondForm = 0;
  hasSuffix = 0;
  hasUnit = 0;
  hasPostDirectional = 0;
  hasPreDirectional = 0;
  hasPrimaryNumber = 0;
  hasNoExtraWords = 0;
  firstFormKind = 0;
  secondFormKind = 0;
  pairFlag = 0;
}

// A spare still holds its old contents. Callers must overwrite it wholly, as WorkingCopy and Add
// do, or clear it with ClearAsNew.
std::unique_ptr<CParseCandidate> CParseCandidateList::TakeSpare() {
  if (spare_.empty()) return nullptr;
  std::unique_ptr<CParseCandidate> spare = std::move(spare_.back());
  spare_.pop_back();
  return spare;
}

std::unique_ptr<CParseCandidate> CParseCandidateList::WorkingCopy(const CParseCandidate& reading) {
  std::unique_ptr<CParseCandidate> copy = TakeSpare();
  if (!copy) return std::make_unique<CParseCandidate>(reading);
  *copy = reading;
  return copy;
}

std::unique_ptr<CParseCandidate> CParseCandidateList::NewReading() {
  std::unique_ptr<CParseCandidate> reading = TakeSpare();
  if (!reading) return std::make_unique<CParseCandidate>();
  reading->ClearAsNew();
  return reading;
}

void CParseCandidateList::KeepSpare(std::unique_ptr<CParseCandidate> reading) {
  if (reading && spare_.size() < kKeptSpareReadings) spare_.push_back(std::move(reading));
}

bool CParseCandidateList::Add(const CParseCandidate& candidate) {
  if (!Accepts(candidate)) return false;
  std::unique_ptr<CParseCandidate> held = TakeSpare();
  if (held) {
    *held = candidate;
  } else {
    held = std::make_unique<CParseCandidate>(candidate);
  }
  Append(std::move(held));
  return true;
}

// Moves from the candidate only once it is accepted; after false the caller still has it intact.
bool CParseCandidateList::Add(CParseCandidate&& candidate) {
  if (!Accepts(candidate)) return false;
  std::unique_ptr<CParseCandidate> held = TakeSpare();
  if (held) {
    *held = std::move(candidate);
  } else {
    held = std::make_unique<CParseCandidate>(std::move(candidate));
  }
  Append(std::move(held));
  return true;
}

// On success the caller's pointer is left null; on refusal it keeps the reading and may offer it
// as a spare.
bool CParseCandidateList::AddHeld(std::unique_ptr<CParseCandidate>& reading) {
  if (!reading || !Accepts(*reading)) return false;
  Append(std::move(reading));
  return true;
}

// Compares with every held reading, so each addition costs time in proportion to the length of the
// list.
bool CParseCandidateList::Accepts(const CParseCandidate& candidate) const {
  if (candidate.streetGroup.IsEmpty()) return false;
  for (const auto& held : candidates_) {
    if (*held == candidate) return false;
  }
  return true;
}

// Flags are only raised here and are lowered by Reset, so they tell what was added, not what a
// reading became after later changes. The form kinds are those of the last reading added for role
// 0 and role 1.
void CParseCandidateList::Append(std::unique_ptr<CParseCandidate> added) {
  const CParseCandidate& candidate = *added;
  if (candidate.role == 0) {
    hasFirstForm = 1;
    firstFormKind = candidate.kind;
  }
  if (candidate.role == 1) {
    hasSecondForm = 1;
    secondFormKind = candidate.kind;
  }
  if (!candidate.suffixGroup.IsEmpty()) hasSuffix = 1;
  if (!candidate.units.empty()) hasUnit = 1;
  if (!candidate.postDirectionalGroup.IsEmpty()) hasPostDirectional = 1;
  if (!candidate.preDirectionalGroup.IsEmpty()) hasPreDirectional = 1;
  if (candidate.HasPrimaryNumber()) hasPrimaryNumber = 1;
  if (candidate.extraWords.IsEmpty()) hasNoExtraWords = 1;
  candidates_.push_back(std::move(added));
}

const CParseCandidate& CParseCandidateList::AtRef(int index) const {
  if (index < 0 || index >= Count()) InvalidIndex();
  return *candidates_[static_cast<std::size_t>(index)];
}

// The caller may change the reading through this reference, so the whole record of split variants
// is dropped. Variants may then be built again, and equal ones are refused by Accepts.
CParseCandidate& CParseCandidateList::AtRef(int index) {
  if (index < 0 || index >= Count()) InvalidIndex();
  variantsHeld_.clear();
  return *candidates_[static_cast<std::size_t>(index)];
}

// Records only readings owned by this list. Their addresses stay valid while the list grows,
// because the vector holds pointers and not the readings themselves.
void CParseCandidateList::NoteSplitVariantsHeld(const CParseCandidate& reading) {
  const bool listed = std::any_of(candidates_.begin(), candidates_.end(),
                                  [&reading](const std::unique_ptr<CParseCandidate>& held) { return held.get() == &reading; });
  if (listed && !HoldsSplitVariantsOf(reading)) variantsHeld_.push_back(&reading);
}

bool CParseCandidateList::HoldsSplitVariantsOf(const CParseCandidate& reading) const {
  return std::find(variantsHeld_.begin(), variantsHeld_.end(), &reading) != variantsHeld_.end();
}

void CParseCandidateList::Sort() {
  const auto preferred = [](const std::unique_ptr<CParseCandidate>& a, const std::unique_ptr<CParseCandidate>& b) {
    return a->IsPreferredTo(*b);
  };
  // Most lists are in order already, and a stable sort leaves an ordered
  // list as it is (without the work area it takes).
  if (std::is_sorted(candidates_.begin(), candidates_.end(), preferred)) return;
  // Only the pointers change places, so the addresses in variantsHeld_ still name the same
  // readings.
  std::stable_sort(candidates_.begin(), candidates_.end(), preferred);
}

// The range includes last. A negative first is raised to 0 and a last beyond the end stops at the
// final reading, so no index throws here; the two methods below do the same.
void CParseCandidateList::AddTokensToRange(const CAvailableTokenList& tokens, int first, int last) {
  for (int i = std::max(first, 0); i <= last && i < Count(); ++i) candidates_[static_cast<std::size_t>(i)]->AppendExtraWords(tokens);
}

void CParseCandidateList::PrependTokensToRange(const CAvailableTokenList& tokens, int first, int last) {
  for (int i = std::max(first, 0); i <= last && i < Count(); ++i) candidates_[static_cast<std::size_t>(i)]->PrependExtraWords(tokens);
}

void CParseCandidateList::SetFormFoundRange(int first, int last) {
  for (int i = std::max(first, 0); i <= last && i < Count(); ++i) candidates_[static_cast<std::size_t>(i)]->formFound = 1;
}

// Judges by the flags from Append, not by searching the readings: pairFlag must be set, the last
// role 0 reading added must be a PO box, and the last role 1 reading a street.
bool CParseCandidateList::HasBoxAndStreetForms() const {
  return pairFlag != 0 && hasFirstForm != 0 && hasSecondForm != 0 && firstFormKind == CandidateKind::PoBox &&
         secondFormKind == CandidateKind::Street;
}

}  // namespace AddressMatching::Parsing
