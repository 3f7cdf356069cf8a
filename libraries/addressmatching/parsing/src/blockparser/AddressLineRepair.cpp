// Repairs of the two address lines of field input (lines 2 and 3) that split
// one address in the wrong place or repeat part of it: a box or route number
// on the other line, the house number alone, a lettered avenue, a doubled
// line, the last line appended to the address, a repeated unit, one line
// inside the other, a box and a street on one line, and the two lines in the
// wrong order. The rules are tried in a fixed order and at most one applies.

#include <optional>
#include <string>
#include <utility>

#include "blockparser/ParserWordTests.h"
#include "generalcode/StringUtilities.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using namespace linetests;

namespace {

constexpr int kLine2 = 2;
constexpr int kLine3 = 3;
constexpr int kStreetWordId2299 = 2299;

// What a rule does to the two lines.
struct Edit {
  std::optional<std::string> line2;
  std::optional<std::string> line3;
  bool swap = false;
};
using Outcome = std::optional<Edit>;

std::string JoinTexts(const std::string& first, const std::string& second) {
  platform::CString text(first);
  GeneralCode::AppendWordWithSpace(text, platform::CString(second));
  return text.str();
}

// J1 to J4: the two texts joined on one line, the other line emptied.
Edit JoinOnLine3(const std::string& first, const std::string& second) {
  return Edit{std::string(), JoinTexts(first, second), false};
}
Edit JoinOnLine2(const std::string& first, const std::string& second) {
  return Edit{JoinTexts(first, second), std::string(), false};
}
Edit ClearLine(int line) {
  Edit edit;
  (line == kLine2 ? edit.line2 : edit.line3) = std::string();
  return edit;
}
Edit SetLine(int line, const std::string& text) {
  Edit edit;
  (line == kLine2 ? edit.line2 : edit.line3) = text;
  return edit;
}

// The texts of words first..last (input texts, or normalised ones) joined
// by single blanks; words is a token list or a token group.
template <class Words>
std::string JoinWords(const Words& words, int first, int last, bool normalized = false) {
  std::string out;
  for (int i = first; i <= last; ++i) {
    if (!out.empty()) out += ' ';
    out += normalized ? words.GetAt(i).GetText() : words.GetAt(i).GetInputText();
  }
  return out;
}

bool IsRouteOrMilitaryBoxWord(const CParseToken& t) {
  return t.GetText() == "RR" || t.GetText() == "HC" || t.IsMilitaryWord();
}

bool IsNumberOrNumberWithLetter(const CParseToken& t) {
  return IsAllDigitsWord(t) || IsNumberWithLetter(t.GetText());
}

// BOX and a number (a letter may end it), or one BOX123 word.
bool IsBoxAndNumber(const CAvailableTokenList& w) {
  if (w.GetCount() == 2) return w.GetAt(0).GetText() == "BOX" && IsNumberOrNumberWithLetter(w.GetAt(1));
  return w.GetCount() == 1 && w.GetAt(0).IsBoxWithDigits();
}

bool IsOneAllDigitsWord(const CAvailableTokenList& w) { return w.GetCount() == 1 && IsAllDigitsWord(w.GetAt(0)); }

// More than two words, the first without a digit and no address-number
// word, no number inside, and a suffix word from the third word on.
bool PassesStreetNameTest(const CAvailableTokenList& w) {
  const int n = w.GetCount();
  if (n <= 2) return false;
  const CParseToken& first = w.GetAt(0);
  if (first.ContainsDigit() || IsAddressNumberWord(first)) return false;
  for (int i = 1; i <= n - 2; ++i) {
    if (IsNumberOrNumberWithLetter(w.GetAt(i))) return false;
  }
  for (int i = 1; i < n; ++i) {
    const CParseToken& t = w.GetAt(i);
    if (t.HasClassBit(WordClass::MayBeSuffix)) return i >= 2 && t.GetSemanticId() != kStreetWordId2299;
  }
  return false;
}

bool IsDesignatorOrPound(const CParseToken& t) { return IsDesignatorWord(t) || t.GetText() == "#"; }

// One "#12" word, or a designator (or "#") and a unit number.
bool IsUnitList(const CAvailableTokenList& w) {
  if (w.GetCount() == 1) return w.GetAt(0).IsPoundNumber();
  return w.GetCount() == 2 && IsDesignatorOrPound(w.GetAt(0)) && IsUnitNumberWord(w.GetAt(1));
}

// The unit list repeats the end of the other line.
bool RepeatsUnitAtEnd(const CAvailableTokenList& unit, const CAvailableTokenList& other) {
  const int n = other.GetCount();
  if (unit.GetCount() == 1) return unit.GetAt(0).GetText() == other.GetAt(n - 1).GetText();
  if (n <= 4) return false;
  const CParseToken& designator = other.GetAt(n - 2);
  return unit.GetAt(1).GetText() == other.GetAt(n - 1).GetText() && IsDesignatorOrPound(designator) &&
         designator.GetSemanticId() == unit.GetAt(0).GetSemanticId();
}

// The text with count characters removed at position (to the end when the
// count runs past it).
std::string WithoutStretch(std::string text, std::size_t position, std::size_t count) {
  if (position < text.size()) text.erase(position, count);
  return text;
}

// The word lists the rules read, kept by the thread so that their storage
// serves address after address (a repair runs no other repair).
struct RepairWordLists {
  CAvailableTokenList line2;
  CAvailableTokenList line3;
  CAvailableTokenList longer;
  CAvailableTokenList shorter;
  CAvailableTokenList boxLine;
};

RepairWordLists& KeptRepairWordLists() {
  thread_local RepairWordLists lists;
  return lists;
}

// The two address lines as the rules read them.
class RepairRules {
 public:
  explicit RepairRules(CAddressBlockParser& parser)
      : parser_(parser), lists_(KeptRepairWordLists()), w2_(lists_.line2), w3_(lists_.line3) {
    w2_.Renew();
    w3_.Renew();
    parser_.GetLineText(t2_, kLine2);
    parser_.GetLineText(t3_, kLine3);
    free2_ = !parser_.IsLineTaken(kLine2);
    free3_ = !parser_.IsLineTaken(kLine3);
  }

  Outcome Run() {
    if (free2_ && free3_ && !t2_.empty() && !t3_.empty()) {
      Words(kLine2, w2_);
      Words(kLine3, w3_);
      for (Outcome (RepairRules::*rule)() : {&RepairRules::RouteAndBox, &RepairRules::BoxNumber, &RepairRules::Lot,
                                             &RepairRules::NumberAndStreet, &RepairRules::LetteredAvenue}) {
        if (Outcome outcome = (this->*rule)()) return outcome;
      }
    }
    for (Outcome (RepairRules::*rule)() : {&RepairRules::DoubledLine, &RepairRules::TrailingLastLine,
                                           &RepairRules::RepeatedUnit, &RepairRules::ContainedLine,
                                           &RepairRules::BoxAndStreet, &RepairRules::LineOrder}) {
      if (Outcome outcome = (this->*rule)()) return outcome;
    }
    return std::nullopt;
  }

 private:
  // The line's words without ignorable punctuation, as a fresh list holds
  // them (sharing the line's own tokens).
  const CAvailableTokenList& Words(int line, CAvailableTokenList& words) {
    words.Renew();
    words.AssignFrom(parser_.GetLineTokens(line), [](const CParseToken& t) { return t.IsIgnorablePunctuation(); });
    return words;
  }

  // A1: a route on one line and its box on the other.
  Outcome RouteAndBox() {
    if (w2_.GetCount() > 2 || w3_.GetCount() > 2) return std::nullopt;
    if (w3_.GetCount() == 2 && IsRouteOrMilitaryBoxWord(w3_.GetAt(0))) {
      if (w2_.GetCount() == 0) return std::nullopt;
      if (IsBoxAndNumber(w2_)) return JoinOnLine3(t3_, t2_);
      if (w2_.GetCount() == 1) return std::nullopt;
    }
    if (w2_.GetCount() == 2 && IsRouteOrMilitaryBoxWord(w2_.GetAt(0)) && IsBoxAndNumber(w3_)) {
      return JoinOnLine2(t2_, t3_);
    }
    return std::nullopt;
  }

  // A2: a box number on one line and PO BOX on the other.
  Outcome BoxNumber() {
    if (IsOneAllDigitsWord(w2_) && w3_.ConcatTexts() == "POBOX") return JoinOnLine3(t3_, t2_);
    if (IsOneAllDigitsWord(w3_) && w2_.ConcatTexts() == "POBOX") return JoinOnLine2(t2_, t3_);
    return std::nullopt;
  }

  // A3: a lot number on one line and a numbered street on the other.
  Outcome Lot() {
    auto numberedStreet = [](const CAvailableTokenList& w) { return w.GetCount() > 2 && IsAllDigitsWord(w.GetAt(0)); };
    if (w2_.GetCount() == 1 && w2_.GetAt(0).IsLotWithDigits() && numberedStreet(w3_)) return JoinOnLine3(t3_, t2_);
    if (w3_.GetCount() == 1 && w3_.GetAt(0).IsLotWithDigits() && numberedStreet(w2_)) return JoinOnLine2(t2_, t3_);
    return std::nullopt;
  }

  // A4: the house number alone on one line, the street on the other.
  Outcome NumberAndStreet() {
    auto shortNumber = [](const CAvailableTokenList& w) {
      return IsOneAllDigitsWord(w) && w.GetAt(0).GetText().size() <= 6;
    };
    if (shortNumber(w2_) && PassesStreetNameTest(w3_)) return JoinOnLine3(t2_, t3_);
    if (shortNumber(w3_) && PassesStreetNameTest(w2_)) return JoinOnLine2(t3_, t2_);
    return std::nullopt;
  }

  // A5: the letter of a lettered avenue on the other line.
  Outcome LetteredAvenue() {
    auto letter = [](const CAvailableTokenList& w) {
      return w.GetCount() == 1 && w.GetAt(0).GetText().size() == 1 && IsAllLettersWord(w.GetAt(0));
    };
    auto avenue = [](const CAvailableTokenList& w) {
      return w.GetCount() == 2 && IsAllDigitsWord(w.GetAt(0)) && w.GetAt(1).InputTextIs("AVENUE");
    };
    if (letter(w2_) && avenue(w3_)) return JoinOnLine3(t3_, t2_);
    if (letter(w3_) && avenue(w2_)) return JoinOnLine2(t2_, t3_);
    return std::nullopt;
  }

  // The line B1 and B2 look at: line 3 when it is free and filled, else line
  // 2 under the same conditions; -1 when neither.
  int SingleLine() const {
    if (!t3_.empty() && free3_) return kLine3;
    if (!t2_.empty() && free2_) return kLine2;
    return -1;
  }

  // B1: a line written twice.
  Outcome DoubledLine() {
    const int line = SingleLine();
    if (line == -1) return std::nullopt;
    const CPhoneticTokenGroup& words = parser_.GetLineTokens(line);
    const int n = words.GetCount();
    if (n < 6 || n % 2 != 0) return std::nullopt;
    const int half = n / 2;
    if (JoinWords(words, 0, half - 1, true) != JoinWords(words, half, n - 1, true)) return std::nullopt;
    return SetLine(line, JoinWords(words, half, n - 1));
  }

  // B2: the resolved city, state and ZIP Code appended to the address.
  Outcome TrailingLastLine() {
    if (!parser_.HasLastLineComponents()) return std::nullopt;
    const int line = SingleLine();
    if (line == -1) return std::nullopt;
    const CPhoneticTokenGroup& words = parser_.GetLineTokens(line);
    const int n = words.GetCount();
    if (n < 6) return std::nullopt;
    const DataFiles::CLastLineInfo& info = parser_.GetLastLineInfo();
    if (!words.GetAt(n - 1).InputTextIs(platform::ToUpperAscii(info.GetZipText())) ||
        !words.GetAt(n - 2).InputTextIs(platform::ToUpperAscii(info.GetStateText())) ||
        !words.GetAt(n - 3).InputTextIs(platform::ToUpperAscii(info.GetCityText()))) {
      return std::nullopt;
    }
    return SetLine(line, JoinWords(words, 0, n - 4));
  }

  // B3: a unit repeated at the end of the other line.
  Outcome RepeatedUnit() {
    if (t2_.empty() || t3_.empty() || !free2_ || !free3_) return std::nullopt;
    if (w2_.GetCount() == 0 || w3_.GetCount() == 0) return std::nullopt;
    if (IsUnitList(w2_)) {
      if (RepeatsUnitAtEnd(w2_, w3_)) return ClearLine(kLine2);
      return std::nullopt;
    }
    if (IsUnitList(w3_) && RepeatsUnitAtEnd(w3_, w2_)) return ClearLine(kLine3);
    return std::nullopt;
  }

  // B4: one line contained at the start or the end of the other.
  Outcome ContainedLine() {
    if (!parser_.HasLastLineComponents()) return std::nullopt;
    const DataFiles::CLastLineInfo& info = parser_.GetLastLineInfo();
    if (!info.IsCityFound() && !info.HasLocationFlag()) return std::nullopt;
    if (t2_.empty() || t3_.empty() || !free2_ || !free3_) return std::nullopt;
    if (!ascii::AnyDigit(t2_) && !ascii::AnyDigit(t3_)) return std::nullopt;

    const int longLine = t3_.size() >= t2_.size() ? kLine3 : kLine2;
    const int shortLine = longLine == kLine3 ? kLine2 : kLine3;
    const std::string& longText = longLine == kLine3 ? t3_ : t2_;
    const std::string p = platform::ToUpperAscii(longText);
    const std::string q = platform::ToUpperAscii(longLine == kLine3 ? t2_ : t3_);
    std::size_t position = 0;
    bool atStart = false;
    if (p.compare(0, q.size(), q) == 0) {
      atStart = true;
    } else if (p.size() >= q.size() && p.compare(p.size() - q.size(), q.size(), q) == 0) {
      position = p.size() - q.size();
    } else {
      return std::nullopt;
    }

    const CAvailableTokenList& longWords = Words(longLine, lists_.longer);
    const CAvailableTokenList& shortWords = Words(shortLine, lists_.shorter);
    const int ns = shortWords.GetCount();
    const int nl = longWords.GetCount();
    if (ns < 2) return std::nullopt;
    if (atStart && IsAllDigitsWord(shortWords.GetAt(ns - 1)) &&
        (ns - 1 >= nl || longWords.GetAt(ns - 1).GetText() != shortWords.GetAt(ns - 1).GetText())) {
      return std::nullopt;
    }
    if (shortWords.GetAt(0).GetText() == "C/O") return SetLine(longLine, WithoutStretch(longText, position, q.size()));
    if (!ascii::AnyDigit(q) && nl >= ns + 3) {
      const int first = atStart ? ns : 0;
      const int outside = nl - ns;
      if (outside > 2 && IsAllDigitsWord(longWords.GetAt(first))) {
        return SetLine(longLine, WithoutStretch(longText, position, q.size()));
      }
    }
    return ClearLine(shortLine);
  }

  // C1: a box and a street on one line.
  Outcome BoxAndStreet() {
    if (parser_.GetLastLineInfo().IsState166To168()) return std::nullopt;
    if ((!t2_.empty() && !t3_.empty()) || !free2_ || !free3_) return std::nullopt;
    const int line = !t3_.empty() ? kLine3 : kLine2;
    const CAvailableTokenList& w = Words(line, lists_.boxLine);
    const int n = w.GetCount();
    if (n < 5 || w.GetAt(0).GetText() != "BOX" || !IsAllDigitsWord(w.GetAt(1))) return std::nullopt;
    if (n - 2 <= 2 || !IsAllDigitsWord(w.GetAt(2))) return std::nullopt;
    return Edit{JoinWords(w, 0, 1), JoinWords(w, 2, n - 1), false};
  }

  // D1: the street line above the box or unit line.
  Outcome LineOrder() {
    if (parser_.GetLastLineInfo().IsState166To168()) return std::nullopt;
    std::string firm;
    parser_.GetLineText(firm, 1);
    if (!firm.empty() || !free2_ || !free3_ || t2_.empty() || t3_.empty()) return std::nullopt;
    if (w3_.GetCount() == 0 || w2_.GetCount() <= 2) return std::nullopt;
    const bool numberFirst = IsAllDigitsWord(w2_.GetAt(0));
    const CParseToken& first3 = w3_.GetAt(0);
    const bool boxBelow = numberFirst &&
                          ((w3_.GetCount() == 1 && first3.IsBoxWithDigits()) ||
                           (w3_.GetCount() == 2 && first3.GetText() == "BOX" && IsAllDigitsWord(w3_.GetAt(1))));
    const bool singleWord = w3_.GetCount() == 1 && (IsAllDigitsWord(first3) || IsAllLettersWord(first3));
    const bool wordsBelow = !IsAddressNumberWord(first3) && !first3.HasClassBit(WordClass::Number) &&
                            !first3.HasClassBit(WordClass::Ordinal) && !ascii::AnyDigit(t3_) && numberFirst;
    if (boxBelow || singleWord || wordsBelow) return Edit{std::nullopt, std::nullopt, true};
    return std::nullopt;
  }

  CAddressBlockParser& parser_;
  RepairWordLists& lists_;
  std::string t2_;
  std::string t3_;
  bool free2_ = false;
  bool free3_ = false;
  CAvailableTokenList& w2_;
  CAvailableTokenList& w3_;
};

}  // namespace

// The rules change only lines that no role has taken, so no selection points
// into a line they rewrite.
void CAddressBlockParser::SetLineText(int line, const std::string& text) { Entry(line).ResetWithText(text); }

bool CAddressBlockParser::RepairAddressLines() {
  if (GetLineCount() <= kLine3) return false;
  if (lastLineInfo_.IsZipRecordType3() || lastLineInfo_.IsPuertoRico()) return false;
  const Outcome outcome = RepairRules(*this).Run();
  if (!outcome) return false;
  if (outcome->swap) std::swap(Entry(kLine2), Entry(kLine3));
  if (outcome->line2) SetLineText(kLine2, *outcome->line2);
  if (outcome->line3) SetLineText(kLine3, *outcome->line3);
  return true;
}

}  // namespace AddressMatching::Parsing
