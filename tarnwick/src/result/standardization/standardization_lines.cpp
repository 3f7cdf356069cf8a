// The standardized output's other lines: the urbanization line and its
// trimming, the second line, the roles of the input lines with the copies
// they give, the restored punctuation and the unit designator texts.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "database/access/coded_words.h"
#include "database/access/directory_text.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "support/fixed_text.h"

namespace {

// The value has the 0x40 bit set and 8 in its low six bits, so StoreUnitDesignatorTexts must turn
// it into 0 before it tests bits. Otherwise 200 would be looked up as level designator 8.
constexpr std::int32_t kHashDesignatorCode = 200;

bool TextEndsWith(std::string_view text, std::string_view tail) {
  // The size test comes first because the start given to substr is an unsigned difference that
  // would wrap when the tail is longer than the text. An empty tail matches, so callers rule it
  // out themselves.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A text without a blank comes back whole, and one that starts with a blank gives an empty word.
// The result is a view into the argument and must not outlive it.
std::string_view FirstWordOf(std::string_view text) { return text.substr(0, text.find(' ')); }

}  // namespace

int StandardizationBuilder::GroupLexiconCount(int group) const {
  // A null lexicon or a group outside the table counts as 0, so the second and third line tests
  // can ask for a neighbouring or absent group without a check of their own.
  if (lexicon_ == nullptr || group < 0 || group >= inputText_->groupCount) return 0;
  const ::WordGroup& g = *inputText_->WordGroup(group);
  int count = 0;
  // The stored word count may exceed the words the group has room for, hence the limit. A negative
  // entry count adds nothing, the same rule GroupLexiconKind uses, so the two agree on the
  // numbering.
  for (int w = 0; w < std::min(g.wordCount, kMaxGroupWords); ++w) count += std::max(0, g.words[static_cast<std::size_t>(w)].lexiconCount);
  return count;
}

// The kind of the group's entry n (its words' entries in table order); -1
// when it has none.
int StandardizationBuilder::GroupLexiconKind(int group, int n) const {
  if (lexicon_ == nullptr || group < 0 || group >= inputText_->groupCount) return -1;
  const ::WordGroup& g = *inputText_->WordGroup(group);
  for (int w = 0; w < std::min(g.wordCount, kMaxGroupWords); ++w) {
    const WordAlternative& word = g.words[static_cast<std::size_t>(w)];
    // Here n is what is left after the entries of the earlier words. With words of 2 and 3
    // entries, n = 3 passes the first word, becomes 1 and picks the second entry of the second
    // word.
    if (n < word.lexiconCount) {
      const int at = word.lexiconFirst + n;
      if (at < 0 || at >= lexicon_->count) return -1;
      const LexiconCode* code = lexicon_->entries[static_cast<std::size_t>(at)].code;
      return code != nullptr ? code->cls : -1;
    }
    n -= std::max(0, word.lexiconCount);
  }
  return -1;
}

// Copies list position p and cleans it of the scan's replacements.
void StandardizationBuilder::CopyInputLine(std::array<char, 128>& field, int position) const {
  // A position outside the list leaves the field as it was; AssignLineRoles uses -1 for a role
  // that no line holds.
  if (position < 0 || position >= lineCount_) return;
  std::array<char, 128> buffer{};
  SetFixedText(buffer, lines_[static_cast<std::size_t>(position)]);
  engine_->RestoreSpecialCharacters(buffer.data(), lineCount_ - 1 - position);
  SetFixedText(field, FixedText(buffer));
}

// Puts the input line's characters back where the output field has a period or comma that differs
// from it. With input "1.5 A" and field "1,5 A", the comma becomes a period again.
void StandardizationBuilder::RestorePunctuation(std::array<char, 128>& field, int position) const {
  if (position < 0 || position >= lineCount_) return;
  const std::string& t = lines_[static_cast<std::size_t>(position)];
  const std::size_t size = FixedText(field).size();
  // The comparison goes character by character, so it holds only when both texts have the same
  // length. An input line without a period or comma leaves the field alone.
  if (size != t.size() || t.find_first_of(".,") == std::string::npos) return;
  for (std::size_t k = 0; k < size; ++k) {
    char& c = field[k];
    if (c == t[k] || (c != '.' && c != ',')) continue;
    // With keepPeriod set, a period already in the field stays even where the input has another
    // character; a comma is still replaced.
    if (c == '.' && Inputs().keepPeriod != 0) continue;
    c = t[k];
  }
  // Mended in place: the field stays a terminated text with its rest zero.
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(std::min(size, field.size() - 1)), field.end(), '\0');
}

// Step 14: the urbanization name, or the input's urbanization line.
void StandardizationBuilder::BuildUrbanizationLine() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  // A name already in the result wins over the input. The flag set here tells
  // TrimUrbanizationLine, which has to run later, that the text may be shortened; a line taken
  // from the input is left as given.
  if (!FixedText(r.urbanization).empty()) {
    SetFixedText(r.urbanizationOut, FixedText(r.urbanization));
    urbanizationFromInput_ = 0;
    return;
  }
  urbanizationFromInput_ = 1;
  ClearFixedText(r.urbanizationOut);
  const InputLines& input = lookupData_->lines;
  const int n = input.count;
  if (n >= 4 && UrbanizationRead()) {
    // Takes the line next to the end of the input, built from its recorded length. The
    // urbanization field itself stays empty here, so AssignLineRoles clears this output again if
    // it finds no position for the urbanization.
    SetFixedText(r.urbanizationOut, std::string(input.LineAt(n - 2), static_cast<std::size_t>(input.lengths[static_cast<std::size_t>(n - 2)])));
  } else if (n == 3 && lookupOptions.Get(Option::kProfileNineRules) != 0 && UrbanizationRead() &&
             f.dualLineFlagA != 0) {
    const int position = UrbanizationPosition();
    const int line = position > 0 && position < inputText_->positionCount ? inputText_->WordAt(position) : n - 1;
    // The street's own line must not be repeated as an urbanization.
    if (line != f.streetLineIndex && line >= 0 && line < n) {
      f.urbanizationLineIndex = line;
      const std::string text = input.LineText(line);
      SetFixedText(r.urbanizationOut, text);
      // Filling this field as well keeps the text through AssignLineRoles, which clears the output
      // when the field is empty and no position was assigned.
      SetFixedText(r.urbanization, text);
    }
  }
}

// Step 15: an urbanization that only repeats the end of the delivery line
// goes.
void StandardizationBuilder::TrimUrbanizationLine() {
  LookupResult& r = *result_;
  std::string u(FixedText(r.urbanizationOut));
  if (urbanizationFromInput_ != 0 || u.empty()) return;
  const std::size_t sp = u.find(' ');
  // The tail keeps its leading blank, so that it matches at a word boundary: "URB LOMAS" gives "
  // LOMAS". It stays empty for a name of one word.
  std::string tail = sp == std::string::npos ? std::string() : u.substr(sp);
  for (int p = 0; p < lineCount_; ++p) {
    const std::string& line = lines_[static_cast<std::size_t>(p)];
    const std::size_t m = std::min(line.size(), u.size());
    // Compares the two ends over the shorter length, so either text may be the longer one. Empty
    // lines are passed over, since zero characters would match everything.
    if (m == 0 || line.substr(line.size() - m) != u.substr(u.size() - m)) continue;
    if (u == line) return;
    // When the line is the name without its first word, the output takes that shorter form. A
    // following "DE " may go too: "URB DE LOMAS" with an input line "LOMAS" becomes "LOMAS".
    if (sp != std::string::npos) {
      const std::string after = u.substr(sp + 1);
      if (after == line) {
        SetFixedText(r.urbanizationOut, after);
        return;
      }
      if (after.rfind("DE ", 0) == 0 && after.substr(3) == line) {
        SetFixedText(r.urbanizationOut, after.substr(3));
        return;
      }
      tail = after.rfind("DE ", 0) == 0 ? after.substr(3) : after;
    }
    // The first line with a matching end settles the tail; later lines are not compared.
    break;
  }
  const std::string delivery(FixedText(r.deliveryLine));
  if (sp == std::string::npos || delivery.empty()) return;
  // The delivery line must be longer than what it ends with, so something stands before the
  // repeated name. "10 CALLE LOMAS" ends with " LOMAS" and clears "URB LOMAS".
  if ((delivery.size() > u.size() && TextEndsWith(delivery, u)) ||
      (!tail.empty() && delivery.size() > tail.size() && TextEndsWith(delivery, tail))) {
    ClearFixedText(r.urbanizationOut);
  }
}

bool StandardizationBuilder::DeliveryLineHoldsSecondary() const {
  const std::string_view secondary = FixedText(Fields().secondaryNumber);
  if (secondary.empty()) return false;
  // Blanks on both sides make the search match whole words: unit "5" is not found in "15 MAIN ST",
  // but is found in "15 MAIN ST 5".
  const std::string line = " " + std::string(FixedText(result_->deliveryLine)) + " ";
  return line.find(" " + std::string(secondary) + " ") != std::string::npos;
}

// True when the input had street and unit on different lines and the output delivery line now
// carries the unit. A line index below 0 means that no such line was found.
bool StandardizationBuilder::DeliveryLineJoinsUnitLine() const {
  const StandardizationFields& f = Fields();
  return f.secondaryLineIndex >= 0 && f.streetLineIndex >= 0 && f.secondaryLineIndex != f.streetLineIndex &&
         DeliveryLineHoldsSecondary();
}

// The input line the second line is taken from; -1 for none.
int StandardizationBuilder::SecondLineIndex() const {
  const StandardizationFields& f = Fields();
  const std::int32_t type = result_->recordTypeCode & 0x3F;
  const int n = lineCount_;
  // With four or more lines the choice rests on the count alone, and fewer than three give no
  // second line. Only three lines need the record type and the lexicon below.
  if (n == 4) return 3;
  if (n == 5) return 4;
  if (n >= 6) return 2;
  if (n != 3) return -1;
  const std::int32_t counter = engine_->ResultFinishing().WorkspaceCount();
  if (type != 0) {
    if (f.dualLineFlagB != 0 && type != 57 && type != 58) return -1;
    const int a = f.streetLineIndex == 2 || (f.streetLineIndex == 0 && f.poBoxLineIndex == 2) ? 1
                  : f.urbanizationLineIndex == 2                                               ? -1
                                                                                               : 2;
    // The line that held the unit apart from the street is no second line
    // once the delivery line carries the unit.
    return a == f.secondaryLineIndex && a != f.streetLineIndex && DeliveryLineHoldsSecondary() ? -1 : a;
  }
  // The entry count bounds the loop, so it covers the words of the group together and not just the
  // first word. An absent group gives false.
  const auto hasKindSeven = [this](int group) {
    for (int k = 0; k < GroupLexiconCount(group); ++k) {
      if (GroupLexiconKind(group, k) == 7) return true;
    }
    return false;
  };
  // Once group 2 has lexicon entries it decides alone; group 1 is looked at when group 2 has none.
  // In both cases the line must hold an entry of kind 7 and must not be the unit's line.
  if (GroupLexiconCount(2) > 0) {
    if (!hasKindSeven(2) || counter == 2 || f.secondaryLineIndex == 2) return -1;
    return 2;
  }
  if (!hasKindSeven(1) || counter == -1 || counter == 1 || f.secondaryLineIndex == 1) return -1;
  return 1;
}

void StandardizationBuilder::BuildSecondLine() {
  StandardizationFields& f = Fields();
  // A second line set earlier is kept, but it still goes through the blank stripping below.
  if (FixedText(f.secondLine).empty() && lineCount_ > 2) {
    const int a = SecondLineIndex();
    const InputLines& input = lookupData_->lines;
    // The index was chosen from the line list, so it is checked against the input's own count. A
    // line of 128 or more characters is left out because the buffer also has to hold the
    // terminator.
    if (a >= 0 && a < input.count && input.lengths[static_cast<std::size_t>(a)] < 128) {
      std::array<char, 128> buffer{};
      SetFixedText(buffer, input.LineText(a));
      engine_->RestoreSpecialCharacters(buffer.data(), a);
      SetFixedText(f.secondLine, FixedText(buffer));
    }
  }
  std::string second(FixedText(f.secondLine));
  StripBlanks(second);
  SetFixedText(f.secondLine, second);
}

// Compares first words after dropping the last character of the second line's: "URB. LOMAS" and
// "URB LOMAS" match, while two lines that both start with "URB" do not. Both texts need a blank.
bool StandardizationBuilder::FirstWordTest() const {
  const std::string_view second = FixedText(Fields().secondLine);
  const std::string_view urbanization = FixedText(result_->urbanizationOut);
  if (second.find(' ') == std::string_view::npos || urbanization.find(' ') == std::string_view::npos) return false;
  const std::string_view word = FirstWordOf(second);
  // The size test keeps the subtraction from wrapping when the second line starts with a blank and
  // its first word is empty.
  return word.size() >= 1 && word.substr(0, word.size() - 1) == FirstWordOf(urbanization);
}

// Step 18: which input line holds the last line, the delivery line, the
// third, urbanization and second lines, and the copies those give.
void StandardizationBuilder::AssignLineRoles() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const bool blankDpv = r.dpv.Confirmation() == ' ';
  const bool rules38 = lookupOptions.Get(Option::kProfileNineRules) != 0;
  const int n = lineCount_;
  int lastPos = -1, deliveryPos = -1, thirdPos = -1, urbanizationPos = -1, secondPos = -1;
  int i = n - 1;
  // In the excepted case the bottom line is left for the delivery line, and lastPos stays -1, so
  // the last line gets no punctuation back.
  if (!(blankDpv && rules38 && f.dualLineFlagC != 0)) lastPos = i--;
  if (i >= 0) {
    if (f.pmbLineIndex == i && r.pmbKind == 1 && n > 2 && FixedText(r.deliveryLine).empty()) {
      deliveryPos = i - 1;
      i -= 2;
    } else if (rules38 && f.dualLineFlagC != 0) {
      deliveryPos = i--;
    } else if (blankDpv && rules38 && f.dualLineFlagB != 0) {
      // The third line stands below the delivery line here, so two positions are used. With two
      // lines, deliveryPos becomes -1 and i becomes -2, which the later tests and helpers pass
      // over.
      thirdPos = i;
      deliveryPos = i - 1;
      i -= 2;
    } else if (blankDpv && i >= 2 && f.pmbLineIndex == i - 1 && r.pmbKind == 1 && n > 2) {
      thirdPos = i;
      deliveryPos = i - 1;
      i -= 2;
    } else {
      deliveryPos = i--;
      if (f.secondaryLineIndex == deliveryPos && f.secondaryLineIndex != f.streetLineIndex &&
          (r.recordTypeCode & 0x3F) == 49) {
        --i;
      }
    }
  }
  if (i > 0) {
    // In a list of five split lines the urbanization is fixed at position 1 and position 0 is left
    // for the second line.
    if (lineSplit_->multiGroup != 0 && n == 5 && i == 2) {
      urbanizationPos = 1;
      i = 0;
    } else {
      if (UrbanizationPosition() > 0) urbanizationPos = i;
      // The position is used up even without an urbanization, so for four plain lines position 1
      // is skipped and the second line is still 0.
      --i;
    }
  } else if (rules38 && n == 3 && UrbanizationRead() && f.dualLineFlagA != 0) {
    urbanizationPos = i--;
  }
  if (i >= 0) secondPos = i;
  // Input lines are copied back over the output only for these results. Other results keep the
  // built lines and get just the punctuation and the empty second line filled in below.
  if ((r.assignedCodes.deliveryPoint == -1 && blankDpv) || r.resultCode == 50) {
    if (lineSplit_->multiGroup == 0 && blankDpv) {
      if (frozenLine_ == 0 && deliveryPos >= 0) {
        // The input's line takes the place of the one built.
        CopyInputLine(r.deliveryLine, deliveryPos);
        // The footnote conditions described the built line, which has just been replaced.
        r.footnoteConditions.deliveryLineBuilt = 0;
        r.footnoteConditions.secondAddressFlag = 0;
      }
      if (thirdPos >= 0) CopyInputLine(f.thirdLine, thirdPos);
      // This must follow the copy above, or the cleared third line would be filled again.
      if (!lineSplit_->boxSideText.empty()) ClearFixedText(f.thirdLine);
    }
    if (urbanizationPos >= 0) {
      std::string copy = lines_[static_cast<std::size_t>(urbanizationPos)];
      // The copy is normalized first so that it compares equal to output text. The delivery and
      // third lines must already be in place, since an urbanization repeating either one is not
      // copied.
      NormalizeOutputText(copy);
      if (copy != FixedText(f.thirdLine) && copy != FixedText(r.deliveryLine)) {
        CopyInputLine(r.urbanizationOut, urbanizationPos);
      }
    } else if (blankDpv) {
      ClearFixedText(r.urbanizationOut);
    }
    if (secondPos >= 0 && lines_[static_cast<std::size_t>(secondPos)] != FixedText(r.deliveryLine) &&
        FixedText(f.secondLine).empty()) {
      CopyInputLine(f.secondLine, secondPos);
    }
  }
  // Punctuation comes last, after the copies, because it compares the final fields with the lines.
  // Unassigned roles pass -1 and are left alone.
  RestorePunctuation(f.lastLine, lastPos);
  RestorePunctuation(r.deliveryLine, deliveryPos);
  if (urbanizationPos == -1) {
    if (FixedText(r.urbanization).empty()) {
      ClearFixedText(r.urbanizationOut);
    } else if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 &&
               (FirstWordTest() || FixedText(r.urbanizationOut) == FixedText(f.secondLine))) {
      ClearFixedText(r.urbanizationOut);
    }
  } else {
    RestorePunctuation(r.urbanizationOut, urbanizationPos);
  }
  if (secondPos >= 0 && lines_[static_cast<std::size_t>(secondPos)] != FixedText(r.urbanizationOut) &&
      FixedText(f.secondLine).empty()) {
    const int line = n - 1 - secondPos;
    if (line != f.streetLineIndex && line != f.secondaryLineIndex && line != f.poBoxLineIndex &&
        line != f.ruralRouteLineIndex) {
      SetFixedText(f.secondLine, lines_[static_cast<std::size_t>(secondPos)]);
      RestorePunctuation(f.secondLine, secondPos);
    }
  }
  // The list is empty from here on while lineCount_ keeps its value, so CopyInputLine,
  // RestorePunctuation and TrimUrbanizationLine must have run before this step.
  lines_.clear();
}

// Step 19: the unit designator texts of the output.
void StandardizationBuilder::StoreUnitDesignatorTexts() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  SetFixedText(f.unitDesignatorOut, unitDesignator_.substr(0, 5));
  // The number sign (200) has no designator text of a code.
  const std::int32_t code = f.unitDesignatorCode == kHashDesignatorCode ? 0 : f.unitDesignatorCode;
  const char* text = nullptr;
  // The 0x40 bit selects the level designators and the low six bits the entry. An unknown level
  // clears the stored text, while an unknown unit code or a code of 0 leaves it unchanged.
  if ((code & 0x40) != 0) {
    text = GetLevelDesignatorText(code & 0x3F);
    if (text == nullptr) ClearFixedText(r.unitDesignatorText);
  } else if ((code & 0x3F) != 0) {
    text = GetUnitDesignatorText(code & 0x3F);
  }
  if (text != nullptr) SetFixedText(r.unitDesignatorText, text, 5);
}

// Whether input line a (1 or 2) is a third delivery line.
bool StandardizationBuilder::ThirdLineTest(int a) const {
  const StandardizationFields& f = Fields();
  const InputTextTable& table = *inputText_;
  const int matchPosition = afbuf_->last_line_position;
  if (table.groupCount == 2 && f.streetLineIndex == 1 && a == 2 && matchPosition >= 0 &&
      matchPosition < table.positionCount && table.WordAt(matchPosition) == 0) {
    return false;
  }
  // There is one third line, so a line already stored excludes another.
  if (!FixedText(f.thirdLine).empty()) return false;
  // Only the first lexicon entry of the line decides. A line without entries has kind -1, which
  // none of the cases accept.
  const int kind = GroupLexiconKind(a, 0);
  const std::int32_t type = result_->recordTypeCode & 0x3F;
  const bool otherLine = a != f.streetLineIndex && a != f.secondLineIndex;
  if (kind == 4) {
    // Kind 4 is settled by where the unit stands and by the record type; whether the line is the
    // street's or the second line is not asked.
    return f.secondaryLineIndex != f.streetLineIndex && f.secondaryLineIndex != f.secondLineIndex && type != 49 &&
           type != 50;
  }
  if ((kind == 0 || kind == 9) && otherLine) return ThirdLineWordGroupTest(a, type);
  if (kind == 7 && otherLine) return true;
  if (kind == 15 && result_->pmbKind == 0 && otherLine) return true;
  if (kind == 2 && type != 48) return true;
  return kind == 3 && a != f.ruralRouteLineIndex;
}

bool StandardizationBuilder::ThirdLineWordGroupTest(int a, std::int32_t type) const {
  const StandardizationFields& f = Fields();
  const StandardizationInputs& in = Inputs();
  const InputTextTable& table = *inputText_;
  // A recorded position is above 0.
  const auto inGroup = [&](int position) {
    return position > 0 && position < table.positionCount && table.WordAt(position) == a;
  };
  const int start = RecordedSpanStart();
  // When the recorded span lies in this line and the type is 49 or 50, this test is final: the
  // line needs more than two words and at least one lexicon entry.
  if (f.streetStepByte != 0 && start > 0 && RecordedSpanGroup() == a && (type == 49 || type == 50)) {
    return table.WordGroup(a)->wordCount > 2 && GroupLexiconCount(a) > 0;
  }
  // The offset counts from the span's start, so start 5 and offset 2 give 7. Without a recorded
  // start the end is 0, which inGroup refuses.
  const int end = start > 0 && in.recordedOffset >= 0 ? start + in.recordedOffset : start;
  if (inGroup(end) && f.addressKind != 1 && f.addressKind != 4) return false;
  // Looks at the second entry of the neighbouring group, hence the count above 1.
  if (GroupLexiconCount(a - 1) > 1 && GroupLexiconKind(a - 1, 1) == 15) return false;
  if (f.resultSubCode == 18) {
    for (const std::int32_t position : RecordedPositions()) {
      if (inGroup(position)) return false;
    }
  }
  if (f.streetLineIndex != 0 || (type != 0 && type != 32) || f.dualLineFlagB == 0) return true;
  if (f.firstLineFlag != 0 && a == 1) return false;
  if (type != 0 || f.lineRebuiltFromInput == 0 || a != 1) return true;
  return false;
}
