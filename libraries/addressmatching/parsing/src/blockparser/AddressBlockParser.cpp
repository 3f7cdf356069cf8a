// The address-block parser: its lines, the selection of the delivery line's
// readings and units, and the parts of the current reading.

#include "parsing/AddressBlockParser.h"

#include <algorithm>

#include "generalcode/RecordFieldNames.h"
#include "parsing/TextUtilities.h"
#include "parsing/TokenListProcessor.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::Parsing {

namespace {

// The text of the care-of marker that keeps the rest of a line as one word.
constexpr std::string_view kCareOf = "C/O";

// Where the care-of marker first stands in the text, letter case aside;
// npos when nowhere.
std::size_t FindCareOf(std::string_view text) {
  // Each slash is the middle of a possible marker.
  for (std::size_t slash = text.find(kCareOf[1], 1); slash != std::string_view::npos && slash + 1 < text.size();
       slash = text.find(kCareOf[1], slash + 1)) {
    // The search starts at index 1 and the loop stops when the slash is the last character, so
    // both neighbours can be read here. In "1/2 c/o X" the slash at 1 fails on its neighbours, the
    // one at 5 matches, and 4 is returned.
    if (platform::ToUpperAscii(text[slash - 1]) == kCareOf[0] && platform::ToUpperAscii(text[slash + 1]) == kCareOf[2]) {
      return slash - 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------------------
// Line entries.

void CAddressLineEntry::Reset() {
  deliveryParsed = 0;
  parseInfo.Reset();
  secondaryParsed = 0;
  // SecondaryParts() sets the flag after it has made the reading, so a set flag means there is a
  // reading to clear. The flag stays set here, which lets a later Renew still bring the reading
  // back to its new state.
  if (secondaryPartsUsed_ != 0) secondaryParts->Clear();
  tokenized = 0;
  tokens.Clear();
  text.clear();
}

// Makes the reading on the first request and hands out the same one afterwards, with whatever it
// holds. Each request sets the flag that tells Reset and Renew there is something to clear.
CParseCandidate& CAddressLineEntry::SecondaryParts() {
  if (!secondaryParts) secondaryParts.emplace();
  secondaryPartsUsed_ = 1;
  return *secondaryParts;
}

// Tokens and readings belong to the old text, so they go before the new text is stored. The
// argument must not be the entry's own text, because Reset empties that before it is copied.
void CAddressLineEntry::ResetWithText(const std::string& lineText) {
  Reset();
  text = lineText;
}

void CAddressLineEntry::Renew(const std::string& lineText) {
  // The kept reading becomes as a new one (a reading is dear to make and to
  // let go of); one not asked for since is so already.
  if (secondaryPartsUsed_ != 0) {
    secondaryParts->ClearAsNew();
    // Lowered before ResetWithText, so that the Reset inside it does not clear the reading a
    // second time.
    secondaryPartsUsed_ = 0;
  }
  ResetWithText(lineText);
}

// ---------------------------------------------------------------------------
// Loading an address.

void CAddressBlockParser::SetTokenProcessor(CTokenListProcessor* processor) {
  // The prepared group is dropped and the city scorer is built again, since the scorer is made
  // from the processor itself; a null processor leaves no scorer. Lines already tokenized keep
  // their tokens until their text is set again.
  processor_ = processor;
  preparedGroup_.reset();
  cityScorer_ = processor != nullptr ? std::make_unique<CCityNameScorer>(*processor) : nullptr;
  blockInput_ = 0;
}

void CAddressBlockParser::ClearLastLineState() {
  // The count alone goes to zero. The entries in lines_ keep their storage, and SetLines renews
  // them for the next address.
  lineCount_ = 0;
  components_.clear();
  usedLines_.clear();
  usedOtherLines_.clear();
  // A reset and the next address's lines both clear: the information is
  // reset only when a last-line step has written it since.
  if (lastLineInfoWritten_) {
    lastLineInfo_.Reset();
    lastLineInfoWritten_ = false;
  }
  ResetSelection();
  joinedBoxLine_ = -1;
  lastLineCity_.clear();
  unplacedCity_.clear();
}

// Leaves the layout map, the firm line, the preferred line and the mode as they are; Reset clears
// those too.
void CAddressBlockParser::Clear() { ClearLastLineState(); }

void CAddressBlockParser::Reset() {
  ClearLastLineState();
  unitCursorLine_ = -1;
  unitCursorIndex_ = -1;
  currentUnit_ = nullptr;
  firmLine_ = -1;
  preferredLine_ = -1;
  layoutMap_ = CLineLayoutMap();
  alternateTextCache_.clear();
  alternateCodeCache_.clear();
  blockInput_ = 0;
  mode_ = 0;
  emptyGroup_.Clear();
}

// Without a processor the parser is left with no lines, because the old ones are cleared before
// the test. The layout map is not touched, so one loaded beforehand still holds for the new lines.
void CAddressBlockParser::SetLines(const std::deque<std::string>& texts) {
  ClearLastLineState();
  streetInputCount_ = 0;
  if (processor_ == nullptr) return;
  // The list grows but does not shrink: with three texts after an address of five, entries 0 to 2
  // are renewed, and 3 and 4 stay unused beyond lineCount_.
  if (lines_.size() < texts.size()) lines_.resize(texts.size());
  for (const std::string& text : texts) lines_[static_cast<std::size_t>(lineCount_++)].Renew(text);
  usedLines_.assign(texts.size(), 0);
}

// Pointers and the line numbers that go with them are dropped together, because UnitSource,
// HasMailbox and the unit cursor read them as pairs. SetLines relies on this happening before it
// renews the entries.
void CAddressBlockParser::ResetSelection() {
  urbanizationLine_ = -1;
  ClearAlternateLine();
  selectedLineInfo_ = nullptr;
  selectedParts_ = nullptr;
  selectedLine_ = -1;
  selectedAlternative_ = -1;
  ClearSecondaryLines();
}

void CAddressBlockParser::LoadLayoutMap(const std::string& blockText, const std::string& separator) {
  layoutMap_.Load(blockText, separator);
}

void CAddressBlockParser::MarkLineUsed(int line) {
  if (line < 0) return;
  if (static_cast<std::size_t>(line) < usedLines_.size()) {
    usedLines_[static_cast<std::size_t>(line)] = 1;
  } else if (!IsLineMarkedUsed(line)) {
    usedOtherLines_.push_back(line);
  }
}

bool CAddressBlockParser::IsLineMarkedUsed(int line) const {
  if (line < 0) return false;
  if (static_cast<std::size_t>(line) < usedLines_.size()) return usedLines_[static_cast<std::size_t>(line)] != 0;
  return std::find(usedOtherLines_.begin(), usedOtherLines_.end(), line) != usedOtherLines_.end();
}

// Goes by the words and not the characters, so it may tokenize the line, while IsBlankLine reads
// the text alone. An invalid line gets the empty group.
bool CAddressBlockParser::IsLineEmpty(int line) { return GetLineTokens(line).IsEmpty(); }

// ---------------------------------------------------------------------------
// Line roles.

void CAddressBlockParser::ClearAlternateLine() {
  alternateTextCache_.clear();
  alternateCodeCache_.clear();
  alternateLine_ = -1;
}

// The unit cursor goes along with secondaryParts_, because currentUnit_ may point to a unit inside
// that reading.
void CAddressBlockParser::ClearSecondaryLines() {
  secondaryParts_ = nullptr;
  unitCursorLine_ = -1;
  unitCursorIndex_ = -1;
  currentUnit_ = nullptr;
  unitLine_ = -1;
  mailboxLine_ = -1;
}

// ---------------------------------------------------------------------------
// Lines.

void CAddressBlockParser::GetLineText(std::string& text, int line) const {
  // An invalid line gives an empty text, so the caller's old value does not survive. Trimming
  // works on a copy; the entry keeps its outer blanks.
  text.clear();
  if (IsValidLine(line)) text = TrimmedCopy(Entry(line).text);
}

const CPhoneticTokenGroup& CAddressBlockParser::GetLineTokens(int line) {
  if (!IsValidLine(line)) return emptyGroup_;
  CAddressLineEntry& entry = Entry(line);
  // Tokens are made on the first request and kept until the entry is reset. Testing this before
  // the processor means that kept tokens are still returned when the processor has been taken
  // away.
  if (entry.tokenized != 0) return entry.tokens;
  if (processor_ == nullptr) return emptyGroup_;

  // A care-of phrase after the start of a line stays one word.
  const std::size_t careOf = FindCareOf(entry.text);
  // In "12 MAIN c/o Ann Lee" the marker is at 8: "12 MAIN " is tokenized and "C/O ANN LEE" is
  // added as one upper-case token. A marker at 0 has nothing before it, and the whole line goes to
  // the tokenizer.
  if (careOf != std::string::npos && careOf > 0) {
    processor_->Tokenize(entry.text.substr(0, careOf), entry.tokens);
    CParseToken rest;
    rest.SetText(platform::ToUpperAscii(std::string_view(entry.text).substr(careOf)));
    entry.tokens.AddToken(rest);
  } else {
    processor_->Tokenize(entry.text, entry.tokens);
  }
  entry.tokenized = 1;
  return entry.tokens;
}

bool CAddressBlockParser::IsBlankLine(int line) const {
  // A line out of range counts as blank, and the order of the two tests keeps Entry from being
  // asked for it.
  return !IsValidLine(line) || platform::ascii::AllSpace(Entry(line).text);
}

int CAddressBlockParser::GetLineOfKind(int kind) const { return layoutMap_.GetLineOfKind(kind); }

int CAddressBlockParser::GetKindOfLine(int line) const { return layoutMap_.GetKindOfLine(line); }

char CAddressBlockParser::GetLayoutFlag() const { return static_cast<char>(layoutMap_.GetFlagCharacter()); }

// ---------------------------------------------------------------------------
// Readings of the delivery line.

bool CAddressBlockParser::SetCursor(int line, int alternative) {
  // The current reading is dropped first, so a refused call leaves none selected. The selected
  // line and its list of readings stay.
  selectedParts_ = nullptr;
  selectedAlternative_ = -1;
  // The cursor moves among the readings of the line already selected; it cannot change to another
  // line.
  if (selectedLineInfo_ == nullptr || line != selectedLine_ || alternative < 0 ||
      alternative >= selectedLineInfo_->Count()) {
    return false;
  }
  selectedParts_ = &selectedLineInfo_->AtRef(alternative);
  selectedLine_ = line;
  selectedAlternative_ = alternative;
  return true;
}

// With three readings and none current, calls give 0, 1 and 2, then false. That failure sets the
// index back to -1, so a further call starts again at 0; a loop must stop at the first false.
bool CAddressBlockParser::SelectNextAlternative() {
  if (selectedLineInfo_ == nullptr) return false;
  return SetCursor(selectedLine_, selectedAlternative_ + 1);
}

// ---------------------------------------------------------------------------
// Units.

const CParseCandidate* CAddressBlockParser::UnitSource(int line) const {
  // Any line other than the selected one is taken to mean the secondary reading. Either pointer
  // may be null, which SelectUnit tests.
  return line == selectedLine_ ? selectedParts_ : secondaryParts_;
}

// Sets line, index and pointer together, or clears all three. A current reading is required even
// for a unit on the secondary line, and SelectUnit(-1, -1) is the way to clear the cursor.
bool CAddressBlockParser::SelectUnit(int line, int index) {
  const CParsedUnit* unit = nullptr;
  if (line != -1 && index != -1 && selectedParts_ != nullptr) {
    const CParseCandidate* source = UnitSource(line);
    if (source != nullptr && index >= 0 && index < static_cast<int>(source->units.size())) {
      unit = &source->GetUnitAt(index);
    }
  }
  if (unit == nullptr) {
    unitCursorLine_ = -1;
    unitCursorIndex_ = -1;
    currentUnit_ = nullptr;
    return false;
  }
  unitCursorLine_ = line;
  unitCursorIndex_ = index;
  currentUnit_ = unit;
  return true;
}

// Takes the current reading's own units first, and the separate unit line when it has none.
bool CAddressBlockParser::SelectFirstUnit() {
  if (selectedParts_ == nullptr) return SelectUnit(-1, -1);
  if (!selectedParts_->units.empty()) return SelectUnit(selectedLine_, 0);
  if (unitLine_ != -1) return SelectUnit(unitLine_, 0);
  return SelectUnit(-1, -1);
}

bool CAddressBlockParser::SelectNextUnit() {
  int line = unitCursorLine_;
  int index = unitCursorIndex_ + 1;
  if (line != -1 && line == selectedLine_ && selectedParts_ != nullptr &&
      index >= static_cast<int>(selectedParts_->units.size()) && unitLine_ != -1) {
    line = unitLine_;
    index = 0;
  }
  return SelectUnit(line, index);
}

// Looks at the current reading alone; when that has no units the cursor is cleared, even if a unit
// line is set.
bool CAddressBlockParser::SelectLastUnit() {
  if (selectedParts_ != nullptr && !selectedParts_->units.empty()) {
    return SelectUnit(selectedLine_, static_cast<int>(selectedParts_->units.size()) - 1);
  }
  return SelectUnit(-1, -1);
}

int CAddressBlockParser::GetUnitCount() const {
  return selectedParts_ != nullptr ? static_cast<int>(selectedParts_->units.size()) : 0;
}

// Adds the secondary reading's units, two and one giving three, but returns 0 without a current
// reading, just as SelectUnit refuses every unit then.
int CAddressBlockParser::GetTotalUnitCount() const {
  if (selectedParts_ == nullptr) return 0;
  int count = static_cast<int>(selectedParts_->units.size());
  if (secondaryParts_ != nullptr) count += static_cast<int>(secondaryParts_->units.size());
  return count;
}

// Unlike the counts, this can be true from the secondary reading with no current reading selected.
bool CAddressBlockParser::HasUnitWithDesignatorId() const {
  return (selectedParts_ != nullptr && selectedParts_->HasUnitWithDesignatorId()) ||
         (secondaryParts_ != nullptr && secondaryParts_->HasUnitWithDesignatorId());
}

bool CAddressBlockParser::HasUnitWithDesignatorWords() const {
  return selectedParts_ != nullptr && selectedParts_->HasUnitWithDesignatorWords();
}

int CAddressBlockParser::GetUnitDesignatorId() const {
  return currentUnit_ != nullptr ? currentUnit_->designatorId : -1;
}

void CAddressBlockParser::GetUnitDesignatorText(std::string& text) const {
  text = currentUnit_ != nullptr ? currentUnit_->designator.GetText(' ') : std::string();
}

bool CAddressBlockParser::IsEarlyUnitLine() const {
  return secondaryParts_ != nullptr && secondaryParts_->earlyUnitLine != 0;
}

// With no current unit the caller's number is overwritten by a default one, so no value from an
// earlier unit stays behind. The text getters below do the same with an empty string.
void CAddressBlockParser::GetUnitNumber(DataTypes::CAddressNumber& number) const {
  number = currentUnit_ != nullptr ? currentUnit_->number : DataTypes::CAddressNumber();
}

// Unset lines are both -1 and would compare equal, hence the tests before the comparison.
bool CAddressBlockParser::IsUnitOnSelectedLine() const {
  return selectedLine_ != -1 && unitCursorLine_ != -1 && unitCursorIndex_ != -1 &&
         unitCursorLine_ == selectedLine_;
}

// ---------------------------------------------------------------------------
// The delivery line's readings and the current reading.

bool CAddressBlockParser::IsSelectedLineComplete() const {
  // Asks the list of readings and not the current one, so the answer does not depend on where the
  // cursor stands.
  const CParseCandidateList* info = selectedLineInfo_;
  return info != nullptr && info->pairFlag != 0 && info->hasFirstForm != 0 && info->hasSecondForm != 0;
}

bool CAddressBlockParser::IsSelectedLineBoxLine() const {
  return selectedLineInfo_ != nullptr && selectedLineInfo_->HasBoxAndStreetForms();
}

bool CAddressBlockParser::IsSelectedLineStreetComplete() const {
  // The first test also proves selectedLineInfo_ is not null, so it has to stay in front of the
  // two that read through it.
  return IsSelectedLineComplete() && selectedLineInfo_->firstFormKind != CandidateKind::Street &&
         selectedLineInfo_->secondFormKind != CandidateKind::Street;
}

bool CAddressBlockParser::GetFormFound() const { return selectedParts_ != nullptr && selectedParts_->formFound != 0; }

bool CAddressBlockParser::HasJoinedLine() const {
  return selectedParts_ != nullptr && selectedParts_->joinedLine != -1;
}

int CAddressBlockParser::GetCandidateKind() const { return selectedParts_ != nullptr ? selectedParts_->kind : 0; }

bool CAddressBlockParser::IsDerivedCandidate() const {
  return selectedParts_ != nullptr && selectedParts_->derived != 0;
}

bool CAddressBlockParser::IsFirstFormCandidate() const {
  return selectedParts_ != nullptr && selectedParts_->role == 0;
}

// The index is not checked: n must be a valid position in marks.
bool CAddressBlockParser::Mark(int n) const {
  return selectedParts_ != nullptr && selectedParts_->marks[static_cast<std::size_t>(n)] != 0;
}

// ---------------------------------------------------------------------------
// Parts of the current reading.

void CAddressBlockParser::GetPrimaryNumber(DataTypes::CAddressNumber& number) const {
  number = selectedParts_ != nullptr ? selectedParts_->primaryNumber : DataTypes::CAddressNumber();
}

int CAddressBlockParser::GetPreDirectionalId() const {
  return selectedParts_ != nullptr ? selectedParts_->preDirectionalId : -1;
}

void CAddressBlockParser::GetPreDirectionalText(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->preDirectionalGroup.GetText(' ') : std::string();
}

void CAddressBlockParser::GetStreetKeys(DataFiles::CNormStringKeyList& keys) const {
  if (selectedParts_ == nullptr) {
    keys = DataFiles::CNormStringKeyList();
    return;
  }
  // A copy assignment keeps the storage the caller's list already has.
  keys = selectedParts_->StreetKeyList();
}

int CAddressBlockParser::GetStreetWordCount() const {
  return selectedParts_ != nullptr ? selectedParts_->streetGroup.GetCount() : 0;
}

// The list is emptied first, so without a reading the caller gets no tokens and not the old ones.
void CAddressBlockParser::GetStreetTokens(CAvailableTokenList& tokens) const {
  tokens.Clear();
  if (selectedParts_ != nullptr) tokens.AssignFrom(selectedParts_->streetGroup, nullptr);
}

void CAddressBlockParser::GetStreetText(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->streetGroup.GetText(' ') : std::string();
}

void CAddressBlockParser::GetStreetPhoneticKey(DataTypes::CPhoneticKey& key) const {
  key = selectedParts_ != nullptr ? selectedParts_->GetStreetPhoneticKey() : DataTypes::CPhoneticKey();
}

int CAddressBlockParser::GetSuffixId() const { return selectedParts_ != nullptr ? selectedParts_->suffixId : -1; }

void CAddressBlockParser::GetSuffixText(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->suffixGroup.GetText(' ') : std::string();
}

void CAddressBlockParser::GetSuffixTokens(CAvailableTokenList& tokens) const {
  tokens.Clear();
  if (selectedParts_ != nullptr) tokens.AssignFrom(selectedParts_->suffixGroup, nullptr);
}

int CAddressBlockParser::GetPostDirectionalId() const {
  return selectedParts_ != nullptr ? selectedParts_->postDirectionalId : -1;
}

void CAddressBlockParser::GetPostDirectionalText(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->postDirectionalGroup.GetText(' ') : std::string();
}

// The emptiness test must come before the first token is read. One word is compared, exactly as
// "O".
bool CAddressBlockParser::IsPostDirectionalO() const {
  return selectedParts_ != nullptr && !selectedParts_->postDirectionalGroup.IsEmpty() &&
         selectedParts_->postDirectionalGroup.GetFirstToken().GetText() == "O";
}

void CAddressBlockParser::GetRouteNumber(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->GetRouteBoxText() : std::string();
}

// The current reading's id wins. The secondary reading is asked only when a mailbox line is set,
// and its id may itself be -1.
int CAddressBlockParser::GetMailboxDesignatorId() const {
  if (selectedParts_ != nullptr && selectedParts_->pmbId != -1) return selectedParts_->pmbId;
  if (mailboxLine_ != -1 && secondaryParts_ != nullptr) return secondaryParts_->pmbId;
  return -1;
}

void CAddressBlockParser::GetMailboxNumber(std::string& text) const {
  text.clear();
  if (selectedParts_ != nullptr) text = selectedParts_->pmbNumber.GetText(' ');
  // The fallback here depends on the number's text being empty, not on the id.
  if (text.empty() && mailboxLine_ != -1 && secondaryParts_ != nullptr) text = secondaryParts_->pmbNumber.GetText(' ');
}

bool CAddressBlockParser::HasMailbox() const {
  if (selectedParts_ == nullptr) return false;
  return selectedParts_->pmbId != -1 || (selectedLine_ != -1 && selectedLine_ == mailboxLine_);
}

void CAddressBlockParser::GetPoundUnit(std::pair<std::string, std::string>& unit) const {
  unit = {};
  if (selectedParts_ != nullptr) {
    unit = {selectedParts_->numberSignDesignator.GetText(' '), selectedParts_->numberSignNumber.GetText(' ')};
  }
  // The pair comes whole from one reading. A designator without a number in the current reading is
  // enough to keep the secondary one out.
  if (unit.first.empty() && unit.second.empty() && secondaryParts_ != nullptr) {
    unit = {secondaryParts_->numberSignDesignator.GetText(' '), secondaryParts_->numberSignNumber.GetText(' ')};
  }
}

void CAddressBlockParser::GetExtraText(std::string& text) const {
  text = selectedParts_ != nullptr ? selectedParts_->extraWords.GetNormalizedText(' ') : std::string();
}

int CAddressBlockParser::GetDroppedTextPart() const {
  return selectedParts_ != nullptr ? selectedParts_->droppedText : DroppedText::None;
}

void CAddressBlockParser::GetSecondaryExtraText(std::string& text) const {
  text = secondaryParts_ != nullptr ? secondaryParts_->extraWords.GetNormalizedText(' ') : std::string();
}

// Tries the reading's own words, then the line given that role, then the line the layout map
// names, provided no role has taken it. The last gives trimmed text and not joined tokens. Not
// const, because GetLineTokens may tokenize the line.
void CAddressBlockParser::GetUrbanization(std::string& text) {
  text.clear();
  if (selectedParts_ != nullptr && selectedParts_->HasUrbanization()) {
    text = selectedParts_->urbanizationGroup.GetText(' ');
  } else if (urbanizationLine_ != -1) {
    text = GetLineTokens(urbanizationLine_).GetText(' ');
  } else {
    const int line = GetLineOfKind(FLD_URBANIZATION);
    if (IsValidLine(line) && !IsLineTaken(line)) GetLineText(text, line);
  }
}

// Writes through the pointer SetCursor took from the line's list of readings, so the keys stay
// with that reading when the cursor moves on. Without a current reading nothing is stored.
void CAddressBlockParser::SetStreetKeys(const DataFiles::CNormStringKeyList& keys, const DataTypes::CPhoneticKey& key) {
  if (selectedParts_ == nullptr) return;
  selectedParts_->streetKeys = keys;
  selectedParts_->streetPhoneticKey = key;
}

}  // namespace AddressMatching::Parsing
