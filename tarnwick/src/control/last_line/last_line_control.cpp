// The first control step of a lookup: which ZIP Code span and which line
// form the last line, its state, city and ZIP Code, where the street part
// begins, and the termination code when the lookup cannot go on.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <algorithm>

#include "control/last_line/last_line_stage.h"
#include "control/quick_last_line.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/directory_text.h"
#include "database/access/index_list.h"
#include "database/access/six_bit_code.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/digit_readings.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {

// These codes end up in the result's terminationCode. FinishUndecidedLastLine copies
// last_line_reject into it unchanged, so both fields share one numbering, and kTermForeign and
// kTermNoCity also occur as reject values.
constexpr std::int32_t kTermForeign = 7;
constexpr std::int32_t kTermNoCity = 20;
constexpr std::int32_t kTermNoStateData = 21;
constexpr std::int32_t kTermNoInboundData = 22;
constexpr std::int32_t kTermNoSort = 23;
constexpr std::int32_t kTermMilitary = 24;
constexpr std::int32_t kTermNoZipData = 27;

constexpr std::int32_t kMilitaryRecordType = 17;
constexpr std::int32_t kMilitaryDeliveryPoint = 99;
constexpr int kStreetLineTextArea = 4;
constexpr int kNameTextArea = 6;
constexpr int kStreetLineSearchKind = 3;
constexpr int kStreetLineSearchMode = 114;
constexpr int kStreetLineLeastPercent = 70;
constexpr int kTakenByLastLine = 2;
constexpr int kRepairCandidateScore = 60;
constexpr int kRepairReadablePercent = 60;
constexpr int kCityStateLeastPercent = 60;
constexpr int kZipCityRoom = 10;

// Stops the step's timer however the step ends.
class ControlStepTimer {
 public:
  // The timer is held by reference and must outlive this object. Copying is deleted so that one
  // Start is answered by exactly one Stop.
  explicit ControlStepTimer(StepTimer& timer) : timer_(timer) { timer_.Start("a_control_processor"); }
  ~ControlStepTimer() { timer_.Stop(); }
  ControlStepTimer(const ControlStepTimer&) = delete;
  ControlStepTimer& operator=(const ControlStepTimer&) = delete;

 private:
  StepTimer& timer_;
};

// On every way out of the step the AFBUF's line class becomes the ZIP
// Code kind the step decided (0 none, 1 from the digits alone, 2 repaired
// with the city, 3 confirmed by the city, 4 military).
class LineClassOnExit {
 public:
  explicit LineClassOnExit(AFBUF& afbuf) : afbuf_(afbuf) {}
  // The kind is read at destruction, after the return expression has run, so a kind set late by
  // FinishLastLine or FinishUndecidedLastLine still counts. Until then line_class keeps its
  // earlier value.
  ~LineClassOnExit() { afbuf_.line_class = afbuf_.zip_kind; }
  LineClassOnExit(const LineClassOnExit&) = delete;
  LineClassOnExit& operator=(const LineClassOnExit&) = delete;

 private:
  AFBUF& afbuf_;
};

// Positions use -1 for "none", so this test comes before a position is handed to WordAt, GroupAt
// or PositionEntry.
bool ControlInTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

// The directory image from the address to its end.
std::span<const std::uint8_t> ControlTextArea(int n) {
  const std::uint8_t* at = GetIndexedTextEntry(n);
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  // A null entry, an empty image or an address outside the image gives an empty span. The
  // subtraction below is valid only because the pointer has been shown to lie inside the image.
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

// Word group 0 reads like a line of a city and a two-letter state.
bool HasCityStateForm(const InputTextTable& table) {
  if (table.groupCount < 1) return false;
  const WordGroup& group = *table.WordGroup(0);
  if (group.wordCount < 1) return false;
  const WordAlternative& last = group.words[0];
  if (last.length != 2 || last.kind == kWordDigits || last.kind == kWordUnrecognised) return false;
  // The line needs at least six characters, since two letters alone cannot hold a city as well.
  // The next test refuses a line that has more than 20 characters but was split into just one
  // word.
  if (group.charCount <= 5 || group.readablePercent < kCityStateLeastPercent) return false;
  return !(group.wordCount == 1 && group.charCount > 20);
}

// Word group 0 reads "UNITED STATES".
bool ReadsUnitedStates(const InputTextTable& table) {
  // Group 0 is taken without a check here, so the caller has to make sure that the table has
  // groups. LineScoreSearch tests groupCount before it calls.
  char text[] = "UNITED STATES";
  const WordAlternative* first = nullptr;
  const WordAlternative* last = nullptr;
  return table.FindPhrase(table.WordGroup(0), text, first, last);
}

// A later line is readable and a letters-only word follows the ZIP Code on
// its own line.
bool HasWordAfterZip(const InputTextTable& table, int group, int index) {
  bool readableLater = false;
  for (int g = group + 1; g < table.groupCount && !readableLater; ++g) {
    const WordGroup& later = *table.WordGroup(g);
    readableLater = later.readablePercent > 50 && later.charCount > 5;
  }
  if (!readableLater) return false;
  const WordGroup& line = *table.WordGroup(group);
  // Words with an index below the ZIP Code's stand to its right in print, so the scan runs from 0
  // up to, but not including, index.
  for (int w = 0; w < index && w < line.wordCount; ++w) {
    if (line.words[static_cast<std::size_t>(w)].kind == kWordLetters) return true;
  }
  return false;
}

// A span of four digits right before a dash is the add-on of a ZIP+4 form
// read the wrong way round.
bool IsAddonBeforeDash(const InputTextTable& table, const CodeSpan& span) {
  // For "1234-56789" split into three words, words[0] is "56789", words[1] the dash and words[2]
  // "1234". A nine-digit span whose last position falls in "1234" has its four-digit part where
  // the ZIP Code should be, so the answer is true and ExamineSpan passes the span over.
  if (span.form != 9 || !ControlInTable(table, span.last)) return false;
  const WordGroup& group = *table.GroupAt(span.last);
  const int index = table.PositionEntry(span.last)->word;
  const WordAlternative& word = group.words[static_cast<std::size_t>(index)];
  if ((word.kind != kWordDigits && word.kind != kWordNoLettersOrDigits) || word.length != 4 || index < 1) return false;
  const WordAlternative& next = group.words[static_cast<std::size_t>(index - 1)];
  return next.kind == kWordPunctuation && ControlInTable(table, next.LastPosition()) &&
         table.positions[static_cast<std::size_t>(next.LastPosition())].cls == kClassHyphen;
}

// The value of the first packed reading of n digits, or -1.
std::int32_t FirstReadingValue(const std::uint8_t* packed, int n) {
  // Zero is a possible reading, so failure needs its own value. Callers test for a negative result
  // before they combine the three-digit and two-digit parts.
  std::int32_t value = 0;
  return UnpackDigits(packed, value, n) == 0 ? value : -1;
}

void SetResultZip(LookupResult& result, std::int32_t zip) { result.SetZip(zip); }

}  // namespace

void LookupResult::SetZipText(const char* text) {
  if (text == nullptr) return;
  // At most five characters are taken and a shorter text is padded with blanks, so "123" fills the
  // field as "123" and two spaces. Characters of inputZip after the fifth are left as they were.
  const std::size_t n = strnlen(text, 5);
  std::memcpy(inputZip.data(), text, n);
  for (std::size_t i = n; i < 5; ++i) inputZip[i] = ' ';
}

// The answer is 2 for a military ZIP Code and 0 otherwise, so 0 covers both a ZIP Code on file and
// one without data. To tell these apart, read zip_on_file or the termination code. Both flags are
// cleared first, so they describe the latest call, while zip_kept is set here but not cleared.
int LastLineStage::ClassifyZip(std::int32_t zip) {
  AFBUF& a = Afbuf();
  a.zip_on_file = 0;
  a.military_zip = 0;
  // A last line without a ZIP Code (0) has no ZIP Code to find data for.
  if (zip == 0) return 0;
  if (HasZipEntry(zip) <= 0) {
    // The code is written only over 0, so a reason recorded earlier in the lookup survives.
    // FinishLastLine relies on this when it classifies a ZIP Code after having set its own code.
    if (CurrentResult() != nullptr && CurrentResult()->terminationCode == 0) CurrentResult()->terminationCode = kTermNoZipData;
    return 0;
  }
  if (DirectoryImageAccessors::IsZipOnFile(zip) > 0) {
    a.zip_on_file = 1;
    if (CurrentResult() != nullptr) {
      CurrentResult()->listedZipFlag = 1;
      CurrentResult()->listedZipLetter = 'O';
    }
    if (lookupOptions.Get(Option::kInputAddOnRules) == 0 && lookupOptions.Get(Option::kCycleNRules) == 0)
      a.zip_kept = 1;
    return 0;
  }
  if (IsZipFlag40(zip) > 0) {
    a.military_zip = 1;
    return 2;
  }
  return 0;
}

// The termination code is set before the ZIP Code is looked at, so all the ways out carry
// kTermMilitary. They differ in what else is filled in: nothing read, digits read but not
// completed, or a completed ZIP Code with its add-on.
void LastLineStage::FinishMilitaryLastLine() {
  AFBUF& a = Afbuf();
  LookupResult& result = *CurrentResult();
  result.terminationCode = kTermMilitary;
  if (a.zip_present == 0) {
    result.SetCityFromZip(0);
    return;
  }
  const std::int32_t z = CompleteMilitaryZip();
  if (z == 0) {
    a.last_line_doubtful = 1;
    result.SetCityFromZip(0);
    // With no completed ZIP Code the digits are still shown as they were read, and
    // last_line_doubtful marks the line.
    result.SetZipText(a.barcode_digits);
    return;
  }
  a.zip_kind = 4;
  a.military_zip = 1;
  a.zip = z;
  SetResultZip(result, z);
  result.SetCityFromZip(z);
  AddonFromReadings(result.assignedCodes);
  // The delivery point and record type are given only with an add-on. Without one the delivery
  // point is set to -1, and the record type code is left untouched in both the result and the
  // BFBUF.
  if (result.assignedCodes.zip4 == 0) {
    result.SetDeliveryPoint(-1);
    return;
  }
  if (lookupOptions.Get(Option::kPartialProfileRules) != 0) return;
  result.SetDeliveryPoint(kMilitaryDeliveryPoint);
  result.recordTypeCode = kMilitaryRecordType;
  Bfbuf().match.record_type_code = kMilitaryRecordType;
}

// Rebuilds the ZIP Code from the three-digit prefix of the first state candidate and the readings
// of the last two digits, keeping those that have an entry and resolve to one and the same city
// record. It returns true with either one ZIP Code found or the city alone settled. A false answer
// can leave scf_prefix or the city already changed.
bool LastLineStage::RepairZipWithCity() {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  int usable = 0;
  const int candidates = std::min(a.stateCandidateCount, AFBUF::kStateCandidates);
  for (int i = 0; i < candidates; ++i) usable += a.stateCandidates[static_cast<std::size_t>(i)].fromZipList == 0 ? 1 : 0;
  const StateCandidate& first = a.stateCandidates[0];
  if (usable != 1 || a.zip_present == 0 || first.junkCount != 0 || first.percent < kRepairCandidateScore ||
      first.prefixNumber <= 0 || !ControlInTable(table, first.startPosition) ||
      table.GroupAt(first.startPosition)->readablePercent < kRepairReadablePercent || a.zip2_count == 0 ||
      (a.zip2_readings[0][0] == '/' && a.zip2_readings[0][1] == '/')) {
    return false;
  }
  std::int32_t found = -1;
  std::int32_t cityRecord = -1;
  bool ambiguous = false;
  for (int r = 0; r < a.zip2_count && r < 4; ++r) {
    const char* digits = a.zip2_readings[r];
    const bool tensOpen = digits[0] == '/';
    const bool unitsOpen = digits[1] == '/';
    const int tens = tensOpen ? 0 : digits[0] - '0';
    const int units = unitsOpen ? 0 : digits[1] - '0';
    if (tens < 0 || tens > 9 || units < 0 || units > 9) continue;
    // A '/' marks an unread digit, which counts as 0 in the base and is then run through ten
    // values. With prefix 432, the reading "1/" gives base 43210 and step 1, so 43210 to 43219 are
    // tried; "/5" gives base 43205 and step 10, so 43205, 43215 and so on to 43295.
    const std::int32_t base = first.prefixNumber * 100 + tens * 10 + units;
    const int tries = tensOpen || unitsOpen ? 10 : 1;
    const int step = unitsOpen ? 1 : 10;
    for (int k = 0; k < tries; ++k) {
      const std::int32_t zip = base + k * step;
      const std::int32_t entry = HasZipEntry(zip);
      if (entry < 0) return false;
      if (entry == 0) continue;
      const std::int32_t record = DirectoryImageAccessors::ResolveZipCityArgs(-1, first.stateCode, zip);
      // Two ZIP Codes that lead to different city records contradict each other, so the whole
      // repair is given up rather than the first one being preferred.
      if (record < 0 || (cityRecord >= 0 && record != cityRecord)) return false;
      cityRecord = record;
      if (found < 0) {
        found = zip;
      } else if (zip != found) {
        // A second ZIP Code for the same city leaves the city certain but the ZIP Code open, so
        // the search goes on instead of failing.
        ambiguous = true;
      }
    }
  }
  a.scf_prefix = first.prefixNumber;
  if (found < 0) return false;
  a.city.Init(cityRecord, first.stateCode);
  if (!ambiguous) {
    std::int32_t n = DirectoryImageAccessors::GetZipCities(found, a.city.StateIndex(), a.zip_cities.data(), kZipCityRoom);
    // An answer of -1 is taken as an empty city list, while other negative values are failures.
    // AcceptZipAlone draws the same line.
    if (n == -1) n = 0;
    if (n < 0) return false;
    a.zip_city_count = n;
  }
  a.zip_city_index = -1;
  a.city_zip = 0;
  // When several ZIP Codes fit, a.zip keeps its old value and zip_unsettled sends FinishLastLine
  // down the branch that uses alternate_zip or leaves the ZIP Code out.
  a.zip_unsettled = ambiguous ? 1 : 0;
  if (!ambiguous) a.zip = found;
  a.city_name_code = first.nameRef;
  return true;
}

void LookupResult::SetNameFromText(std::span<const std::uint8_t> area, std::int32_t index) {
  // A negative index or a failed read leaves stateName as it was, so a name set earlier is not
  // blanked.
  if (index < 0) return;
  std::string codes;
  if (AppendCountedText(area, index, codes) < 0) return;
  SetFixedText(stateName, DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size()));
}

// The fallback once no span was decided: a ZIP Code that stands at the very end of the bottom line
// may be accepted without a printed city. Because no city confirms it, each part must have exactly
// one reading and no open digit. A refusal may still leave zip_position and the add-on fields
// changed.
bool LastLineStage::AcceptZipAlone(const CodeSpanList& spans) {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  if (a.zip_present == 0 || spans.count < 1) return false;
  const CodeSpan& span = spans.spans[0];
  a.zip_position = span.last;
  if (!ControlInTable(table, span.last) || table.WordAt(span.last) != 0 || a.zip_group_limit <= 0) return false;
  if (span.first != 0 || (span.form != 5 && span.form != 9)) return false;
  if (ReadZipDigits(span.last) < 0 || a.zip3_count > 1 || a.zip2_count > 1 || a.zip3_count < 1 || a.zip2_count < 1) {
    return false;
  }
  for (int i = 0; i < 5; ++i) {
    // The first three characters come from the three-digit reading and the last two from the
    // two-digit reading, so i = 3 looks at index 0 of the second.
    const char c = i < 3 ? a.zip3_readings[0][i] : a.zip2_readings[0][i - 3];
    if (c == '/') return false;
  }
  PackZipReadings();
  if (span.form == 9 || span.form == 10) {
    a.addon_position = span.first;
    a.addon_read = 1;
    ReadAddonDigits(span.first);
  }
  const std::int32_t three = FirstReadingValue(a.zip3_packed[0], 3);
  const std::int32_t two = FirstReadingValue(&a.zip2_packed[0], 2);
  if (three < 0 || two < 0) return false;
  const std::int32_t z = three * 100 + two;
  // A military ZIP Code skips the city and state lookup, and a.city keeps what it held. Otherwise
  // the city comes from the directory, and the state from the prefix: 43210 / 100 is 432, which
  // must have exactly one state entry, or the state would be a guess.
  if (ClassifyZip(z) != 2) {
    const std::int32_t city = DirectoryImageAccessors::ResolveZipCityArgs(-1, -1, z);
    if (city == -1) return false;
    a.zip_city_index = -1;
    std::int32_t n = DirectoryImageAccessors::GetZipCities(z, -1, a.zip_cities.data(), kZipCityRoom);
    if (n == -1) n = 0;
    if (n < 0) return false;
    a.zip_city_count = n;
    const std::int32_t scf = z / 100;
    if (DirectoryImageAccessors::GetScfInfoCount(scf) != 1) return false;
    const std::int32_t state = DirectoryImageAccessors::GetScfInfoByte(DirectoryImageAccessors::GetScfInfoOffset(scf), 0);
    if (state < 0) return false;
    a.city.Init(city, state);
  }
  a.zip = z;
  a.zip_kind = 1;
  a.zip_unsettled = 0;
  a.last_line_position = span.last;
  return true;
}

// A city text noted by the city step goes before the directory record, and the match buffer gets
// the city pair only in the record case. A city_name_code of -1 means that no state name text was
// noted, so the name is then taken from the state index, if there is one.
void LastLineStage::SetResultCity() {
  AFBUF& a = Afbuf();
  LookupResult& result = *CurrentResult();
  if (a.city_text_index != -1) {
    result.SetCityFromText(a.city_text, a.city_text_index, a.city_name_differs);
  } else if (a.city.CityEntry() >= 0 && a.city.StateIndex() >= 0) {
    result.SetCityFromRecord(a.city.CityEntry(), a.city.StateIndex(), true);
    Bfbuf().match.city_first = a.city.CityEntry();
    Bfbuf().match.city_second = a.city.StateIndex();
  }
  if (a.city_name_code == -1 && a.city.StateIndex() != -1) {
    result.SetNameFromCodeIndex(a.city.StateIndex());
  } else if (a.city_name_code != -1) {
    result.SetNameFromText(StateNameBlock(), a.city_name_code);
  }
}

namespace {

// kNext goes on to the following span and kLeave ends the loop undecided. kDecided depends on who
// returns it: from ExamineSpan it means that the digits were read and the state and city step may
// follow, from StateAndCityStep that the last line is settled.
enum class ControlLoopStep { kNext, kLeave, kDecided, kMilitary };

// What the span loop keeps between its iterations.
struct ControlLoopState {
  int found = -1;
  bool failed = false;
  bool kept = false;
  int spanPosition = 0;
  int spanForm = 0;
  // The values the line-score search set aside for the later spans.
  int savedZipPresent = 0;
  int savedSpanCount = 0;
  int savedTokenCount = 0;
  int savedZip3Count = 0;
  int savedZip2Count = 0;
  std::int32_t savedAlternateZip = 0;
  int savedAddonRead = 0;
};

// The ZIP Code tokens, in the order to try them, are the spans the loop
// examines; the state step reads the same list by index.
void TakeTokensAsSpans(AFBUF& a) {
  a.zip_spans = CodeSpanList{};
  // The count is held to the capacity of both arrays, since one is read and the other written by
  // the same index.
  const int n = std::clamp(a.zipTokenCount, 0, std::min(AFBUF::kZipTokens, CodeSpanList::kCapacity));
  for (int i = 0; i < n; ++i) {
    const ZipToken& t = a.zipTokens[static_cast<std::size_t>(i)];
    a.zip_spans.spans[static_cast<std::size_t>(i)] = {t.lowest, t.highest, t.carried, t.digitCount};
  }
  a.zip_spans.count = n;
  a.zip_present = n > 0 ? 1 : 0;
}

void StartIteration(AFBUF& a, ControlLoopState& s) {
  a.alternate_zip = 0;
  a.addon_read = 0;
  a.dp_read = 0;
  a.unreadable_zip_digits = 0;
  // The clearing above must come first, because the restored alternate_zip and addon_read replace
  // the zeros just written. The saved values are used once, and group_limit is not among them, so
  // the 0 left by the search is not undone here.
  if (!s.kept) return;
  s.kept = false;
  a.zip_present = s.savedZipPresent;
  a.zip_spans.count = s.savedSpanCount;
  a.zipTokenCount = s.savedTokenCount;
  a.zip3_count = s.savedZip3Count;
  a.zip2_count = s.savedZip2Count;
  a.alternate_zip = s.savedAlternateZip;
  a.addon_read = s.savedAddonRead;
}

// The line-score search: the first readable line, or the line after
// "UNITED STATES"; -1 when the loop should end.
int LineScoreSearch(AFBUF& a, const InputTextTable& table, ControlLoopState& s, int d) {
  if (a.group_limit < 1) return -1;
  int found = table.FirstReadableGroup(a.group_limit);
  if (found == 0 && table.groupCount > 1 && ReadsUnitedStates(table)) {
    found = 1;
  } else if (found < 0) {
    return -1;
  }
  // Only the search made before the spans has spans still to come, so only then are the ZIP Code
  // values set aside. The search after the last span has nothing to return to.
  if (d < 0) {
    s.savedZipPresent = a.zip_present;
    s.savedSpanCount = a.zip_spans.count;
    s.savedTokenCount = a.zipTokenCount;
    s.savedZip3Count = a.zip3_count;
    s.savedZip2Count = a.zip2_count;
    s.savedAlternateZip = a.alternate_zip;
    s.savedAddonRead = a.addon_read;
    s.kept = true;
  }
  // The line is now to be judged as one without a ZIP Code, so all that was read of one is zeroed.
  // The control loop is not cut short by this, as it runs on its own copy of the span count.
  a.zip_present = 0;
  a.zip_spans.count = 0;
  a.zipTokenCount = 0;
  a.zip3_count = 0;
  a.zip2_count = 0;
  a.group_limit = 0;
  a.alternate_zip = 0;
  a.addon_read = 0;
  s.found = found;
  return found;
}

// The word right before the ZIP Code names a street well enough that its
// line is a street line.
bool NamesAStreet(LastLineStage& engine, const WordAlternative& word) {
  AFBUF& a = engine.Afbuf();
  std::int32_t found = 0;
  if (a.city_search.SearchDirectoryForSpan(&found, kStreetLineSearchKind, kStreetLineSearchMode, word.first, 1, 1,
                                           engine.SearchStep(), engine.TextTable(), nullptr, 0,
                                           ControlTextArea(kStreetLineTextArea), nullptr) != 0 ||
      found < 1 || a.city_search.matches.empty()) {
    return false;
  }
  std::size_t best = 0;
  // When the search ranked its matches, order[0] names the best one; without a ranking the first
  // match stands.
  if (!a.city_search.order.empty()) best = static_cast<std::size_t>(a.city_search.order[0]);
  if (best >= a.city_search.matches.size()) return false;
  const DirectoryMatch& m = a.city_search.matches[best];
  const std::int64_t length = m.keyIndex;
  // A full score is six for each unit of length. With length 5 the full score is 30: a score of 22
  // gives 73 percent and passes, while 21 gives exactly 70 and does not. The length is tested
  // first because it is the divisor.
  return length > 0 && static_cast<std::int64_t>(m.score) * 100 / (length * 6) > kStreetLineLeastPercent;
}

// Span d examined: its digits read, or where the loop goes instead.
ControlLoopStep ExamineSpan(LastLineStage& engine, ControlLoopState& s, int d) {
  AFBUF& a = engine.Afbuf();
  const InputTextTable& table = engine.TextTable();
  const CodeSpan& span = a.zip_spans.spans[static_cast<std::size_t>(d)];
  if (!ControlInTable(table, span.last) || !ControlInTable(table, span.first)) return ControlLoopStep::kNext;
  const int line = table.WordAt(span.last);
  const WordGroup& group = *table.WordGroup(line);
  const int index = table.PositionEntry(span.last)->word;
  a.word_after_zip = HasWordAfterZip(table, line, index) ? 1 : 0;
  if (IsAddonBeforeDash(table, span)) return ControlLoopStep::kNext;
  s.spanPosition = span.last;
  a.zip_position = span.last;
  a.zip_end_position = span.first;
  // group_limit sinks to the lowest line a span was seen on, which bounds a later line-score
  // search. zip_group_limit works the other way: a span on that line or further up ends the loop.
  if (line < a.group_limit) a.group_limit = line;
  if (line >= a.zip_group_limit) return ControlLoopStep::kLeave;
  s.spanForm = span.form;
  // Five digits above the bottom line can belong to a street line. If the word printed just before
  // them names a street, the span is passed over and its line becomes the new upper limit for ZIP
  // Codes. The index test keeps index + 1 inside the group.
  if (span.form == 5 && line != 0 && index < group.wordCount - 1 &&
      NamesAStreet(engine, group.words[static_cast<std::size_t>(index + 1)])) {
    a.zip_group_limit = line;
    return ControlLoopStep::kNext;
  }
  int addonStart = span.first;
  if (span.form == 12 || span.form == 13) {
    a.dp_position = span.first;
    a.dp_read = 1;
    engine.ReadDeliveryPointDigits(span.first);
    // The low positions hold the end of the code, so the delivery point is read at span.first and
    // the add-on starts three positions further on: with span.first at 0, the add-on is read from
    // 3.
    addonStart = span.first + 3;
  }
  if (span.form > 8) {
    a.addon_position = addonStart;
    a.addon_read = 1;
    engine.ReadAddonDigits(addonStart);
  }
  if (engine.ReadZipDigits(span.last) < 0) {
    // The reject value outlives this span. If it is still there when the loop ends undecided,
    // FinishUndecidedLastLine reports it as the termination code.
    a.last_line_reject = 30;
    return ControlLoopStep::kNext;
  }
  engine.PackZipReadings();
  return ControlLoopStep::kDecided;
}

// A military state: the ZIP Code completed from its readings. The state
// step leaves the military state's code in its first candidate slot
// without counting a candidate (it answers 2 before the count is made), so
// the slot is read whatever the count says.
// The military last line's state word and the city word printed before it
// (APO, FPO or DPO), where the parsed input reads them as the input wrote
// them.
void NoteMilitaryWords(LastLineStage& engine) {
  AFBUF& a = engine.Afbuf();
  const InputTextTable& table = engine.TextTable();
  // Position 0 counts as "no state word" here, like a negative one. The bound is the smaller of
  // the table's count and the array size, and on an early return the search fields stay as they
  // were.
  if (a.state_position <= 0 || a.state_position >= std::min(table.positionCount, kInputTextSize)) return;
  const InputPosition& entry = *table.PositionEntry(a.state_position);
  if (entry.group < 0 || entry.group >= table.groupCount) return;
  const WordGroup& group = *table.WordGroup(entry.group);
  if (entry.word < 0 || entry.word >= group.wordCount || entry.word >= kMaxGroupWords) return;
  const WordAlternative& state = group.words[static_cast<std::size_t>(entry.word)];
  a.stateSearch = {a.stateCandidates[0].stateCode, state.first, state.length, 0};
  const int k = entry.word + 1;
  if (k >= group.wordCount || k >= kMaxGroupWords) return;
  const WordAlternative& city = group.words[static_cast<std::size_t>(k)];
  a.city_position = city.first;
  a.city_end_position = city.first + city.length - 1;
}

void TakeMilitaryState(LastLineStage& engine) {
  AFBUF& a = engine.Afbuf();
  a.military_zip = 1;
  // The state index must be stored before the name is set, since SetNameFromCodeIndex is given the
  // index read back from a.city.
  a.city.SetStateIndex(a.stateCandidates[0].stateCode);
  NoteMilitaryWords(engine);
  if (a.city_name_code != -1) {
    engine.CurrentResult()->SetNameFromText(engine.StateNameBlock(), a.city_name_code);
  } else {
    engine.CurrentResult()->SetNameFromCodeIndex(a.city.StateIndex());
  }
  engine.FinishMilitaryLastLine();
}

// The city step names the ZIP Code it confirmed (or, for a city in a
// restricted state, the five digits as read).
void TakeCityStepZip(AFBUF& a) {
  // A matchedZip of 0 means that the city step confirmed no ZIP Code. Then a.zip takes the digits
  // as read while city_zip stays 0, so the two fields differ in just that case.
  a.zip = a.matchedZip != 0 ? a.matchedZip : a.fiveDigitZip;
  a.city_zip = a.matchedZip;
}

// The state and the city of the line the argument stands for.
ControlLoopStep StateAndCityStep(LastLineStage& engine, int argument, void* lines, bool& failed) {
  // FindState settles where to go first: negative ends the loop, 1 tries the next span and 2 is
  // military. From city_processor a positive answer confirms the ZIP Code (2 again being
  // military), 0 means no confirmation and negative a failure. In the last two cases
  // RepairZipWithCity may still rescue the line, provided that a city was found.
  AFBUF& a = engine.Afbuf();
  const int r = engine.FindState(argument);
  if (r < 0) return ControlLoopStep::kLeave;
  if (r == 1) return ControlLoopStep::kNext;
  if (r == 2) return ControlLoopStep::kMilitary;
  if (a.city_search_hit == 0 && a.word_after_zip == 1) return ControlLoopStep::kNext;
  a.city_text = nullptr;
  const int cr = engine.city_processor(lines);
  if (cr > 0) {
    if (a.stateCandidateCount > 0) engine.Bfbuf().match.city_second = a.stateCandidates[0].stateCode;
    engine.Bfbuf().match.city_first = a.city.CityEntry();
    if (cr == 2) return ControlLoopStep::kMilitary;
    TakeCityStepZip(a);
    a.zip_kind = 3;
    return ControlLoopStep::kDecided;
  }
  if (cr == 0) {
    if (a.city_found == 0 || a.last_line_reject != 0 ||
        (a.city_found == 1 && a.city_search_hit == 1 && a.word_after_zip == 1)) {
      return ControlLoopStep::kNext;
    }
    if (engine.RepairZipWithCity()) {
      a.last_line_reject = 0;
      a.zip_kind = 2;
      return ControlLoopStep::kDecided;
    }
    a.last_line_reject = kTermNoCity;
    return ControlLoopStep::kLeave;
  }
  if (a.last_line_reject == 13 && a.city_found != 0 && engine.RepairZipWithCity()) {
    a.last_line_reject = 0;
    a.zip_kind = 2;
    return ControlLoopStep::kDecided;
  }
  failed = true;
  return ControlLoopStep::kLeave;
}

}  // namespace

namespace {

// The result's ZIP Code text: the five ZIP Code characters, then the add-on
// and the delivery point when they were read.
void SetReadZipText(LookupResult& result, const AFBUF& a) {
  std::size_t n = 5;
  if (a.addon_read != 0) n = a.dp_read != 0 ? 11 : 9;
  // The lengths are 5, 9 or 11, and the delivery point counts only when the add-on was read too.
  // The last byte of inputZip is kept out of reach, and a missing digit is written as a blank.
  n = std::min(n, result.inputZip.size() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = a.barcode_digits[i];
    result.inputZip[i] = c == '\0' ? ' ' : c;
  }
}

// The ZIP Code the input wrote: the five ZIP Code characters read, as a
// number; 0 when one of them is unreadable or its readings disagree.
void NoteInputZip(AFBUF& a) {
  std::int32_t zip = 0;
  for (int i = 0; i < 5; ++i) {
    const char c = a.barcode_digits[i];
    // One unreadable character voids the whole number: "432/0" gives 0, not a partial value. A
    // leading zero simply drops out, so "01234" becomes 1234.
    if (c < '0' || c > '9') {
      a.zip_input_word = 0;
      return;
    }
    zip = zip * 10 + (c - '0');
  }
  a.zip_input_word = zip;
}

// A ZIP+4 read on the decided last line is what the nine-digit path
// answers from: its digits and where its ZIP Code stands.
void NoteReadNineDigits(AFBUF& a) {
  if (a.addon_read == 0) return;
  // The length is bounded by the buffer size, so the digits can be read even if they fill the
  // buffer without a terminator.
  a.NoteNineDigitText(std::string_view(a.barcode_digits, strnlen(a.barcode_digits, sizeof a.barcode_digits)),
                      a.zip_position);
}

// Every word group before the street part is taken by the last line.
void MarkLastLineGroups(InputTextTable& table, int streetStart) {
  if (!ControlInTable(table, streetStart)) return;
  // The group where the street part begins is left unmarked: if it starts in group 2, groups 0 and
  // 1 are taken. A start of -1 marks nothing.
  const int g = table.WordAt(streetStart);
  for (int i = 0; i < g && i < table.groupCount; ++i) table.WordGroup(i)->status = kTakenByLastLine;
}

}  // namespace

// Returns 0 when the lookup can go on and 1 when it ends here. StreetStartFor needs
// last_line_position and zip_kind, so the last line must be settled before this is called.
int LastLineStage::FinishLastLine() {
  AFBUF& a = Afbuf();
  LookupResult& result = *CurrentResult();
  const InputTextTable& table = TextTable();
  if (ControlInTable(table, a.last_line_position)) result.cityLineIndex = table.WordAt(a.last_line_position);
  a.street_start = StreetStartFor(a.last_line_position, a.zip_kind);
  if (DirectoryImageAccessors::IsZipOnFile(a.zip) <= 0 && a.street_start == -1) {
    if (a.zip_kind != 1 && a.zip_kind != 2 && a.zip_present != 0 && a.last_line_doubtful == 0) {
      result.terminationCode = kTermNoInboundData;
    } else {
      result.terminationCode = kTermNoSort;
      if (a.zip_present == 0) a.zip = 0;
      // A doubtful last line does not stop here: it carries kTermNoSort on through the ZIP Code
      // steps below, and that code later returns 0.
      if (a.last_line_doubtful == 0) {
        SetResultCity();
        return 1;
      }
    }
  } else {
    MarkLastLineGroups(TextTable(), a.street_start);
  }
  if (a.zip_kind == 3 && a.city_word_flag == 0 && a.city_search_hit == 0 && a.unreadable_zip_digits != 0) {
    result.terminationCode = kTermNoSort;
    SetResultCity();
    if (a.zip_present == 0) a.zip = 0;
    return 1;
  }
  if (a.zip_unsettled == 0 && (a.zip_city_count == 0 || a.zip != 0)) {
    SetResultZip(result, a.zip);
    AddonFromReadings(result.assignedCodes);
    // Called for its side effects: it sets the on-file and military flags and, if no code is set
    // yet, kTermNoZipData. That is why the termination code is read again further down.
    ClassifyZip(a.zip);
  } else {
    a.city_zip = 0;
    const std::int32_t remembered = result.terminationCode;
    // ClassifyZip answers non-zero only for a military ZIP Code, so the alternate is used only if
    // it is one. The call can also set zip_kept, which the next line reads, and a termination
    // code, which is taken back if there was none before.
    if (a.alternate_zip == 0 || ClassifyZip(a.alternate_zip) == 0) {
      SetResultZip(result, a.zip_kept != 0 ? a.zip : 0);
      if (remembered == 0) result.terminationCode = 0;
    } else {
      SetResultZip(result, a.alternate_zip);
    }
  }
  const std::int32_t term = result.terminationCode;
  if (term == 0 || term == kTermNoInboundData || term == kTermNoSort) {
    if (a.zip_present != 0) {
      SetReadZipText(result, a);
      NoteReadNineDigits(a);
      NoteInputZip(a);
    }
    SetResultCity();
    // Of the three codes let through above, only kTermNoInboundData ends the lookup; 0 and
    // kTermNoSort both return 0.
    return term == kTermNoInboundData ? 1 : 0;
  }
  SetResultCity();
  return 1;
}

int LastLineStage::FinishUndecidedLastLine(int spanPosition, int spanForm) {
  AFBUF& a = Afbuf();
  LookupResult& result = *CurrentResult();
  result.terminationCode = a.last_line_reject != 0 ? a.last_line_reject : kTermNoSort;
  // Without this option an undecided line ends the lookup. With it, the first reading of the
  // digits is enough to go on, unless a part is missing or the ZIP Code comes out as 0. The
  // termination code set above stays in place even when 0 is returned.
  if (lookupOptions.Get(Option::kStreetMatchRules) == 0) return 1;
  const std::int32_t three = a.zip3_count > 0 ? FirstReadingValue(a.zip3_packed[0], 3) : -1;
  const std::int32_t two = a.zip2_count > 0 ? FirstReadingValue(&a.zip2_packed[0], 2) : -1;
  if (three < 0 || two < 0 || three * 100 + two == 0) return 1;
  const std::int32_t z = three * 100 + two;
  a.zip = z;
  if (lookupOptions.Get(Option::kZipMove) != 0 && DirectoryLookups::FindZipMove(z)) {
    a.zip_kept = 1;
    Bfbuf().zip_moved = 1;
  }
  a.zip_present = 1;
  // Counts back from the ZIP Code's last position over the digits of the span: position 8 with a
  // nine-digit form gives 0.
  a.zip_end_position = spanPosition - spanForm + 1;
  a.zip_kind = 1;
  SetResultZip(result, z);
  result.SetZipText(a.barcode_digits);
  NoteInputZip(a);
  return 0;
}

int LastLineStage::a_control_processor(void* lines) {
  ControlStepTimer timer(in_.lookup.stepTimer);
  AFBUF& a = Afbuf();
  // Declared after the timer and so destroyed before it: the line class is written while the timer
  // still runs.
  const LineClassOnExit lineClass(a);
  InputTextTable& table = TextTable();
  LookupResult& result = *CurrentResult();
  const std::span<const std::uint8_t> states = StateNameBlock();
  a.Start(&table, states.empty() ? nullptr : states.data(), GetIndexedTextEntry(kNameTextArea));
  if (a.state_source == nullptr) {
    result.terminationCode = kTermNoStateData;
    return 1;
  }
  if (lookupOptions.Get(Option::kCompactLists) != 0) {
    QuickLastLine quick;
    if (quick.Run(&table, &Database())) {
      const bool inTable = quick.group >= 0 && quick.group < table.groupCount;
      // The status is noted before AcceptQuickLastLine can change it, so that the group can be put
      // back if the quick line is not accepted.
      const int status = inTable ? table.WordGroup(quick.group)->status : 0;
      if (AcceptQuickLastLine(quick)) return 0;
      // A military last line is left to the full step, which takes its
      // military state: what the quick line wrote is taken back first.
      a.Start(&table, states.empty() ? nullptr : states.data(), GetIndexedTextEntry(kNameTextArea));
      result.quickPathMark = 0;
      if (inTable) table.WordGroup(quick.group)->status = status;
    }
  }
  int count = 0;
  FindZipTokens(count);
  TakeTokensAsSpans(a);
  count = a.zip_spans.count;
  ControlLoopState s;
  bool decided = false;
  // The loop has three phases. At -1 the bottom line is tried as a city and state of its own, if
  // the first ZIP Code stands higher up; 0 to count - 1 examine the spans; count is a last search
  // by line score. With no spans, the pass at -1 is skipped and d = 0 is already that search.
  for (int d = -1; d <= count && !decided; ++d) {
    StartIteration(a, s);
    int argument = d;
    bool search = d == count;
    if (d < 0) {
      const CodeSpan& first = a.zip_spans.spans[0];
      if (count == 0 || !ControlInTable(table, first.last) || table.WordAt(first.last) == 0 ||
          !HasCityStateForm(table)) {
        continue;
      }
      s.spanPosition = first.last;
      search = true;
    } else if (d < count) {
      const ControlLoopStep step = ExamineSpan(*this, s, d);
      if (step == ControlLoopStep::kNext) continue;
      if (step == ControlLoopStep::kLeave) break;
    }
    if (search && LineScoreSearch(a, table, s, d) < 0) break;
    // Once a line-score search has found a group, that group is passed on instead of the span
    // index.
    if (s.found >= 0) argument = s.found;
    const ControlLoopStep step = StateAndCityStep(*this, argument, lines, s.failed);
    if (step == ControlLoopStep::kMilitary) {
      TakeMilitaryState(*this);
      // Returns 0 although FinishMilitaryLastLine has set a termination code, so a caller has to
      // look at the code as well as at the return value.
      return 0;
    }
    if (step == ControlLoopStep::kLeave) break;
    decided = step == ControlLoopStep::kDecided;
  }
  if (decided) return FinishLastLine();
  // Tested before the ZIP Code is tried on its own, so that digits on a foreign last line are not
  // accepted as a ZIP Code.
  if (a.last_line_reject == kTermForeign) {
    result.terminationCode = kTermForeign;
    result.SetForeignDestination(1);
    return 1;
  }
  if (!AcceptZipAlone(a.zip_spans)) return FinishUndecidedLastLine(s.spanPosition, s.spanForm);
  if (s.failed) {
    result.terminationCode = kTermNoSort;
    return -1;
  }
  return FinishLastLine();
}
