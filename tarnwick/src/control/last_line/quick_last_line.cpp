// The quick last line of the first control step: found by the fast
// last-line reading, taken into the AFBUF and the result unless its ZIP
// Code is military.
#include "control/quick_last_line.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "control/last_line/last_line_stage.h"
#include "control/last_line_check.h"
#include "database/access/directory_accessors.h"
#include "database/access/loaded_directory.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "support/decimal_text.h"

namespace {

constexpr int kQuickZipKind = 3;
constexpr int kQuickTakenByLastLine = 2;
constexpr int kQuickMilitaryZip = 2;
constexpr int kQuickZipDigits = 5;

}  // namespace

bool QuickLastLine::Run(const InputTextTable* table, AmsDatabase* database) {
  LastLineCheck check(table, database);
  if (!check.Run()) return false;
  zip = check.zip;
  group = 0;
  city_text = check.nameText;
  city_first = check.nameValue;
  city_second = check.codeIndex;
  city_word = check.nameWord;
  state_word = check.codeWord;
  city_length = check.nameLength;
  return true;
}

bool LastLineStage::AcceptQuickLastLine(const QuickLastLine& q) {
  AFBUF& a = Afbuf();
  LookupResult& result = *CurrentResult();
  InputTextTable& table = TextTable();
  a.city_text_index = 0;
  a.city_name_code = -1;
  result.SetZip(q.zip);
  a.zip_on_file = 0;
  result.terminationCode = 0;
  result.quickPathMark = 1;
  a.street_start = SetAnalysisStart(0);
  if (a.street_start == -1 && q.group >= 0 && q.group < table.groupCount) {
    a.street_start = table.GroupStart(q.group) + table.GroupLength(q.group);
  }
  a.military_zip = 0;
  a.city.Set(q.city_first, q.city_second, &LoadedDirectory());
  char digits[kDecimalTextRoom];
  const std::size_t length = ZeroFilledDecimalText(q.zip % 100000, 5, digits);
  std::memcpy(a.barcode_digits, digits, length + 1);
  a.barcode_digits[kQuickZipDigits] = '\0';
  result.SetZipText(a.barcode_digits);
  a.state_position = q.state_word != nullptr ? q.state_word->first : 0;
  if (q.state_word != nullptr) a.stateSearch = {q.city_second, q.state_word->first, q.state_word->length, 0};
  a.city_position = q.city_word != nullptr ? q.city_word->first : 0;
  a.city_end_position = a.city_position + q.city_length - 1;
  a.last_line_position = a.city_end_position;
  a.city_match_flag_b = 0;
  a.city_match_flag_a = 0;
  a.last_line_doubtful = 0;
  a.city_zip = q.zip;
  a.zip = q.zip;
  a.zip_input_word = q.zip;
  a.city_text = q.city_text;
  a.zip_kind = kQuickZipKind;
  a.addon_read = 0;
  a.zip_present = 1;
  a.city_exact = 1;
  if (q.group >= 0 && q.group < table.groupCount) table.WordGroup(q.group)->status = kQuickTakenByLastLine;
  SetResultCity();
  // A military ZIP Code is left to the full step also when it is on file:
  // only that step takes the military state the military search needs.
  const bool military = ClassifyZip(q.zip) == kQuickMilitaryZip || IsZipFlag40(q.zip) > 0;
  return !military;
}
