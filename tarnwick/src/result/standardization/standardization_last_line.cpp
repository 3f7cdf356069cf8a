// The output city and state and the last line of the standardized output:
// the single-line box test, the city from the directory or the input, the
// city abbreviation, and the ZIP Code part with its add-on and delivery
// point.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "database/data_files/standard_cities_file.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/engine_conversions.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "support/decimal_text.h"
#include "support/fixed_text.h"

namespace {

constexpr std::size_t kCityTextLimit = 128;
// A city key: six characters.
constexpr std::size_t kCityKeyLength = 6;

// Whether the class-2 positions from the last down to position 1 spell a
// leading part of "POBOX" or "RRT" (any reading of a position counts).
bool SpellsBoxOrRoute(const InputTextTable& table) {
  const char* word = nullptr;
  std::size_t next = 0;
  for (int p = table.positionCount - 1; p >= 1; --p) {
    if (table.PositionEntry(p)->cls != kClassLetter) continue;
    if (word == nullptr) {
      if (table.CanReadAs(p, 'P', false)) word = "POBOX";
      else if (table.CanReadAs(p, 'R', false)) word = "RRT";
      else return false;
      next = 1;
      continue;
    }
    if (word[next] == '\0') return true;
    if (!table.CanReadAs(p, word[next], false)) return false;
    ++next;
  }
  return true;
}

bool IsFiveDigitText(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The ZIP Code as the input wrote it (five characters at most, without the
// blanks that pad a shorter one).
std::string LastLineInputZip(const LookupResult& r) {
  std::string text(FixedText(r.inputZip.data(), 5));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The name of the ZIP Code's own city (alias links followed); empty when
// the directory gives none.
std::string LastLinePreferredCity(std::int32_t zip) {
  std::int32_t state = -1;
  const std::int32_t city = AmsDatabase::ResolveZipCity(-1, state, zip);
  std::string name;
  if (city < 0 || state < 0 || !AmsDatabase::GetStateCityName(city, state, name)) name.clear();
  return name;
}

}  // namespace

// Step 9's single-line case: true when the last line is not to be stored
// (an input of one short word group that reads as a box or route line).
bool StandardizationBuilder::SingleLineLeavesCity() const {
  const InputTextTable& table = *inputText_;
  if (table.groupCount != 1 || table.WordGroup(0)->wordCount > 3) return false;
  const int kind = GroupLexiconKind(0, 0);
  if (GroupLexiconCount(0) == 1 && (kind == 2 || kind == 3)) return true;
  if (table.positionCount == 1) return true;
  return SpellsBoxOrRoute(table);
}

// The output city starts as the city the input's last line named (the
// result keeps it apart from the city the lookup settled on), empty when
// the input named none; the output state is the result's state.
void StandardizationBuilder::ChooseOutputCity(bool& storeLastLine) {
  StandardizationFields& f = Fields();
  const LookupResult& r = *result_;
  storeLastLine = true;
  SetFixedText(f.outputCity, FixedText(r.cityNameCopy));
  SetFixedText(f.outputState, FixedText(r.stateName));
  if (FixedText(f.outputCity).empty()) {
    if (inputText_->groupCount == 1 && inputText_->WordGroup(0)->wordCount <= 3 && SingleLineLeavesCity()) {
      storeLastLine = false;
      ClearFixedText(f.outputState);
      return;
    }
    SetFixedText(f.outputCity, FixedText(r.cityName));
    return;
  }
  const bool keepInputCity = lookupOptions.Get(Option::kKeepInputCity) != 0 && afbuf_->zip_kind == 3;
  result_->footnoteConditions.inputCityKept = keepInputCity ? 1 : 0;
  if ((r.recordTypeCode & 0x3F) == 0 && !keepInputCity) {
    SetFixedText(f.outputCity, FixedText(r.cityName));
  }
}

// The city as the input wrote it, from the position after the state to
// the end of its word group.
std::string StandardizationBuilder::InputCityText() const {
  const InputTextTable& table = *inputText_;
  const int state = afbuf_->state_position;
  int start = 0;
  if (state >= 0 && state < table.positionCount) {
    const WordAlternative* at = table.AlternativeAt(state);
    start = state;
    if (at == nullptr || !table.IsLastAlternative(*at)) {
      while (start < table.positionCount && table.PositionEntry(start)->cls != kClassSeparator) ++start;
      if (start >= table.positionCount) return {};
    }
  }
  const ::WordGroup* group = table.GroupAt(start);
  const int end = group->words[0].first + group->charCount - 1;
  if (start == state) return {};
  if (afbuf_->zip_present != 0 && afbuf_->city_end_position == end && end >= 0 && end < table.positionCount) {
    const WordAlternative* last = table.AlternativeAt(end);
    if (last != nullptr && (last->kind == 1 || last->kind == 3)) return {};
  }
  if (end < start || end >= table.positionCount) return {};
  return table.PlainText(start, end);
}

// Step 10: the city of the last line, perhaps abbreviated.
std::string StandardizationBuilder::LastLineCity(bool& abbreviated) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const AFBUF& a = *afbuf_;
  abbreviated = false;
  if (r.assignedCodes.deliveryPoint == -1 && r.assignedCodes.zip4 == 0 && a.zip_present != 0 &&
      a.cityHasOneZip == 0 && r.dpv.Confirmation() == ' ') {
    std::string city = InputCityText();
    return city.size() >= kCityTextLimit ? std::string() : city;
  }
  const bool abbreviations =
      lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0;
  if (!abbreviations || engine_->lookupContext.standardizationSwitch == 0) return std::string(FixedText(f.outputCity));
  // The key is the city key the finishing gave the answer (its record's
  // city code).
  std::string key(FixedText(reinterpret_cast<const char*>(r.cityKey.code), kCityKeyLength));
  const RecordLocator& city = a.city;
  const RecordLocator& second = a.result_city;
  if (a.zip_kind == 3 && a.streetIndexCityUsed == 0 && a.tiedZipsFlagged == 0 && f.aliasCityFlag == 0 &&
      second.CityEntry() != -1 && second.StateIndex() != -1 && second.CityEntry() == city.CityEntry() &&
      second.StateIndex() == city.StateIndex()) {
    char code[8] = {};
    std::copy(second.Key().code, second.Key().code + 7, code);
    key = UnpackPackedCode(database_, code);
  }
  std::string abbreviation;
  AmsDatabase::GetCityAbbreviation(abbreviation, key);
  if (abbreviation.empty()) return std::string(FixedText(f.outputCity));
  SetFixedText(f.outputCity, abbreviation);
  abbreviated = true;
  return abbreviation;
}

// Step 13: the ZIP Code part of the last line.
void StandardizationBuilder::AppendLastLineZip(std::string& line) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const AFBUF& a = *afbuf_;
  const ZipCodeTriple codes = r.assignedCodes;
  char zip5[kDecimalTextRoom];
  ZeroFilledDecimalText(codes.zip, 5, zip5);
  if (codes.deliveryPoint == -1 && codes.zip4 == 0 && a.zip_present != 0 && a.last_line_doubtful != 0) {
    const std::string input = LastLineInputZip(r);
    const bool onFile = !input.empty() && AmsDatabase::IsZipOnFile(std::atoi(input.c_str())) != 0;
    const std::int32_t type = r.recordTypeCode & 0x3F;
    if (codes.zip != 0 && (!onFile || type != 0)) {
      AppendBounded(line, " ");
      AppendBounded(line, zip5);
    } else if (onFile) {
      r.SetZip(0);
      f.zipWithdrawn = 1;
    } else if (codes.zip == 0) {
      if (lookupOptions.Get(Option::kProfileNineRules) != 0 && input.size() == 5 && IsFiveDigitText(input)) {
        r.SetZip(std::atoi(input.c_str()));
      }
      AppendBounded(line, " ");
      AppendBounded(line, input);
    }
    return;
  }
  char text[1 + kDecimalTextRoom];
  if (codes.zip != 0) {
    AppendBounded(line, " ");
    AppendBounded(line, zip5);
    text[0] = '-';
    if (codes.zip4 > 0) AppendBounded(line, {text, 1 + ZeroFilledDecimalText(codes.zip4, 4, text + 1)});
    if (codes.deliveryPoint >= 0) AppendBounded(line, {text, 1 + ZeroFilledDecimalText(codes.deliveryPoint, 2, text + 1)});
  } else if (a.matchedZip != 0) {
    text[0] = ' ';
    AppendBounded(line, {text, 1 + ZeroFilledDecimalText(a.matchedZip, 0, text + 1)});
  }
}

// Step 11: a ZIP+4 whose city the standard-cities list does not give for
// its ZIP Code takes the preferred city.
void StandardizationBuilder::ApplyStandardCities(std::string& city, bool abbreviated) {
  const LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  if (r.assignedCodes.zip == 0 || standardCities_ == nullptr || r.assignedCodes.zip4 == 0 || abbreviated) return;
  char zip[kDecimalTextRoom];
  ZeroFilledDecimalText(r.assignedCodes.zip, 5, zip);
  if (standardCities_->Check(zip, city.c_str()) != StandardCitiesFile::kNotListed) return;
  SetFixedText(f.preferredCity, LastLinePreferredCity(r.assignedCodes.zip));
  const std::string preferred(FixedText(f.preferredCity));
  if (city != preferred) {
    cityReplaced_ = 1;
    f.cityChangedToPreferred = 1;
  }
  city = preferred;
  SetFixedText(f.outputCity, preferred);
}

// Steps 9 to 13: output city and state, city and state texts, last line.
void StandardizationBuilder::BuildLastLine() {
  StandardizationFields& f = Fields();
  bool storeLastLine = true;
  ChooseOutputCity(storeLastLine);
  bool abbreviated = false;
  std::string line = LastLineCity(abbreviated);
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  f.cityText = line;
  ApplyStandardCities(line, abbreviated);
  NormalizeOutputText(line);
  if (!line.empty()) AppendBounded(line, " ");
  AppendBounded(line, FixedText(f.outputState));
  f.stateText = std::string(FixedText(f.outputState));
  NormalizeOutputText(line);
  AppendLastLineZip(line);
  NormalizeOutputText(line);
  if (storeLastLine) SetFixedText(f.lastLine, line);
}
