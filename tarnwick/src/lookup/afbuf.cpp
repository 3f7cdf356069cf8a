#include "lookup/afbuf.h"

#include <cstring>

#include "support/text_services.h"

// The buffer's own resets and copies, and the per-lookup resets of its parts.

namespace {

// Exactly as long as the tag member, since Clear copies sizeof tag bytes from it.
constexpr char kAfbufTag[8] = {'A', 'F', 'B', 'U', 'F', ' ', ' ', '\0'};
constexpr std::size_t kNineDigits = 9;

// Both record numbers -1, the key text and its flag cleared.
void ResetLocator(RecordLocator& locator) {
  locator.SetCityEntry(-1);
  locator.SetStateIndex(-1);
  std::memset(locator.Key().code, 0, sizeof locator.Key().code);
  locator.Key().flag = 0;
}

// Resets the order and the match count and code only; the list object keeps the capacity it was
// built with.
void EmptySearch(IndexList& list) {
  list.ResetOrder();
  list.resultBlock.matchCount = 0;
  list.resultBlock.resultCode = 0;
}

}  // namespace

// The city's third word lies outside the locator, so the save and restore methods copy city_word
// separately.
void CopyRecordLocator(RecordLocator& to, const RecordLocator& from) {
  to.SetCityEntry(from.CityEntry());
  to.SetStateIndex(from.StateIndex());
  std::memcpy(to.Key().code, from.Key().code, sizeof to.Key().code);
  to.Key().flag = from.Key().flag;
}

void LastLineZipDecision::ClearZipDecision() {
  zip_unsettled = zip_kept = zip_on_file = military_zip = 0;
  zip = city_zip = zip_kind = 0;
  last_line_reject = 0;
  scf_prefix = 0;
  line_class = 0;
  last_line_tail_length = 0;
}

void LastLineTokenFields::ClearTokens() {
  zipTokenCount = 0;
  zipTokens.fill(ZipToken{});
  ClearStateArea();
}

void LastLineTokenFields::ClearStateArea() {
  stateCandidateCount = 0;
  stateCandidates.fill(StateCandidate{});
  stateFromZipPrefix = 0;
  singleZipState = 0;
  twoLetterBeforeZip = 0;
  lineCursor = 0;
  zipTokenPosition = cityStartPosition = 0;
  triedWordGroups = 0;
  lineCursorCopy = 0;
  last_line_doubtful = city_match_flag_a = city_match_flag_b = 0;
  cityHasOneZip = matchedZip = cityOnlyZip = 0;
  cityNameBlock = nullptr;
  cityNameRef = cityStateRef = -1;
  cityWeakMatch = 0;
  cityFlagBit = streetIndexCityUsed = 0;
  fiveDigitZip = 0;
}

void LastLineCityFields::ClearCity() {
  city_search_hit = 0;
  city_name_differs = 0;
  zip_city_count = 0;
  zip_city_index = -1;
  ResetLocator(city);
  city_exact = 0;
  city_word_flag = 0;
  city_step_word_c = 0;
  city_name_code = -1;
  city_text = nullptr;
  city_text_index = -1;
  EmptySearch(city_search);
  EmptySearch(city_search2);
  city_found = city_match_word = 0;
  city_step_flag_a = city_step_flag_b = city_step_flag_c = 0;
  for (RecordLocator& alternative : cityAlternatives) alternative.Init(-1, -1);
  cityAlternativeCount = 0;
  tiedZipsFlagged = 0;
  cityMark = -1;
}

void LineKindFields::ClearLineKind() {
  ResetLocator(result_city);
  street_start_copy = street_start = 0;
  puerto_rico = urbanization_word = urbanization_word2 = 0;
  urbanization_flag = 0;
  code.Init(nullptr, 0);
  route_request = RouteRequest{};
}

void LastLineZipReadings::ClearZipReadings() {
  zip_position = addon_position = dp_position = 0;
  zip_present = addon_read = dp_read = check_digit_ok = 0;
  zip_all_zero = zip_prefix_001 = 0;
  zip3_count = zip2_count = addon_count = dp_count = 0;
  std::memset(zip3_readings, 0, sizeof zip3_readings);
  std::memset(zip3_packed, 0, sizeof zip3_packed);
  std::memset(zip2_readings, 0, sizeof zip2_readings);
  std::memset(zip2_packed, 0, sizeof zip2_packed);
  std::memset(addon_packed, 0, sizeof addon_packed);
  std::memset(dp_packed, 0, sizeof dp_packed);
  std::memset(barcode_digits, 0, sizeof barcode_digits);
  zip_spans = CodeSpanList();
  group_limit = 6;
  alternate_zip = 0;
  zip_group_limit = 6;
  unreadable_zip_digits = addon_slashes = dp_slashes = 0;
  word_after_zip = 0;
  addon_value = 0;
  zipText.fill('\0');
}

std::array<std::int32_t*, LastLinePositions::kPositions> LastLinePositions::Positions() {
  return {&last_line_position, &city_end_position, &city_position, &zip_end_position, &state_position};
}

void LastLinePositions::ClearPositions() {
  for (std::int32_t* p : Positions()) *p = 0;
  stateSearch = StateSearchRecord{};
}

void AddressLineFields::ClearAddressLine() {
  nine_digit_text.clear();
  nine_digit_start = 0;
  address_line_position = 0;
  zip_flag40 = 0;
}

void AddressLineFields::NoteNineDigitText(std::string_view digits, std::int32_t start) {
  nine_digit_text.clear();
  nine_digit_start = 0;
  if (digits.size() < kNineDigits) return;
  if (!IsAllDigits(digits.data(), static_cast<int>(kNineDigits))) return;
  nine_digit_text.assign(digits.substr(0, kNineDigits));
  nine_digit_start = start;
}

void LastLineResultWords::ClearResultWords() {
  city_state_flag = 0;
  city_confirm_word = last_line_word = 1;
  zip_input_word = zip_source_word = 0;
  alternate_state_word = 0;
  alternate_state_number = -1;
  class_one_word = 0;
  matched_word_position = 0;
  matched_word_flag = 0;
}

void StreetAddressParts::ClearStreetParts() {
  area_flag = 0;
  area_position = 0;
  city_only = 0;
  po_box_zip = 0;
  zip_entry_text.clear();
  zip_entry_position = -1;
  zip_entry_end = -1;
  zip_list_byte = 0;
  secondary_present = secondary_value = secondary_count = 0;
  secondary_entries.clear();
  secondaryPosition = 0;
  secondaryWordSeen = 0;
  streetLinePosition = secondStreetLinePosition = 0;
  secondStreetLineFlag = 0;
  markedFlag = endNumberFlag = 0;
  markedPosition = 0;
  extra_line = 0;
  secondaryLength = 0;
  zipFromLineFlag = 0;
  range_flag = range_value = range_count = 0;
  range_entries.clear();
}

AFBUF::AFBUF() { Clear(); }

void AFBUF::Clear() {
  std::memcpy(tag, kAfbufTag, sizeof tag);
  state_source = nullptr;
  text_table = nullptr;
  name_source = nullptr;
  ClearZipDecision();
  ClearTokens();
  ClearCity();
  ClearLineKind();
  ClearZipReadings();
  ClearPositions();
  ClearAddressLine();
  ClearResultWords();
  ClearStreetParts();
}

// The three pointers are set after Clear, which nulls them. Only the addresses are kept and
// nothing is freed here, so the caller's data must outlive its use through this buffer.
void AFBUF::Start(InputTextTable* table, const std::uint8_t* stateData, const std::uint8_t* nameData) {
  Clear();
  text_table = table;
  state_source = stateData;
  name_source = nameData;
}

// There is one saved slot, so a second save replaces the first. Fields such as zip, zip_present
// and result_city are not part of it and stay at their cleared values after Clear and a restore.
void AFBUF::SaveLastLine() {
  CopyRecordLocator(saved_city, city);
  saved_city_word = city_word;
  saved_zip_kind = zip_kind;
  saved_addon_value = addon_value;
  saved_city_step_flag_a = city_step_flag_a;
  saved_city_step_flag_b = city_step_flag_b;
  saved_city_name_differs = city_name_differs;
  const auto positions = Positions();
  for (int i = 0; i < kPositions; ++i) saved_positions[static_cast<std::size_t>(i)] = *positions[static_cast<std::size_t>(i)];
  saved_addon_read = addon_read;
  saved_addon_count = addon_count;
  saved_zip_position = zip_position;
  std::memcpy(saved_barcode_digits, barcode_digits, sizeof saved_barcode_digits);
  // Byte 13 is forced to zero, so at most 12 characters survive, and the restored barcode_digits
  // is terminated too.
  saved_barcode_digits[sizeof saved_barcode_digits - 1] = '\0';
}

void AFBUF::RestoreLastLine() {
  CopyRecordLocator(city, saved_city);
  city_word = saved_city_word;
  zip_kind = saved_zip_kind;
  addon_value = saved_addon_value;
  city_step_flag_a = saved_city_step_flag_a;
  city_step_flag_b = saved_city_step_flag_b;
  city_name_differs = saved_city_name_differs;
  // The const covers the array of addresses, not the fields they point to, which the loop writes.
  const auto positions = Positions();
  for (int i = 0; i < kPositions; ++i) *positions[static_cast<std::size_t>(i)] = saved_positions[static_cast<std::size_t>(i)];
  addon_read = saved_addon_read;
  addon_count = saved_addon_count;
  zip_position = saved_zip_position;
  std::memcpy(barcode_digits, saved_barcode_digits, sizeof barcode_digits);
}

// Shares its slots with SaveLastLine, so a later SaveLastLine alone replaces the last-line part
// but leaves saved_line_class from here.
void AFBUF::SaveLineResults() {
  SaveLastLine();
  saved_line_class = line_class;
}

void AFBUF::RestoreLineResults() {
  RestoreLastLine();
  line_class = saved_line_class;
}
