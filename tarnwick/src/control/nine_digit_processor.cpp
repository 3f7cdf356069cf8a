// The comparison of the lines above a nine-digit ZIP Code with the detail
// records of that ZIP+4, line after line upwards, record after record.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/address_component_builder.h"
#include "database/access/coded_words.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_context.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

// The texts kept while one line is tried: emptied when the line begins,
// kept from record to record.
struct AddressComponentBuilder::LineState {
  const WordAlternative* leftmost = nullptr;
  // The last word consumed so far. Each Take step starts from it and moves it to the right, and
  // TakePrimary sets it anew for every record.
  const WordAlternative* cursor = nullptr;
  std::string primary;
  std::string street;
  std::string preDirectional;
  std::string suffix;
  std::string postDirectional;
  std::string designator;
  std::string unitNumber;
  // Set when the record's range took only the front part of the number, as 12 of 12A. It excuses a
  // missing designator and lets the rest serve as the unit.
  bool splitUsed = false;
  // Ends the walk to the lines above once this line has been tried.
  bool stopAfterLine = false;
  std::int32_t recordCounter = 0;
  std::size_t recordCount = 0;
};

// The texts of one record.
struct AddressComponentBuilder::RecordState {
  std::string reportedSecondary;
  std::string reportedDesignator;
  // The two parts of a divided number: 12-34 gives 12 here and 34 in split, 12A gives 12 and A.
  std::string shortPrimary;
  std::string split;
  bool designatorExact = false;
};

namespace {

// A record without a type gives a null character, which TryRecord refuses by its default case.
char TypeOf(const Zip4DetailRecord& record) { return record.Type.empty() ? '\0' : record.Type[0]; }

// Reads at most count characters and stops at the first that is no digit, so "1234-5678" gives
// 1234. Nine digits still fit the signed 32-bit value.
std::int32_t LeadingNumber(const std::string& text, std::size_t count) {
  std::int32_t value = 0;
  for (std::size_t i = 0; i < count && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsDesignatorWord(const std::string& text) {
  return GetUnitDesignatorCode(text) > 0 || GetLevelDesignatorCode(text) > 0 || text == "#";
}

}  // namespace

// Tries the groups above the one holding start, nearest first, until a record is accepted or a
// line asks to stop. The strict call looks the ZIP+4 up; the lenient call works on the records the
// lookup object already holds, so it depends on an earlier lookup. Every path leaves through the
// end, where the timer is stopped.
bool AddressComponentBuilder::NineDigitZipProcessor(std::int32_t start, std::uint8_t lenient) {
  lookup_->stepTimer.Start("NineDigitZipProcessor");
  result_ = lookup_->currentResult;
  bool found = false;
  bool stopAfterLine = false;
  Zip4ReverseLookup* details = database_ != nullptr ? database_->ReverseLookup() : nullptr;
  const bool valid = result_ != nullptr && details != nullptr && start >= 0 && start < table_->positionCount;
  for (std::int32_t i = 1; valid && i < table_->groupCount && !found && !stopAfterLine; ++i) {
    const std::string& text = afbuf_->nine_digit_text;
    if (text.size() < 9) continue;
    if (lenient == 0) details->Lookup(static_cast<std::uint32_t>(LeadingNumber(text, 9)), false);
    std::vector<Zip4DetailRecord>& records = details->GetResults();
    if (records.empty()) continue;
    const std::int32_t line = table_->WordAt(start) + i;
    // The list is sorted in place, and matchedRecordIndex_ later counts in this order. The stable
    // sort leaves records of equal rank as the lookup gave them.
    std::stable_sort(records.begin(), records.end(), PrecedesDetailRecord);
    LineState state;
    if (line >= table_->groupCount) break;
    found = TryLine(line, records, lenient != 0, state);
    stopAfterLine = state.stopAfterLine;
    if (!found) continue;
    // Accept left these two texts. The secondary number is copied only together with a designator,
    // and a designator already in the fixed field is not overwritten.
    if (!acceptedDesignator_.empty()) {
      NineDigitResultFields& fields = result_->nineDigit;
      SetFixedText(fields.matchedSecondaryNumber, acceptedSecondary_);
      result_->SetUnitDesignator(acceptedDesignator_);
      if (fields.matchedUnitDesignator[0] == '\0') SetFixedText(fields.matchedUnitDesignator, acceptedDesignator_);
    }
    result_->SetNineDigitMatch();
  }
  lookup_->stepTimer.Stop();
  return found;
}

// One LineState serves all records of the line, while each record gets a fresh RecordState. The
// first record that fits wins, so the sort order decides between several that would.
bool AddressComponentBuilder::TryLine(std::int32_t line, std::vector<Zip4DetailRecord>& records, bool lenient,
                                      LineState& state) {
  if (table_->AlternativeCount(line) <= 0) return false;
  state.leftmost = table_->LastAlternative(line);
  state.recordCount = records.size();
  for (std::size_t k = 0; k < records.size(); ++k) {
    state.recordCounter = static_cast<std::int32_t>(k);
    RecordState rec;
    // The fourth argument says that the ZIP+4 has a single record, in which case a lenient match
    // may overlook a wrong suffix.
    if (TryRecord(records[k], line, lenient, records.size() == 1, state, rec)) return true;
  }
  return false;
}

// Chooses the comparison by the record's type. Boxes and routes are compared as text and build a
// LineState of their own, so only the record counter is handed to them.
bool AddressComponentBuilder::TryRecord(const Zip4DetailRecord& record, std::int32_t line, bool lenient,
                                        bool onlyRecord, LineState& state, RecordState& rec) {
  const std::int32_t words = table_->AlternativeCount(line);
  switch (TypeOf(record)) {
    case 'S':
    case 'H':
    case 'F':
      return TryStreet(record, line, lenient, onlyRecord, state, rec);
    case 'P':
      return words > 2 && TryBox(record, line, lenient, state.recordCounter, rec);
    case 'R':
      return words > 1 && TryRoute(record, line, state.recordCounter, rec);
    default:
      return false;
  }
}

// The steps follow the printed order of an address (number, directional, name, suffix,
// directional, unit) and share the cursor, so none can be moved or left out without shifting what
// the next one reads.
bool AddressComponentBuilder::TryStreet(const Zip4DetailRecord& record, std::int32_t line, bool lenient,
                                        bool onlyRecord, LineState& state, RecordState& rec) {
  if (!TakePrimary(record, lenient, state, rec)) return false;
  if (!TakePreDirectional(record, lenient, state) || !TakeStreetName(record, lenient, state) ||
      !TakeSuffix(record, lenient, onlyRecord, state) || !TakePostDirectional(record, lenient, state)) {
    return false;
  }
  const std::string& u = record.RoomKeyword;
  if (!u.empty() && RightOf(state.cursor) != nullptr) {
    state.cursor = RightOf(state.cursor);
    state.designator = lenient ? DesignatorOf(state.cursor) : WordText(state.cursor);
    rec.reportedDesignator = state.designator;
  }
  // A divided number needs no designator word, and the lenient pass does not insist on one; any
  // other difference gets its second chance in DesignatorMismatch.
  if (!(state.designator == u || state.splitUsed || lenient)) return DesignatorMismatch(record, line, state, rec);
  if (!TakeUnit(record, state, rec)) return false;
  TakeSecondUnitAndPmb(record, lenient, state, rec);
  // For a firm record the address alone is not enough; the firm's line must fit as well.
  if (TypeOf(record) == 'F' && !IsFirmLine(line, record)) return false;
  Accept(record, line, state, rec, rec.designatorExact, state.cursor);
  return true;
}

bool AddressComponentBuilder::TakePrimary(const Zip4DetailRecord& record, bool lenient, LineState& state,
                                          RecordState& rec) {
  const WordAlternative* leftmost = state.leftmost;
  state.primary = WordText(leftmost);
  int consumed = 0;
  if (WordsRightOf(leftmost) >= 2) {
    const WordAlternative* next = RightOf(leftmost);
    const std::string& text = state.primary;
    // A hyphen standing as its own word joins its neighbours: 12, - and 34 become 12-34, and two
    // words are consumed so that the cursor rests on 34.
    if (next->length == 1 && table_->positions[static_cast<std::size_t>(next->first)].cls == kClassHyphen) {
      rec.shortPrimary = text;
      rec.split = WordText(RightOf(leftmost, 2));
      state.primary = text + "-" + rec.split;
      consumed = 2;
    } else if (leftmost->kind == 9 && TypeOf(record) == 'H' && text.size() >= 2 &&
               std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
      rec.split = text.substr(text.size() - 1);
      rec.shortPrimary = text.substr(0, text.size() - 1);
    }
  }
  // Set before the range is tested, so an H record ends the upward walk after this line even when
  // it does not match.
  if (TypeOf(record) == 'H') state.stopAfterLine = true;
  state.cursor = RightOf(leftmost, consumed);
  if (record.PrimaryLow.empty() || record.PrimaryHigh.empty()) return false;
  // The whole number goes first. The front part is tried only for a divided number on an H record
  // or in the lenient pass, so 12A within the range is never cut down to 12.
  if (NumberInRange(state.primary, record.PrimaryLow, record.PrimaryHigh, 10)) return true;
  if (!((!rec.split.empty() && TypeOf(record) == 'H') || lenient) || rec.shortPrimary.empty()) return false;
  if (!NumberInRange(rec.shortPrimary, record.PrimaryLow, record.PrimaryHigh, 10)) return false;
  state.primary = rec.shortPrimary;
  if (!rec.split.empty()) state.splitUsed = true;
  return true;
}

bool AddressComponentBuilder::TakePreDirectional(const Zip4DetailRecord& record, bool lenient, LineState& state) {
  const std::string& d = record.PreDirection;
  if ((!d.empty() || lenient) && RightOf(state.cursor) != nullptr) {
    state.cursor = RightOf(state.cursor);
    state.preDirectional = lenient ? DirectionalOf(state.cursor) : WordText(state.cursor);
  }
  const std::string& pre = state.preDirectional;
  if (!lenient) {
    // The strict pass wants the directional exactly as recorded, or none on either side, and a
    // further word for the street name; the cursor then moves onto that word.
    if (pre != d || RightOf(state.cursor) == nullptr) return false;
    state.cursor = RightOf(state.cursor);
    return true;
  }
  // The lenient pass has already stepped onto the word after the number and decides here whether
  // to go past it. With N on the line and none in the record, the cursor moves on for MAIN but
  // stays for NORTH, where the word may begin the name. This pass never refuses a record.
  const bool move = pre.size() == d.size() ? !d.empty()
                                           : !pre.empty() && d.empty() && record.PrimaryName.rfind(pre.substr(0, 1), 0) != 0;
  if (move && RightOf(state.cursor) != nullptr) state.cursor = RightOf(state.cursor);
  return true;
}

bool AddressComponentBuilder::TakeStreetName(const Zip4DetailRecord& record, bool lenient, LineState& state) {
  const std::string& r = record.PrimaryName;
  // The spaces in the recorded name give the number of words beyond the first: OLD MILL has one.
  // If the line has too few words left, only the word at the cursor is compared.
  const auto k = static_cast<std::int32_t>(std::count(r.begin(), r.end(), ' '));
  state.street = WordsRightOf(state.cursor) >= k ? WordsText(state.cursor, k) : WordText(state.cursor);
  std::int32_t count = k;
  if (state.street != r) {
    const bool joined = lenient ? MatchStreetNameVariant(*state.cursor, state.street, r, count)
                                : JoinOrdinalWord(*state.cursor, state.street, r, count);
    if (!joined) return false;
  }
  // Moves onto the last word of the name. The count is the one held after the join, limited to the
  // words that remain.
  state.cursor = RightOf(state.cursor, std::min(count, WordsRightOf(state.cursor)));
  return true;
}

bool AddressComponentBuilder::TakeSuffix(const Zip4DetailRecord& record, bool lenient, bool onlyRecord,
                                         LineState& state) {
  const std::string& s = record.Suffix;
  const WordAlternative* next = RightOf(state.cursor);
  if (!s.empty() && next != nullptr) {
    // A word of more than six positions is not consumed as a suffix; the cursor stays on the
    // name's last word, and the suffix is read from there.
    state.cursor = next->length <= 6 ? next : state.cursor;
    state.suffix = lenient ? SuffixOf(state.cursor) : WordText(state.cursor);
  }
  return state.suffix == s || (lenient && onlyRecord);
}

bool AddressComponentBuilder::TakePostDirectional(const Zip4DetailRecord& record, bool lenient, LineState& state) {
  const std::string& p = record.PostDirection;
  // Without a recorded directional the next word is left untouched for the unit step.
  if (p.empty()) return true;
  bool fromPre = false;
  const WordAlternative* next = RightOf(state.cursor);
  if (next != nullptr) {
    state.cursor = next;
    state.postDirectional = lenient ? DirectionalOf(next) : WordText(next);
  }
  // In the lenient pass a directional typed before the name may stand for one recorded after it: N
  // MAIN ST fits MAIN ST N. The word just read was no directional, so the cursor goes back and
  // leaves it to the unit step.
  if (state.postDirectional.empty() && lenient && state.preDirectional == p) {
    if (next != nullptr) state.cursor = LeftOf(state.cursor);
    fromPre = true;
  }
  return state.postDirectional == p || fromPre;
}

bool AddressComponentBuilder::TakeUnit(const Zip4DetailRecord& record, LineState& state, RecordState& rec) {
  const std::string& u = record.RoomKeyword;
  if (!u.empty() && u == state.designator) rec.designatorExact = true;
  if (!record.RoomLow.empty()) {
    const WordAlternative* next = RightOf(state.cursor);
    if (next != nullptr) {
      state.cursor = next;
      state.unitNumber = WordText(next);
      // A unit printed as 4, - and B is put together as 4-B, and the cursor moves to its last
      // word.
      if (WordsRightOf(next) >= 2 && WordText(RightOf(next)) == "-") {
        state.unitNumber += "-" + WordText(RightOf(next, 2));
        state.cursor = RightOf(next, 2);
      }
    } else if (state.splitUsed) {
      // With no word left, the part divided from the number becomes the unit: 12A MAIN ST is
      // tested as unit A at number 12.
      state.unitNumber = rec.split;
    }
  }
  if (!NumberInRange(state.unitNumber, record.RoomLow, record.RoomHigh, 8)) return false;
  result_->nineDigit.unitLine = GroupOf(state.cursor);
  return true;
}

// Runs after the record has passed its range tests and refuses nothing; it only collects what else
// the line says, a unit the record does not have or a PMB, for the result.
void AddressComponentBuilder::TakeSecondUnitAndPmb(const Zip4DetailRecord& record, bool lenient, LineState& state,
                                                   RecordState& rec) {
  NineDigitResultFields& fields = result_->nineDigit;
  const WordAlternative* w = RightOf(state.cursor);
  const std::string wText = WordText(w);
  if (!state.unitNumber.empty()) rec.reportedSecondary = state.unitNumber;
  if (state.unitNumber.empty() && w != nullptr && IsDesignatorWord(wText)) {
    rec.reportedDesignator = wText;
    // A designator without a number after it is reported alone, and the cursor stays before it.
    if (WordsRightOf(state.cursor) < 2) return;
    const WordAlternative* number = RightOf(state.cursor, 2);
    rec.reportedSecondary = WordText(number);
    if (!(TypeOf(record) == 'H' && !record.RoomLow.empty())) {
      fields.unitLine = 0;
      fields.secondLineFlag = 1;
    }
    state.cursor = number;
    if (WordsRightOf(number) >= 2 && WordText(RightOf(number)) == "-") {
      rec.reportedSecondary += "-" + WordText(RightOf(number, 2));
      state.cursor = RightOf(number, 2);
    }
    return;
  }
  if (w == nullptr) {
    // The number's divided part was the unit and had no designator of its own, so it is reported
    // under "#".
    if (state.splitUsed) rec.reportedDesignator = "#";
    return;
  }
  const WordAlternative* after = RightOf(w);
  // On an H record without a unit range, a word with no lexicon entry is taken as a bare unit
  // number and reported under "#".
  if (state.unitNumber.empty() && TypeOf(record) == 'H' && record.RoomLow.empty() && w->lexiconCount == 0) {
    rec.reportedDesignator = "#";
    fields.secondLineFlag = 1;
    rec.reportedSecondary = wText;
  } else if (wText == "PMB" && after != nullptr && after->kind == kWordDigits) {
    fields.pmbLine = GroupOf(after);
    result_->pmbKind = 2;
    result_->SetPmbNumber(WordText(after));
    state.cursor = after;
  } else if (lenient && w->HasLexiconCode(*lexicon_, 19, 0) != 0 && w->index == 0 && w->length > 3 &&
             wText.find("PMB") != std::string::npos) {
    fields.pmbLine = GroupOf(w);
    result_->pmbKind = 2;
    result_->SetPmbNumber(wText.substr(wText.find("PMB") + 3));
  }
}

// Reached only in the strict pass with an undivided number, when the designator differs from the
// record's. It looks for another ground on which to accept: the unit on the line above, or the
// firm's line.
bool AddressComponentBuilder::DesignatorMismatch(const Zip4DetailRecord& record, std::int32_t line, LineState& state,
                                                 RecordState& rec) {
  const std::string& u = record.RoomKeyword;
  const char type = TypeOf(record);
  const std::int32_t above = line + 1;
  if (type == 'H' && !u.empty() && above < table_->groupCount && table_->AlternativeCount(above) > 1) {
    const WordAlternative* word = table_->LastAlternative(above);
    const std::string text = table_->PlainText(word->first, word->LastPosition());
    const char* designator = nullptr;
    // The word above is turned into its standard designator text before it is compared, since the
    // record's keyword is matched exactly.
    if (text == "#") {
      designator = "#";
    } else if (const int unit = GetUnitDesignatorCode(text); unit > 0) {
      designator = GetUnitDesignatorText(unit);
    } else if (const int level = GetLevelDesignatorCode(text); level > 0) {
      designator = GetLevelDesignatorText(level);
    }
    const WordAlternative* number = RightOf(word);
    if (designator == nullptr || u != designator || record.RoomLow.empty() || number == nullptr) return false;
    state.unitNumber = WordText(number);
    if (!NumberInRange(state.unitNumber, record.RoomLow, record.RoomHigh, 8)) return false;
    result_->nineDigit.unitLine = GroupOf(number);
    // The unit came from the line above, so it counts as an exact designator, while the cursor
    // stays on the street line.
    Accept(record, line, state, rec, true, state.cursor);
    return true;
  }
  if (type == 'F') {
    if (!IsFirmLine(line, record)) return false;
    Accept(record, line, state, rec, false, state.cursor);
    return true;
  }
  const WordAlternative* right = RightOf(state.cursor);
  const bool noSecondary = record.RoomLow.empty() && record.RoomHigh.empty();
  // TryStreet reads a designator only for records that have a keyword, so a "#" met here was kept
  // from an earlier record of the same line. The two fields are written although this record is
  // refused, and they stay for the records that follow.
  if (u.empty() && state.designator == "#" && noSecondary && right != nullptr && right->index != 0) {
    result_->nineDigit.unitLine = 0;
    result_->nineDigit.secondLineFlag = 1;
    return false;
  }
  if (WordsRightOf(state.cursor) < 2 || !u.empty()) return false;
  if (state.designator != "#" || !noSecondary) return false;
  rec.reportedDesignator = WordText(right);
  rec.reportedSecondary = WordText(RightOf(state.cursor, 2));
  Accept(record, line, state, rec, false, state.cursor);
  return true;
}

bool AddressComponentBuilder::TryBox(const Zip4DetailRecord& record, std::int32_t line, bool lenient,
                                     std::int32_t counter, RecordState& rec) {
  const WordAlternative* leftmost = table_->LastAlternative(line);
  const WordAlternative* second = RightOf(leftmost);
  const std::string lineText = LineText(line);
  LineState state;
  state.recordCounter = counter;
  std::string box;
  // The first two words together must equal the recorded name. With PO BOX that takes six
  // characters and a space, so the number of PO BOX 123 begins at offset 7.
  if (second != nullptr && table_->PlainText(second->first, leftmost->LastPosition()) == record.PrimaryName) {
    if (lineText.size() > 7) box = lineText.substr(7);
  } else if (!lenient) {
    return false;
  } else {
    const std::size_t p = lineText.find("BOX");
    // BOX must have text before it and at least one character beyond the separator. DRAWER BOX 12
    // has BOX at 7 and 13 characters, which gives 12 as the number and DRAWER as the text before
    // it.
    if (p == std::string::npos || p == 0 || p + 4 >= lineText.size()) return false;
    box = lineText.substr(p + 4);
    if (NumberInRange(box, record.PrimaryLow, record.PrimaryHigh, 10) && boxLineForm_) {
      result_->nineDigit.textBeforeBox = lineText.substr(0, p - 1);
    }
  }
  if (!NumberInRange(box, record.PrimaryLow, record.PrimaryHigh, 10)) return false;
  state.primary = box;
  // No cursor was moved here, so there is no last word to pass on.
  Accept(record, line, state, rec, false, nullptr);
  return true;
}

bool AddressComponentBuilder::TryRoute(const Zip4DetailRecord& record, std::int32_t line, std::int32_t counter,
                                       RecordState& rec) {
  const std::string lineText = LineText(line);
  // The recorded name may stand anywhere in the line, but more than three words are needed, as in
  // RR 2 BOX 15, where BOX lies at 5 and the number 15 starts at 9.
  if (record.PrimaryName.empty() || lineText.find(record.PrimaryName) == std::string::npos ||
      table_->AlternativeCount(line) <= 3 || record.PrimaryLow.empty() || record.PrimaryHigh.empty()) {
    return false;
  }
  const std::size_t p = lineText.find("BOX");
  if (p == std::string::npos || p + 4 > lineText.size() - 1) return false;
  LineState state;
  state.recordCounter = counter;
  state.primary = lineText.substr(p + 4);
  if (!NumberInRange(state.primary, record.PrimaryLow, record.PrimaryHigh, 10)) return false;
  Accept(record, line, state, rec, false, nullptr);
  return true;
}

// The one place where a match becomes a result. The unit that satisfied the record's range and the
// unit to be reported travel separately, since a line can name a unit the record lacks. The
// reported texts are also kept in members for NineDigitZipProcessor, because RecordState ends with
// the record.
void AddressComponentBuilder::Accept(const Zip4DetailRecord& record, std::int32_t line, const LineState& state,
                                     RecordState& rec, bool designatorExact, const WordAlternative* last) {
  matchedRecordIndex_ = state.recordCounter;
  NineDigitMatch match;
  match.unitNumber = state.unitNumber;
  match.primaryNumber = state.primary;
  match.line = line;
  match.reportedSecondary = rec.reportedSecondary;
  match.designatorExact = designatorExact;
  match.reportedDesignator = rec.reportedDesignator;
  match.lastWord = last;
  match.suffix = state.suffix;
  match.preDirectional = state.preDirectional;
  match.postDirectional = state.postDirectional;
  match.street = state.street;
  BuildResult(record, match);
  acceptedSecondary_ = rec.reportedSecondary;
  acceptedDesignator_ = rec.reportedDesignator;
}
