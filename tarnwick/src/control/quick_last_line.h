#pragma once
// A plain last line of city, two-letter state and five-digit ZIP Code, as
// the fast last-line reading (LastLineCheck) finds it: the record the first
// control step takes the last line from at once when the street-data index
// is in use.

#include <cstdint>

class AmsDatabase;
class InputTextTable;
struct WordAlternative;

struct QuickLastLine {
  // The fast reading over the table's first word group; true when a name
  // matched, the members then describing the last line.
  bool Run(const InputTextTable* table, AmsDatabase* database);

  std::int32_t zip = 0;
  // The word group of the last line.
  int group = 0;
  // The matched name record's list of names (length-byte names).
  const std::uint8_t* city_text = nullptr;
  // The city and state of the city/state record: the value filed with the
  // matched name record, and the two-letter code's index.
  std::int32_t city_first = -1;
  std::int32_t city_second = -1;
  const WordAlternative* city_word = nullptr;
  const WordAlternative* state_word = nullptr;
  // The characters of the city text compared.
  std::int32_t city_length = 0;
};
