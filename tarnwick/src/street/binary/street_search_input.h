#pragma once
// What the street matching knows of the inquiry's primary (house) number
// and of the street it is matched against: the readings of the number, the
// profile of the street's records (the suffix and directional codes that
// occur, the span of its house numbers, the range kinds) and the length
// statistics of its grid and text ranges. The candidate pool's header
// holds the street's first record, record count and house-number span.
// Its fields stand in parts, by the steps that leave them.

#include "street/binary/house_number_reading_fields.h"
#include "street/binary/number_assignment_fields.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_name_end_fields.h"
#include "street/binary/street_profile_fields.h"

struct StreetSearchInput : public HouseNumberReadingFields,
                           public StreetProfileFields,
                           public StreetNameEndFields,
                           public NumberAssignmentFields {
  // The input has no usable house number: no forms, and no text or grid
  // readings when the street has such records (the statistics' seen flags).
  void MarkNumberMissing() {
    formCount = 0;
    numberAbsent = 1;
    if (statistics.gridSeen != 0 || statistics.textSeen != 0) {
      ClearReadings();
      FailGridReadings(0);
    }
  }
};
