// The choice of the delivery line, the moves to another line after a failed
// match attempt, the lines that play the other roles (separate unit or
// mailbox line, urbanization, alternate and preferred line), the joins of a
// neighbour line into the delivery line, and the line tests.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "blockparser/ParserWordTests.h"
#include "generalcode/RecordFieldNames.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "parsing/TokenListProcessor.h"
#include "parsing/WordIds.h"
#include "platform/text.h"

namespace AddressMatching::Parsing {

using namespace linetests;


// ---------------------------------------------------------------------------
// Usable lines.

bool CAddressBlockParser::IsLineTaken(int line) const {
  // A line with any role is closed to the others, so roles handed out earlier in a selection steer
  // every later search that goes through IsUsable.
  for (const CLastLineComponent& c : components_) {
    if (c.line == line) return true;
  }
  if (IsLineMarkedUsed(line)) return true;
  // These fields hold -1 while their role is empty, so asking about line -1 answers true as soon
  // as one of them is unset. Callers therefore check the range of the line first.
  if (line == preferredLine_ || line == urbanizationLine_ || line == alternateLine_ || line == unitLine_ ||
      line == mailboxLine_ || line == selectedLine_) {
    return true;
  }
  // JoinedLine returns -1 when there is no join, and that value must not count as a match.
  return line != -1 && line == JoinedLine();
}

int CAddressBlockParser::JoinedLine() const {
  if (selectedParts_ != nullptr) return selectedParts_->joinedLine;
  // Every reading of a joined parse records the joined line; it is taken as
  // soon as the join is made, before a reading is selected.
  if (selectedLineInfo_ != nullptr && selectedLineInfo_->Count() > 0) return selectedLineInfo_->AtRef(0).joinedLine;
  return -1;
}

// The range test comes first because the role and word tests expect a real line index.
bool CAddressBlockParser::IsUsable(int line) { return IsValidLine(line) && !IsLineTaken(line) && WordCount(line) > 0; }

int CAddressBlockParser::NearestUsableAbove(int line) {
  for (int n = std::min(line, GetLineCount()) - 1; n >= 0; --n) {
    if (IsUsable(n)) return n;
  }
  return -1;
}

bool CAddressBlockParser::IsFirmLine(int line) const {
  // firmLine_ is -1 when there is no firm line, so without this test line -1 would pass as the
  // firm line.
  if (line < 0) return false;
  if (blockInput_ != 0) return line == GetLineOfKind(FLD_BUSINESS);
  return line == firmLine_;
}

// ---------------------------------------------------------------------------
// Line tests.

bool CAddressBlockParser::IsSingleWordUnitLine(int line) {
  const CPhoneticTokenGroup& words = GetLineTokens(line);
  return words.GetCount() == 1 && IsUnitDesignatorException(IdOf(words.GetAt(0)));
}

// Accepts one to three words that consist of nothing but a unit. Only the two-word form may also
// be read in reverse order, number before designator, and only if the caller allows it.
bool CAddressBlockParser::IsUnitLine(int line, bool allowReversed) {
  const CPhoneticTokenGroup& words = GetLineTokens(line);
  switch (words.GetCount()) {
    case 1:
      return IsSingleWordUnitLine(line);
    case 2: {
      const CParseToken& d = words.GetAt(0);
      const CParseToken& v = words.GetAt(1);
      // For states 166 to 168 the designator with the id Unit does not make a unit line in this
      // order. Such a line still goes on to the reversed test below.
      if (IsDesignatorWord(d) && IsUnitNumberWord(v, true) &&
          (!lastLineInfo_.IsState166To168() || IdOf(d) != WordId::Unit)) {
        return true;
      }
      // A word of two or more letters in front of Department reads as a department's name, not a
      // unit number; a single letter there is still accepted.
      return allowReversed && IsDesignatorWord(v) && IsUnitNumberWord(d) &&
             !(IdOf(v) == WordId::Department && IsAllLettersWord(d) && d.GetInputText().size() > 1);
    }
    case 3:
      return IsDesignatorWord(words.GetAt(0)) && words.GetAt(1).GetText() == "#" &&
             IsUnitNumberWord(words.GetAt(2));
    default:
      return false;
  }
}

bool CAddressBlockParser::IsDesignatorCodeLine(int line) {
  const CPhoneticTokenGroup& words = GetLineTokens(line);
  return words.GetCount() == 2 && IsDesignatorWord(words.GetAt(0)) && IsAllLettersWord(words.GetAt(1)) &&
         words.GetAt(1).GetInputText().size() == 3;
}

bool CAddressBlockParser::IsUnitInsideSelectedLine(int line) {
  // The selected line must be known before its entry is read below, and a line is not compared
  // with itself.
  if (!IsUnitLine(line, true) || selectedLine_ == -1 || selectedLine_ == line) return false;
  const std::string inner = platform::ToUpperAscii(Entry(line).text);
  const std::string outer = platform::ToUpperAscii(Entry(selectedLine_).text);
  return outer.find(inner) != std::string::npos;
}

bool CAddressBlockParser::IsWeakCandidate(int line) {
  const CPhoneticTokenGroup& words = GetLineTokens(line);
  if (words.IsEmpty()) return true;
  if (blockInput_ != 0 || (line != 2 && line != 3)) return false;
  if (IsBlankLine(2) || IsBlankLine(3)) return false;
  return words.GetCount() == 1 && !words.GetAt(0).ContainsLetter();
}

bool CAddressBlockParser::IsUnitLike(int line) {
  const CPhoneticTokenGroup& words = GetLineTokens(line);
  if (words.GetCount() == 1) {
    const CParseToken& w = words.GetAt(0);
    // A single word mixing digits and letters counts here even without a designator, provided it
    // splits into a number and a short rest.
    if (w.ContainsDigit() && w.ContainsLetter() && SplitsIntoNumberAndShortRest(w.GetText(), 1, true)) return true;
  }
  return IsUnitLine(line, false);
}

// ---------------------------------------------------------------------------
// Choosing the delivery line.

bool CAddressBlockParser::ChooseDeliveryLine() {
  ResetSelection();
  if (GetLineCount() == 0) return false;
  int chosen = -1;
  // The search runs from the bottom up because the delivery line normally stands just above the
  // city line, below names and firms.
  for (int line = GetLineCount() - 1; line >= 0; --line) {
    if (IsLineTaken(line) || IsWeakCandidate(line)) continue;
    if (IsFirmLine(line)) {
      const CPhoneticTokenGroup& words = GetLineTokens(line);
      // A firm line may still carry the street address, but only a leading number followed by at
      // least one more word is taken as a sign of that.
      const bool numbered = words.GetCount() > 1 &&
                            (IsAllDigitsWord(words.GetAt(0)) || IsAddressNumberWord(words.GetAt(0)));
      if (!numbered) continue;
    }
    chosen = line;
    break;
  }
  if (chosen == -1) return false;
  // A unit often stands on its own line below the street, so the choice moves up one usable line.
  // If there is none above, the unit line itself is selected.
  if (IsUnitLike(chosen)) {
    const int above = NearestUsableAbove(chosen);
    if (above != -1) chosen = above;
  }
  SelectAsDeliveryLine(chosen);
  return true;
}

bool CAddressBlockParser::SelectLine(int line) {
  // These tests run before the reset, so a refused line leaves the current selection as it was.
  // They also refuse a line that already holds a role in the current selection, including the
  // selected line itself.
  if (!IsValidLine(line) || IsLineTaken(line) || WordCount(line) == 0) return false;
  ResetSelection();
  SelectAsDeliveryLine(line);
  return true;
}

bool CAddressBlockParser::ChooseNextLine(bool allowLine1) {
  // The old line is saved before the reset because the upward search starts from it. The reset has
  // already happened when this method returns false, so a caller cannot go on using the former
  // selection after a failure.
  const int selected = selectedLine_;
  ResetSelection();
  const int next = selected == -1 ? -1 : NearestUsableAbove(selected);
  if (next == -1) return false;
  if (next == 1 && !allowLine1 && blockInput_ == 0) return false;
  SelectAsDeliveryLine(next);
  return true;
}

CTokenRuleOptions CAddressBlockParser::MakeRuleOptions() const {
  CTokenRuleOptions options;
  options.militaryForms = lastLineInfo_.IsState166To168();
  options.alternativeForms = lastLineInfo_.IsPuertoRico();
  options.keepHyphenatedPrimary = lastLineInfo_.IsState1313();
  options.noTrailingPairTest = lastLineInfo_.IsZipRecordType3();
  options.lineMode = static_cast<int>(mode_);
  // Marks a parse of one line alone; ParseJoined puts the neighbour's index here.
  options.joinedLine = -1;
  // The last line's texts as typed; the rules compare words in capitals.
  options.cityText = lastLineInfo_.GetCityText();
  options.stateText = lastLineInfo_.GetStateText();
  options.zipText = lastLineInfo_.GetZipText();
  for (std::string* text : {&options.cityText, &options.stateText, &options.zipText}) {
    for (char& c : *text) c = platform::ToUpperAscii(c);
  }
  return options;
}

// Makes the line the delivery line and hands out the dependent roles in a fixed order: unit or
// mailbox line, joined neighbour, urbanization, alternate. Each step skips lines taken by the
// earlier ones, so changing the order changes which line gets which role.
void CAddressBlockParser::SelectAsDeliveryLine(int line) {
  ResetSelection();
  const CTokenRuleOptions options = MakeRuleOptions();
  lastLineCity_ = options.cityText;
  if (!IsValidLine(line) || processor_ == nullptr) return;

  CAddressLineEntry& entry = Entry(line);
  selectedLine_ = line;
  selectedAlternative_ = -1;
  selectedLineInfo_ = &entry.parseInfo;
  selectedParts_ = nullptr;

  // The parse is kept in the line's entry. When a line is chosen again its readings are reused,
  // including those of a join made the first time.
  const bool firstChoice = entry.deliveryParsed == 0;
  if (firstChoice) {
    entry.parseInfo.Reset();
    processor_->ParseDeliveryLine(options, GetLineTokens(line), entry.parseInfo);
  }
  // Must precede the joins: a line recognised here as the unit line is then taken and can no
  // longer be appended to the delivery line.
  FindSecondaryLine(options, entry.parseInfo);
  if (firstChoice) {
    if (blockInput_ == 0 || !lastLineInfo_.IsZipRecordType3()) {
      JoinNeighbourLine(line);
      JoinBoxLine(line);
    }
    entry.deliveryParsed = 1;
  }
  FindUrbanizationLine();
  // Comes last so that the alternate is a line none of the other roles has claimed.
  alternateLine_ = NearestUsableAbove(line);
}

// ---------------------------------------------------------------------------
// The separate unit or mailbox line.

void CAddressBlockParser::FindSecondaryLine(const CTokenRuleOptions& options, const CParseCandidateList& deliveryInfo) {
  // Starts at the second line from the bottom, so with 4 lines the first one tried is 2, and stops
  // at the first line that yields units or a mailbox number.
  int found = -1;
  bool hasUnits = false;
  bool hasMailbox = false;
  for (int line = GetLineCount() - 2; line >= 0; --line) {
    // Without block input, the top two lines are not searched for a unit if the delivery line
    // already has one.
    if (line <= 1 && blockInput_ == 0 && deliveryInfo.hasUnit != 0) break;
    if (IsLineTaken(line) || WordCount(line) == 0) continue;
    if (IsFirmLine(line)) {
      bool allowReversed = true;
      if (blockInput_ == 0) {
        const CPhoneticTokenGroup& words = GetLineTokens(line);
        const std::string second = words.GetCount() == 2 ? words.GetAt(1).GetInputText() : std::string();
        // On a firm line without block input the reversed order is trusted only for floors, as in
        // "2 FL"; other reversed pairs are left to the firm name.
        allowReversed = words.GetCount() == 2 && (second == "FL" || second == "FLOOR");
      }
      if (!IsUnitLine(line, allowReversed)) continue;
    }
    CAddressLineEntry& entry = Entry(line);
    // Each line is parsed for units once, and later selections read the stored parts.
    if (entry.secondaryParsed == 0) {
      const bool unitLineFirst = line <= 1 && blockInput_ == 0;
      if (unitLineFirst) entry.SecondaryParts().unitLineFirst = 1;
      if (processor_ != nullptr) {
        processor_->ParseUnitLine(options, GetLineTokens(line), entry.SecondaryParts(), deliveryInfo.hasUnit != 0);
      }
      entry.secondaryParsed = 1;
      if (unitLineFirst) entry.SecondaryParts().earlyUnitLine = 1;
    }
    hasUnits = !entry.SecondaryParts().units.empty();
    hasMailbox = !entry.SecondaryParts().pmbNumber.IsEmpty();
    if (hasUnits || hasMailbox) {
      found = line;
      break;
    }
  }
  if (found != -1) {
    // One line may hold both a unit and a mailbox number and then takes both roles.
    // secondaryParts_ points into the line's entry, which keeps the ownership.
    if (hasUnits) unitLine_ = found;
    if (hasMailbox) mailboxLine_ = found;
    secondaryParts_ = &Entry(found).SecondaryParts();
  } else {
    secondaryParts_ = nullptr;
  }
  // The unit cursor belongs to the previous unit line and has to start afresh with every
  // selection.
  unitCursorLine_ = -1;
  unitCursorIndex_ = -1;
  currentUnit_ = nullptr;
}

// ---------------------------------------------------------------------------
// Joining a neighbour line.

int CAddressBlockParser::FindJoinNeighbour(int line) {
  // The line below has priority over the one above. If the line picked is a firm line without a
  // plain unit, the answer is -1 and the other side is not tried.
  int neighbour = -1;
  if (IsUsable(line + 1)) {
    neighbour = line + 1;
  } else if (IsUsable(line - 1)) {
    neighbour = line - 1;
  }
  if (neighbour != -1 && IsFirmLine(neighbour) && !IsUnitLine(neighbour, true)) return -1;
  return neighbour;
}

// Decides whether the neighbour stands on its own rather than continuing the delivery line. It
// reads the first word unchecked, so the neighbour must have words; FindJoinNeighbour ensures that
// through IsUsable.
bool CAddressBlockParser::IsNeighbourRejected(int line, int neighbour, bool hasPrimaryNumber) {
  const CPhoneticTokenGroup& words = GetLineTokens(neighbour);
  const int n = words.GetCount();
  const CParseToken& first = words.GetAt(0);
  // A line above that opens with a number is likely an address of its own.
  if (neighbour < line && IsAllDigitsWord(first)) return true;
  if (IsRouteTypeWord(first)) {
    if (n == 1) return true;
    const CParseToken& second = words.GetAt(1);
    if (!second.HasClassBit(WordClass::MayBeSuffix) && (IsUnitNumberWord(second) || IsRouteTypeWord(second))) {
      return true;
    }
  }
  if (rules::IsBoxOrUnit(first) && n > 1 && IsUnitNumberWord(words.GetAt(1))) return true;
  if (hasPrimaryNumber) {
    // With a primary number already present, the neighbour must look like the rest of a street
    // followed by a unit. If ST is a suffix, N a directional and APT a unit word, "MAIN ST N APT
    // 4" gives i = 1, j moves over ST and N to 3, and APT there lets the join go ahead. Failing
    // that, a unit word at index 1 or 2 is enough.
    const int i = words.FindToken([](const CParseToken& t) {
      return t.HasClassBit(WordClass::MayBeDirectional) || t.HasClassBit(WordClass::MayBeSuffix);
    }, 0);
    if (i == -1 || i > 3) return true;
    int j = i;
    while (j < n && words.GetAt(j).HasClassBit(WordClass::MayBeSuffix)) ++j;
    if (j < n && words.GetAt(j).HasClassBit(WordClass::MayBeDirectional)) ++j;
    // Nothing after the suffix and directional words counts as no unit word.
    const bool unitNext = j < n && rules::IsBoxOrUnit(words.GetAt(j));
    const int firstUnit = words.FindToken(rules::IsBoxOrUnit, 0);
    if (!unitNext && firstUnit != 1 && firstUnit != 2) return true;
  }
  return false;
}

// Replaces the line's readings with those of both lines read as one. The delivery line's words
// come first even if the neighbour stands above it. The earlier readings are dropped by the reset,
// and processor_ must not be null, which SelectAsDeliveryLine has checked.
void CAddressBlockParser::ParseJoined(int line, int neighbour) {
  CTokenRuleOptions options;
  options.militaryForms = lastLineInfo_.IsState166To168();
  options.alternativeForms = lastLineInfo_.IsPuertoRico();
  options.lineMode = static_cast<int>(mode_);
  options.joinedLine = neighbour;
  CPhoneticTokenGroup joined = GetLineTokens(line);
  const CPhoneticTokenGroup& tail = GetLineTokens(neighbour);
  joined.AppendRange(tail, 0, tail.GetCount() - 1);
  CParseCandidateList& info = Entry(line).parseInfo;
  info.Reset();
  processor_->ParseLine(options, joined, info);
}

void CAddressBlockParser::JoinNeighbourLine(int line) {
  const CParseCandidateList& info = Entry(line).parseInfo;
  const bool complete = info.pairFlag != 0 && info.hasFirstForm != 0 && info.hasSecondForm != 0;
  // A complete address, or one that already has a unit, gains nothing from a neighbour.
  if (complete || info.hasUnit != 0) return;
  switch (info.firstFormKind) {
    case CandidateKind::RuralRoute:
    case CandidateKind::HighwayContract:
    case CandidateKind::PoBox:
    case CandidateKind::GeneralDelivery:
      return;
    default:
      break;
  }
  const bool hasPrimaryNumber = info.hasPrimaryNumber != 0;
  // Without a primary number only a line that is a lone number is joined: "1200" with "MAIN ST"
  // below it is parsed again as "1200 MAIN ST".
  if (!hasPrimaryNumber) {
    const CPhoneticTokenGroup& words = GetLineTokens(line);
    if (words.GetCount() != 1 || !IsAllDigitsWord(words.GetAt(0))) return;
  }
  const int neighbour = FindJoinNeighbour(line);
  if (neighbour == -1 || IsNeighbourRejected(line, neighbour, hasPrimaryNumber)) return;

  ParseJoined(line, neighbour);
}

// Joins a route line and its box line when each has exactly two words, so "RR 2" and "BOX 15" are
// read as "RR 2 BOX 15". JoinNeighbourLine leaves these route kinds alone.
void CAddressBlockParser::JoinBoxLine(int line) {
  if (joinedBoxLine_ != -1) return;
  const int kind = Entry(line).parseInfo.firstFormKind;
  if (kind != CandidateKind::RuralRoute && kind != CandidateKind::HighwayContract) return;
  const int neighbour = FindJoinNeighbour(line);
  if (neighbour == -1) return;
  const CPhoneticTokenGroup& words = GetLineTokens(neighbour);
  if (words.GetCount() != 2 || WordCount(line) != 2) return;
  if (words.GetAt(0).GetText() != "BOX" || !IsAllDigitsWord(words.GetAt(1))) return;

  // The index is also kept so that ApplyAnswerKind does not offer the box line as a street line.
  joinedBoxLine_ = neighbour;
  ParseJoined(line, neighbour);
}

// ---------------------------------------------------------------------------
// The urbanization line.

void CAddressBlockParser::FindUrbanizationLine() {
  const CSemanticStringTable* table = GetSemanticStringTable();
  if (table == nullptr) return;
  DataFiles::CNormStringKeyList& keys = urbanizationKeys_;
  for (int line = GetLineCount() - 2; line >= 0; --line) {
    if (!IsUsable(line)) continue;
    // Words of Class10 are left out of the lookup keys, and a line made up of nothing else gives
    // an empty list and is skipped.
    GetLineTokens(line).GetKeyListSkipping(keys, [](const CParseToken& t) {
      return t.HasClassBit(WordClass::Class10);
    });
    if (!keys.IsEmpty() && table->IsUrbanizationName(keys)) {
      urbanizationLine_ = line;
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Lines for the matching attempts.

int CAddressBlockParser::FindPrecedingLine(int line) {
  // Unlike NearestUsableAbove this ignores the roles, so a line that is already taken can be
  // returned.
  for (int n = std::min(line, GetLineCount()) - 1; n >= 0; --n) {
    if (IsFirmLine(n) || WordCount(n) == 0 || IsUnitLine(n, true) || IsUnitLike(n)) continue;
    const CPhoneticTokenGroup& words = GetLineTokens(n);
    if (words.GetCount() > 1 && (IsAddressNumberWord(words.GetAt(0)) || IsAllDigitsWord(words.GetAt(0)))) return n;
  }
  return -1;
}

void CAddressBlockParser::ApplyAnswerKind(bool streetOnly, bool keepAlternate, bool firstLineOnly) {
  // The search for a preferred line starts above the topmost last-line component, or at the bottom
  // of the block if no component has a line.
  int top = GetLineCount();
  for (const CLastLineComponent& c : components_) {
    if (c.line >= 0) top = std::min(top, c.line);
  }
  int firstWithText = -1;
  for (int line = 0; line < GetLineCount(); ++line) {
    std::string text;
    GetLineText(text, line);
    if (!text.empty()) {
      firstWithText = line;
      break;
    }
  }

  bool cleared = false;
  const int oldAlternate = alternateLine_;
  // The alternate role is lifted for the search because a taken line would not be usable, and the
  // alternate is itself a candidate for the preferred line. The end of the method gives the role
  // back unless the search claimed that line.
  if (alternateLine_ != GetLineOfKind(FLD_BUSINESS) && firmLine_ == -1 && !keepAlternate) {
    ClearAlternateLine();
    cleared = true;
  }

  int position = top;
  // Each pass moves position strictly upward, so the loop ends at the top of the block at the
  // latest. A preferred line set before the call or during a pass ends it sooner.
  while (true) {
    if (blockInput_ != 0 && lastLineInfo_.IsZipRecordType3()) break;
    const int n = NearestUsableAbove(position);
    if (n == -1 || preferredLine_ != -1) break;
    position = n;
    const CPhoneticTokenGroup& words = GetLineTokens(n);
    if (streetOnly) {
      if (words.GetCount() > 1 && IsAddressNumberWord(words.GetAt(0)) && n != joinedBoxLine_) preferredLine_ = n;
      continue;
    }
    CAddressLineEntry& entry = Entry(n);
    if (entry.deliveryParsed == 0 && processor_ != nullptr) {
      // This trial parse uses only the line mode and leaves deliveryParsed at 0, so the line is
      // parsed again with the full options if it is later selected for delivery.
      CTokenRuleOptions options;
      options.lineMode = static_cast<int>(mode_);
      entry.parseInfo.Reset();
      processor_->ParseDeliveryLine(options, words, entry.parseInfo);
    }
    if (entry.parseInfo.hasPrimaryNumber == 0 || words.IsEmpty() ||
        !SplitsIntoNumberAndShortRest(words.GetAt(0).GetText(), 1, false)) {
      continue;
    }
    if (firstLineOnly && n == firstWithText) {
      bool between = false;
      const int low = std::min(n, selectedLine_);
      const int high = std::max(n, selectedLine_);
      for (int k = low + 1; k < high; ++k) {
        std::string text;
        GetLineText(text, k);
        if (!text.empty()) between = true;
      }
      if (between) continue;
    }
    if (!IsFirmLine(n)) preferredLine_ = n;
  }

  if (cleared && preferredLine_ != oldAlternate) alternateLine_ = oldAlternate;
}

bool CAddressBlockParser::HasDualAddressForm() {
  if (selectedLine_ == -1) return false;
  const CPhoneticTokenGroup& words = GetLineTokens(selectedLine_);
  const int n = words.GetCount();
  if (n <= 1) return false;
  if (IsAllDigitsWord(words.GetAt(0))) return true;
  if (!IsAddressNumberWord(words.GetAt(0))) return false;
  // After a number that is not all digits, one more word must be at most two characters long or
  // contain a digit. If "12A" passes as an address number, "12A N MAIN" qualifies through "N"
  // while "12A MAIN" does not.
  for (int i = 1; i < n; ++i) {
    const CParseToken& w = words.GetAt(i);
    if (w.GetText().size() <= 2 || w.ContainsDigit()) return true;
  }
  return false;
}

}  // namespace AddressMatching::Parsing
