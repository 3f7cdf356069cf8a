#pragma once
// The engine's input-side buffer of one lookup: the ZIP Code candidates of
// the parsed input, the digit readings of the ZIP Code, add-on and delivery
// point (with their doubtful characters), the city and state decided for
// the last line, where the last line's parts and the street part lie, and
// a saved copy of the last-line decision that outlives Clear.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/last_line_records.h"
#include "control/route_matching.h"
#include "database/access/index_list.h"
#include "database/access/packed_code.h"
#include "lookup/input_text_table.h"

class AFBUF {
 public:
  static constexpr int kSearchCapacity = 32;
  static constexpr int kZipCities = 10;
  static constexpr int kPositions = 5;
  // Readings of the ZIP Code's first three digits and of its last two.
  static constexpr int kZipPrefixReadings = 12;
  static constexpr int kZipSuffixReadings = 4;

  // Every locator at (-1, -1), both searches built for 32 matches, then
  // cleared.
  AFBUF();
  AFBUF(const AFBUF&) = delete;
  AFBUF& operator=(const AFBUF&) = delete;

  // Every field to its per-lookup value; the saved fields, zip_cities and
  // saved_city are kept, and so is the third word of city and result_city.
  void Clear();
  // Clear, then the parsed input and the directory's state and name data.
  void Start(InputTextTable* table, const std::uint8_t* stateData, const std::uint8_t* nameData);
  void SaveLastLine();
  // The state candidates and their marks, cleared for each ZIP Code token.
  void ClearStateArea();
  void RestoreLastLine();

  // The ZIP Code was decided from its digits alone.
  bool HasClassOne() const { return zip_kind == 1; }
  // A Puerto Rico street part begins earlier than when format analysis began.
  bool StreetStartMovedBack() const { return puerto_rico != 0 && street_start_copy > street_start; }
  // The best state candidate was read from the text, not taken from a ZIP
  // Code prefix's list.
  bool FirstCityCandidateUsable() const { return stateCandidates[0].fromZipList == 0; }

  char tag[8] = {};
  std::int32_t zip_unsettled = 0;
  // The city step's chosen match does not confirm the ZIP Code read: a
  // prefix digit mismatched (flag a) or the suffix pinned none of the
  // city's ZIP Codes (flag b); doubtful when either is set, and also when a
  // military ZIP Code could not be completed to exactly one.
  std::int32_t last_line_doubtful = 0;
  std::int32_t city_match_flag_a = 0;
  std::int32_t city_match_flag_b = 0;
  std::int32_t zip_kept = 0;
  std::int32_t zip_on_file = 0;
  std::int32_t military_zip = 0;
  std::int32_t city_search_hit = 0;
  std::int32_t zip = 0;
  std::int32_t city_zip = 0;
  std::int32_t zip_kind = 0;
  std::uint8_t city_name_differs = 0;
  std::array<RecordLocator, kZipCities> zip_cities;
  std::int32_t zip_city_count = 0;
  std::int32_t zip_city_index = -1;
  RecordLocator city;
  std::int32_t city_word = 0;  // the third word of city
  RecordLocator result_city;
  std::int32_t result_city_word = 0;
  std::int32_t street_start_copy = 0;
  std::int32_t street_start = 0;
  std::int32_t zip_position = 0;
  std::int32_t addon_position = 0;
  std::int32_t dp_position = 0;
  std::int32_t zip_present = 0;
  std::int32_t addon_read = 0;
  std::int32_t dp_read = 0;
  std::int32_t check_digit_ok = 0;
  std::uint8_t city_exact = 0;
  std::int32_t zip_all_zero = 0;
  std::int32_t zip_prefix_001 = 0;
  std::int32_t zip3_count = 0;
  std::int32_t zip2_count = 0;
  std::int32_t addon_count = 0;
  std::int32_t dp_count = 0;
  char zip3_readings[kZipPrefixReadings][3] = {};
  std::uint8_t zip3_packed[kZipPrefixReadings][2] = {};
  char zip2_readings[kZipSuffixReadings][2] = {};
  std::uint8_t zip2_packed[kZipSuffixReadings] = {};
  std::uint8_t addon_packed[8][2] = {};
  std::uint8_t dp_packed[8][2] = {};
  char barcode_digits[13] = {};
  std::uint8_t city_word_flag = 0;
  std::int32_t last_line_reject = 0;
  std::int32_t city_step_word_c = 0;
  std::int32_t last_line_position = 0;
  std::int32_t city_end_position = 0;
  std::int32_t city_position = 0;
  std::int32_t zip_end_position = 0;
  std::int32_t state_position = 0;
  const std::uint8_t* state_source = nullptr;
  std::int32_t city_name_code = -1;
  const std::uint8_t* city_text = nullptr;
  std::int32_t city_text_index = -1;
  InputTextTable* text_table = nullptr;
  CodeSpanList zip_spans;
  IndexList city_search{kSearchCapacity};
  IndexList city_search2{kSearchCapacity};
  std::int32_t group_limit = 6;
  std::int32_t city_found = 0;
  std::int32_t scf_prefix = 0;
  std::int32_t alternate_zip = 0;
  const std::uint8_t* name_source = nullptr;
  std::int32_t zip_group_limit = 6;
  std::int32_t unreadable_zip_digits = 0;
  std::int32_t addon_slashes = 0;
  std::int32_t dp_slashes = 0;
  std::int32_t city_match_word = 0;
  std::int32_t puerto_rico = 0;
  std::int32_t urbanization_word = 0;
  std::int32_t urbanization_word2 = 0;
  std::int32_t word_after_zip = 0;
  std::uint8_t urbanization_flag = 0;
  PackedCode code;
  RecordLocator saved_city;
  std::int32_t saved_city_word = 0;
  std::int32_t saved_zip_kind = 0;
  std::int32_t saved_addon_value = 0;
  std::int32_t addon_value = 0;
  std::array<std::int32_t, kPositions> saved_positions{};
  std::int32_t saved_addon_read = 0;
  std::int32_t saved_addon_count = 0;
  std::int32_t saved_zip_position = 0;
  char saved_barcode_digits[13] = {};
  std::uint8_t city_step_flag_a = 0;
  std::uint8_t saved_city_step_flag_a = 0;
  std::uint8_t city_step_flag_b = 0;
  std::uint8_t saved_city_step_flag_b = 0;
  std::uint8_t saved_city_name_differs = 0;
  std::uint8_t city_step_flag_c = 0;
  // The input's nine-digit ZIP Code text and where it starts; the line
  // class; the characters of the bottom line after the city; the city-state
  // flag; where the matched address line starts; the ZIP Code's directory
  // flag 0x40 taken for a street answer.
  std::string nine_digit_text;
  std::int32_t nine_digit_start = 0;
  // Takes the ZIP+4 read on the decided last line (the ZIP Code's five
  // digits and the add-on's four at the head of digits) as the nine-digit
  // text, with start the position of the ZIP Code in that line. Anything
  // but nine digits there leaves the text empty and the start 0.
  void NoteNineDigitText(std::string_view digits, std::int32_t start);
  std::int32_t line_class = 0;
  std::int32_t last_line_tail_length = 0;
  std::uint8_t city_state_flag = 0;
  std::int32_t address_line_position = 0;
  std::int32_t zip_flag40 = 0;
  // The number tokens that may be the ZIP Code, in the order to try them.
  static constexpr int kZipTokens = 5;
  std::int32_t zipTokenCount = 0;
  std::array<ZipToken, kZipTokens> zipTokens{};
  // Cities as good as the best one (city index, state code).
  static constexpr int kCityAlternatives = 10;
  std::array<RecordLocator, kCityAlternatives> cityAlternatives;
  std::int32_t cityAlternativeCount = 0;
  // Two equally good cities share a ZIP Code that both mark with flag 0x40.
  std::uint8_t tiedZipsFlagged = 0;
  // The state candidates of one ZIP Code token, best first.
  static constexpr int kStateCandidates = 6;
  std::int32_t stateCandidateCount = 0;
  std::array<StateCandidate, kStateCandidates> stateCandidates{};
  // A state read from the text is one of the ZIP Code prefix's states.
  std::int32_t stateFromZipPrefix = 0;
  // Exactly one candidate, confirmed by the prefix's states.
  std::int32_t singleZipState = 0;
  // The word just above the ZIP Code token has two letters.
  std::uint8_t twoLetterBeforeZip = 0;
  // Where the last line's reading has got to.
  std::int32_t lineCursor = 0;
  // The city step: the token and start positions it worked from, the word
  // groups tried for a special word, and what it decided (the city itself
  // goes to city, with city_word the directory's indicator word).
  std::int32_t zipTokenPosition = 0;
  std::int32_t cityStartPosition = 0;
  std::uint32_t triedWordGroups = 0;
  std::int32_t lineCursorCopy = 0;
  std::int32_t cityHasOneZip = 0;
  std::int32_t matchedZip = 0;
  std::int32_t cityOnlyZip = 0;
  const std::uint8_t* cityNameBlock = nullptr;
  std::int32_t cityNameRef = -1;
  std::int32_t cityStateRef = -1;
  std::int32_t cityWeakMatch = 0;
  std::uint8_t cityFlagBit = 0;
  std::uint8_t streetIndexCityUsed = 0;
  std::int32_t fiveDigitZip = 0;
  // What the street-name match evaluation reads of the last line: an area
  // address (its flag and the position of its area word), an answer from
  // the city alone (the ZIP Code written on the last line is zip_present,
  // the last line's kind zip_kind).
  std::uint8_t area_flag = 0;
  std::int32_t area_position = 0;
  std::uint8_t city_only = 0;
  // The route and box of the rural-route line, as read from its words.
  RouteRequest route_request;
  // The input's five ZIP Code characters as read ('/' unreadable).
  std::array<char, 6> zipText{};
  // The PO Box ZIP Code the last line names (0 none).
  std::int32_t po_box_zip = 0;
  // The ZIP entry of the last line as the street steps list it: its text
  // (the ZIP Code first), the positions where it starts and ends, and the
  // byte that lets a street start right at it empty the list.
  std::string zip_entry_text;
  std::int32_t zip_entry_position = -1;
  std::int32_t zip_entry_end = -1;
  std::uint8_t zip_list_byte = 0;
  // The secondary numbers read from the input: a present flag, a value
  // word and entries of four bytes each.
  std::int32_t secondary_present = 0;
  std::int32_t secondary_value = 0;
  std::int32_t secondary_count = 0;
  std::vector<std::uint8_t> secondary_entries;
  // What the street step reads of a secondary address part besides
  // whether the input has one (secondary_present): where it starts, and
  // whether its word was seen.
  std::int32_t secondaryPosition = 0;
  std::uint8_t secondaryWordSeen = 0;
  // Where the parse put the address parts (positions, 0 none): the street
  // line and a second street line (with its flag); the city mark (the
  // city step sets it to the city's first position when it stores a city,
  // -1 none; the city span's low and high positions are city_position and
  // city_end_position); a marked word of the last line and its mark; the
  // state search record (state value, position, length, status word: 0
  // found, which is also whether state_position holds a found state); the
  // end-number flag (the house number ends the street line).
  std::int32_t streetLinePosition = 0;
  std::int32_t secondStreetLinePosition = 0;
  std::uint8_t secondStreetLineFlag = 0;
  std::int32_t cityMark = -1;
  std::int32_t markedPosition = 0;
  std::uint8_t markedFlag = 0;
  struct StateSearchRecord {
    std::int32_t stateValue = 0;
    std::int32_t position = 0;
    std::int32_t length = 0;
    std::int32_t status = -1;
  };
  StateSearchRecord stateSearch;
  std::uint8_t endNumberFlag = 0;
  // Set when the address has a line beside the delivery line and the
  // last line (an extra line): the street step then keeps to the input's
  // ZIP Code.
  std::int32_t extra_line = 0;
  // The number of positions the secondary address part spans from its
  // position on.
  std::int32_t secondaryLength = 0;
  // The mark of a ZIP Code taken from an input line (the urbanization span
  // of a Puerto Rico address is urbanization_word and urbanization_word2).
  std::int32_t zipFromLineFlag = 0;
  // The range block of the line: a flag word, and when it is set a value
  // word and entries of four bytes each (their count).
  std::int32_t range_flag = 0;
  std::int32_t range_value = 0;
  std::int32_t range_count = 0;
  std::vector<std::uint8_t> range_entries;
  // What the engine core reads of the last line besides the fields above
  // (0 none unless said otherwise): the address-line word (the position
  // where the matched address line starts, the same word as
  // address_line_position); the city-confirm and last-line words (no step
  // of the lookup decides them: they stay 1, so that the city-state-ZIP
  // check flags no answer by them); the ZIP-input word (the input's ZIP
  // Code) and the ZIP-source word; the alternate-state word and the alternate state number (-1 none; the
  // state the result's city check found); the class-1 word; and the
  // matched word's position with its flag.
  std::int32_t& address_line_word = address_line_position;
  std::int32_t city_confirm_word = 1;
  std::int32_t last_line_word = 1;
  std::int32_t zip_input_word = 0;
  std::int32_t zip_source_word = 0;
  std::int32_t alternate_state_word = 0;
  std::int32_t alternate_state_number = -1;
  std::int32_t class_one_word = 0;
  std::int32_t matched_word_position = 0;
  std::uint8_t matched_word_flag = 0;
  // The line results of the first control step: the last line
  // (SaveLastLine) and its line class. Saved after the step, and given
  // back on a repeated pass over the same input in place of the step; the
  // saved copy outlives Clear.
  void SaveLineResults();
  void RestoreLineResults();
  std::int32_t saved_line_class = 0;

 private:
  std::array<std::int32_t*, kPositions> Positions();
};

// Copies both record numbers, the key text (7 bytes) and its flag.
void CopyRecordLocator(RecordLocator& to, const RecordLocator& from);
