#pragma once
// What the result finishing leaves of the match: its alternate ZIP Codes,
// the ZIP+4 match word (0: the add-on was not matched from a ZIP+4 record)
// and, read and cleared by the lookup pipeline, the word's companion.

#include <cstdint>

#include "database/access/zip_index_list.h"

struct MatchFinishingFields {
  // Every field to its per-lookup value.
  void ClearMatchFinishing() {
    alternateZips.Clear();
    zip4MatchWord = 0;
    zip4_match_companion = 0;
  }

  ZipIndexList alternateZips;
  std::int32_t zip4MatchWord = 0;
  std::int32_t zip4_match_companion = 0;
};
