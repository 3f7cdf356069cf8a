// A delivery line rebuilt from the input's box or route line when the
// composed one comes out empty: the line's words are copied and its box
// and route designators written in their standard spellings. The words are
// visited in table order (the line's last word first); their pieces are put
// together in reading order at the end. Word texts are tested in reading
// order, each letter against every reading of its position.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "control/route_matching.h"
#include "lookup/bfbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "street/binary/binary_match_workspace.h"

namespace {

constexpr int kBoxWordKind = 3;
constexpr int kRouteBoxWordKind = 4;
constexpr int kRouteWordKind = 5;
constexpr int kNumericWordKind = 8;
// A route word's value is its route type, the route data's numbering.
constexpr int kHighwayContractSubKind = kHighwayContractType;
constexpr int kRuralRouteSubKind = kRuralRouteType;
constexpr int kBinSubKind = 5;
constexpr int kFractionFirstValue = 21;
constexpr int kFractionSecondValue = 22;

// One piece of the rebuilt line, and whether it joins its neighbours
// without a blank.
struct RebuildPiece {
  std::string text;
  bool joined = false;
};

// The words of the rebuilt group and the readings of their positions.
class RebuildWords {
 public:
  RebuildWords(const InputTextTable& table, const ::WordGroup& group, const LexiconEntryList* lexicon)
      : table_(table), group_(group), lexicon_(lexicon), count_(std::min(group.wordCount, kMaxGroupWords)) {}

  int Count() const { return count_; }
  bool Has(int i) const { return i >= 0 && i < count_; }
  const WordAlternative& Word(int i) const { return group_.words[static_cast<std::size_t>(i)]; }
  int Length(int i) const { return Has(i) ? Word(i).length : -1; }
  int Kind(int i) const { return Has(i) ? Word(i).kind : -1; }
  // A numeric word: of the numeric kind or of digits.
  bool IsNumeric(int i) const { return Kind(i) == kNumericWordKind || Kind(i) == kWordDigits; }

  // The word's lexicon entry, or null: its first one; on a route line (a
  // word of the group is a route word) a box word reads as the route's box
  // word when it has that entry too (BOX of RR 2 BOX 5).
  const LexiconEntry* Entry(int i) const {
    const LexiconEntry* first = EntryAt(i, 0);
    if (first == nullptr || first->code == nullptr || first->code->cls != kBoxWordKind || !IsRouteLine()) return first;
    for (int k = 1; k < Word(i).lexiconCount; ++k) {
      const LexiconEntry* e = EntryAt(i, k);
      if (e != nullptr && e->code != nullptr && e->code->cls == kRouteBoxWordKind) return e;
    }
    return first;
  }
  // Entry k of the word's lexicon entries, or null.
  const LexiconEntry* EntryAt(int i, int k) const {
    if (!Has(i) || lexicon_ == nullptr) return nullptr;
    const WordAlternative& w = Word(i);
    const int at = w.lexiconFirst + k;
    if (k >= w.lexiconCount || w.lexiconFirst < 0 || at >= lexicon_->count) return nullptr;
    return &lexicon_->entries[static_cast<std::size_t>(at)];
  }
  bool IsRouteLine() const {
    for (int i = 0; i < count_; ++i) {
      const LexiconEntry* e = EntryAt(i, 0);
      if (e != nullptr && e->code != nullptr && e->code->cls == kRouteWordKind) return true;
    }
    return false;
  }
  int LexiconKind(int i) const {
    const LexiconEntry* e = Entry(i);
    return e != nullptr && e->code != nullptr ? e->code->cls : -1;
  }
  int SubKind(int i) const {
    const LexiconEntry* e = Entry(i);
    return e != nullptr && e->code != nullptr ? e->code->subclass : -1;
  }
  int ThirdKind(int i) const {
    const LexiconEntry* e = Entry(i);
    return e != nullptr && e->code != nullptr ? e->code->value : -1;
  }

  // Whether the word reads as the text (reading order), letter by letter.
  bool Reads(int i, std::string_view text) const {
    if (!Has(i) || Word(i).length != static_cast<int>(text.size())) return false;
    const WordAlternative& w = Word(i);
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (!table_.CanReadAs(w.LastPosition() - static_cast<int>(k), text[k], false)) return false;
    }
    return true;
  }
  // Whether the word's position k (reading order) reads as the letter.
  bool ReadsAt(int i, int k, char letter) const {
    return Has(i) && k < Word(i).length && table_.CanReadAs(Word(i).LastPosition() - k, letter, false);
  }

  // The word's characters in reading order from each position's reading k
  // (the first when k is 1 and the position has one); an unreadable one
  // ends the word, or, with fallBack, is taken from the next reading.
  std::string Text(int i, bool fallBack) const {
    std::string text;
    if (!Has(i)) return text;
    const WordAlternative& w = Word(i);
    for (int p = w.LastPosition(); p >= w.first; --p) {
      char c = table_.CharacterAt(p, 0, true);
      if (c == '?' && fallBack) c = table_.CharacterAt(p, 1, true);
      if (c == '?' || c == '\0') break;
      text.push_back(c);
    }
    return text;
  }

  // The following words the entry covers beyond the word itself.
  int CoveredWords(int i) const {
    const LexiconEntry* e = Entry(i);
    if (e == nullptr) return 0;
    const int end = Word(i).first + e->offset + e->length;
    int covered = 0;
    while (Has(i + covered + 1) && Word(i + covered + 1).first < end) ++covered;
    return covered;
  }

  bool IsOrdinal(int i) const {
    return Has(i) && Word(i).length == 1 && Word(i).kind == kWordPunctuation &&
           table_.PositionEntry(Word(i).first)->cls == kClassHyphen;
  }

  bool IsPoBoxWordAt(int i) const;
  bool IsBoxWordAt(int i) const;
  bool IsRouteWordAt(int i) const;

 private:
  const InputTextTable& table_;
  const ::WordGroup& group_;
  const LexiconEntryList* lexicon_;
  int count_;
};

bool RebuildWords::IsPoBoxWordAt(int i) const {
  if (LexiconKind(i) != kRouteBoxWordKind) return false;
  const int following = count_ - i - 1;
  if (Reads(i, "BOX") && following >= 2 && (i + 1 >= count_ || Entry(i + 1) == nullptr || LexiconKind(i + 1) != kBoxWordKind)) {
    return true;
  }
  return Reads(i, "BX") && following >= 3 && Reads(i + 1, "BOX");
}

bool RebuildWords::IsBoxWordAt(int i) const {
  if (LexiconKind(i) != kBoxWordKind) return false;
  const int last = count_ - 1;
  if (i == last - 2 && Reads(i + 1, "O") && Length(i + 2) == 1 && !Reads(i + 2, "P")) return true;
  if (i == last - 2 && Length(i) == 3 && Length(i + 1) == 1 && Kind(i + 1) == kWordUnrecognised &&
      Length(i + 2) != 1 && !ReadsAt(i + 2, 0, 'P')) {
    return true;
  }
  if (i == last && Length(i) >= 7 && IsNumeric(i)) return true;
  if (i == last - 1 && Length(i) > 6 && Kind(i) == kWordLetters && Kind(i - 1) == kWordLetters && Reads(i + 1, "PO")) {
    return true;
  }
  if (i == last - 1 && Reads(i, "PB")) return true;
  if (Reads(i, "CS") && count_ != 2 && Kind(i - 1) == kWordLetters) return true;
  if (i != last && Kind(i - 1) == kWordLetters && Reads(i, "O") && Reads(i + 1, "P")) return true;
  return i > 0 && Reads(i, "PO") && Kind(i - 1) == kWordLetters;
}

bool RebuildWords::IsRouteWordAt(int i) const {
  if (LexiconKind(i) != kRouteWordKind) return false;
  const int last = count_ - 1;
  if (ThirdKind(i) == kHighwayContractSubKind) {
    return (i != last - 1 && Length(i) == 1) || Reads(i, "HCR") || i != last ||
           (Length(i) >= 4 && ReadsAt(i, 0, 'S') && ReadsAt(i, 1, 'T') && ReadsAt(i, 2, 'A') && ReadsAt(i, 3, 'R'));
  }
  if (ThirdKind(i) == kRuralRouteSubKind) return (Length(i) == 1 && !Reads(i, "T")) || i != last;
  return false;
}

bool IsRouteSpelling(const std::string& text) { return text == "R" || text == "ROUTE" || text == "RTE"; }

bool PiecesHoldLetter(const std::vector<RebuildPiece>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [](const RebuildPiece& piece) {
    return std::any_of(piece.text.begin(), piece.text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  });
}

}  // namespace

int StandardizationBuilder::RebuildInputLine(std::string& line) {
  const StandardizationInputs& in = Inputs();
  const StandardizationFields& f = Fields();
  const InputTextTable& table = *inputText_;
  const int box = BoxPosition();
  if (box < 0 || (box > 0 && box >= table.positionCount)) return 0;
  const int group = box == 0 ? 1 : table.WordAt(box) + (f.dualLineFlagB != 0 ? 1 : 0);
  if (group <= 0 || group >= lookupData_->lines.count || group >= table.groupCount) return 0;
  // The line is the PO Box line the control kinds chose, or the route
  // step's line.
  const bool boxLine = engine_->Bfbuf().po_box_line == group;
  const bool routeLine = !boxLine && engine_->BinaryWorkspace().route.lineGroup == group;
  const bool boxLineByte = result_->unitDesignatorText[LookupResult::kBoxLineFlag] != 0;
  const RebuildWords words(table, *table.WordGroup(group), lexicon_);
  const int count = words.Count();
  std::vector<RebuildPiece> pieces;  // in table order
  int answer = 0;
  // Set when a route-box word was passed over for the box word after it,
  // which then writes the designator.
  bool boxWordPending = false;
  for (int i = 0; i < count; ++i) {
    const LexiconEntry* e = words.Entry(i);
    const int kind = words.LexiconKind(i);
    const bool designator = e != nullptr && (e->flags & kLexiconFlagExact) != 0 &&
                            (kind == kBoxWordKind || kind == kRouteBoxWordKind || kind == kRouteWordKind);
    const bool patterned =
        !boxWordPending && (words.IsPoBoxWordAt(i) || words.IsBoxWordAt(i) || words.IsRouteWordAt(i));
    boxWordPending = false;
    if (designator && kind == kRouteBoxWordKind && i == count - 2 && words.LexiconKind(count - 1) == kBoxWordKind &&
        words.Length(count - 1) == 2 && words.ReadsAt(count - 1, 0, 'P')) {
      boxWordPending = true;
      continue;
    }
    if (designator && !patterned) {
      const int covered = words.CoveredWords(i);
      if (kind == kBoxWordKind) {
        const std::string text = words.Text(i, false);
        if (words.Length(i) == 3 && words.Length(i + 1) == 2 && text == "BOX") {
          if (words.Text(i + 1, false) == "PO") answer = 0;
        } else if ((text == "BOC" || text == "BXO") && words.Reads(i + 1, "PO")) {
          pieces.push_back({"PO BOX"});
          answer = 1;
          ++i;
        } else if (count == 1 && words.IsNumeric(i)) {
          const std::size_t digit = text.find_first_of("0123456789");
          if (digit == std::string::npos) {
            line.clear();
            return answer;
          }
          line = "PO BOX " + text.substr(digit);
          return 1;
        } else if (count >= 2 && i >= count - 3) {
          const bool standard = result_->recordTypeCode != 0 || PiecesHoldLetter(pieces) ||
                                std::find(in.digitsOnlyBoxLineZips.begin(), in.digitsOnlyBoxLineZips.end(),
                                          result_->assignedCodes.zip) != in.digitsOnlyBoxLineZips.end();
          pieces.push_back({!standard && words.SubKind(i) == kBinSubKind ? "BIN" : "PO BOX"});
          answer = 1;
        } else {
          answer = 0;
        }
      } else if (kind == kRouteBoxWordKind && words.SubKind(i) != in.directoryIndexCodeValue) {
        if (i == count - 1) {
          if ((boxLine && boxLineByte) || (result_->recordTypeCode == 0 && count > 3)) {
            line.clear();
            return answer;
          }
          pieces.push_back({"PO BOX"});
          answer = 1;
        } else {
          pieces.push_back({"BOX"});
          if (!(words.Length(i) == 3 && count - i - 1 >= 3)) answer = 1;
        }
      } else if (kind == kRouteWordKind && (words.Length(i) != 1 || i == count - 1)) {
        pieces.push_back({words.ThirdKind(i) == kHighwayContractSubKind ? "HC" : "RR"});
        answer = 1;
      }
      i += covered;
      continue;
    }
    const std::string text = words.Text(i, boxLine || routeLine);
    if (e != nullptr && (e->flags & 4) != 0 && kind == kRouteWordKind && !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      pieces.push_back({text});
      continue;
    }
    if (IsRouteSpelling(text) && words.Text(i + 1, false) == "RURAL") {
      pieces.push_back({"RR"});
      answer = 1;
      ++i;
      continue;
    }
    if (count == 4 && i == 0 && words.Reads(0, "B") && words.Reads(1, "O") && words.Reads(2, "X")) {
      pieces.push_back({"PO BOX"});
      answer = 1;
      break;
    }
    const bool fraction = e != nullptr && e->code != nullptr && e->code->value == kFractionSecondValue &&
                          words.Entry(i + 1) != nullptr && words.Entry(i + 1)->code != nullptr &&
                          words.Entry(i + 1)->code->value == kFractionFirstValue;
    RebuildPiece piece{words.IsPoBoxWordAt(i) ? "BOX" : text, words.IsOrdinal(i) || fraction};
    if (!piece.text.empty()) pieces.push_back(piece);
  }
  std::string rebuilt;
  bool joinNext = true;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!joinNext && !it->joined) rebuilt.push_back(' ');
    rebuilt += it->text;
    joinNext = it->joined;
  }
  if (rebuilt.size() > kLineLimit) rebuilt.resize(kLineLimit);
  line = rebuilt;
  return answer;
}
