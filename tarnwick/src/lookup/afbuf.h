#pragma once
// The engine's input-side buffer of one lookup: the ZIP Code candidates of
// the parsed input, the digit readings of the ZIP Code, add-on and delivery
// point (with their doubtful characters), the city and state decided for
// the last line, where the last line's parts and the street part lie, and
// a saved copy of the last-line decision that outlives Clear. Its fields
// stand in parts, by the stage that writes them (afbuf_parts/).

#include <cstdint>

#include "lookup/afbuf_parts/address_line_fields.h"
#include "lookup/afbuf_parts/last_line_city_fields.h"
#include "lookup/afbuf_parts/last_line_positions.h"
#include "lookup/afbuf_parts/last_line_result_words.h"
#include "lookup/afbuf_parts/last_line_token_fields.h"
#include "lookup/afbuf_parts/last_line_zip_decision.h"
#include "lookup/afbuf_parts/last_line_zip_readings.h"
#include "lookup/afbuf_parts/line_kind_fields.h"
#include "lookup/afbuf_parts/saved_last_line.h"
#include "lookup/afbuf_parts/street_address_parts.h"
#include "lookup/input_text_table.h"

class AFBUF : public LastLineZipDecision,
              public LastLineTokenFields,
              public LastLineCityFields,
              public LineKindFields,
              public LastLineZipReadings,
              public LastLinePositions,
              public SavedLastLine,
              public AddressLineFields,
              public LastLineResultWords,
              public StreetAddressParts {
 public:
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
  void RestoreLastLine();
  // The line results of the first control step: the last line
  // (SaveLastLine) and its line class. Saved after the step, and given
  // back on a repeated pass over the same input in place of the step; the
  // saved copy outlives Clear.
  void SaveLineResults();
  void RestoreLineResults();

  char tag[8] = {};
  // What Start hands the buffer: the directory's state and name data and
  // the parsed input.
  const std::uint8_t* state_source = nullptr;
  InputTextTable* text_table = nullptr;
  const std::uint8_t* name_source = nullptr;
};

// Copies both record numbers, the key text (7 bytes) and its flag.
void CopyRecordLocator(RecordLocator& to, const RecordLocator& from);
