#pragma once
// The city the last-line stage decides: the cities of the ZIP Code read
// (kept across lookups), the chosen city with its indicator word, how it
// matched, its name text, the two city searches, the cities as good as the
// best one and the city mark.

#include <array>
#include <cstdint>

#include "database/access/index_list.h"
#include "database/access/packed_code.h"

struct LastLineCityFields {
  static constexpr int kSearchCapacity = 32;
  static constexpr int kZipCities = 10;

  // Every field to its per-lookup value; zip_cities and the third word of
  // city are kept.
  void ClearCity();

  std::int32_t city_search_hit = 0;
  std::uint8_t city_name_differs = 0;
  std::array<RecordLocator, kZipCities> zip_cities;
  std::int32_t zip_city_count = 0;
  std::int32_t zip_city_index = -1;
  RecordLocator city;
  std::int32_t city_word = 0;  // the third word of city
  std::uint8_t city_exact = 0;
  std::uint8_t city_word_flag = 0;
  std::int32_t city_step_word_c = 0;
  std::int32_t city_name_code = -1;
  const std::uint8_t* city_text = nullptr;
  std::int32_t city_text_index = -1;
  // Both searches built for 32 matches.
  IndexList city_search{kSearchCapacity};
  IndexList city_search2{kSearchCapacity};
  std::int32_t city_found = 0;
  std::int32_t city_match_word = 0;
  std::uint8_t city_step_flag_a = 0;
  std::uint8_t city_step_flag_b = 0;
  std::uint8_t city_step_flag_c = 0;
  // Cities as good as the best one (city index, state code).
  static constexpr int kCityAlternatives = 10;
  std::array<RecordLocator, kCityAlternatives> cityAlternatives;
  std::int32_t cityAlternativeCount = 0;
  // Two equally good cities share a ZIP Code that both mark with flag 0x40.
  std::uint8_t tiedZipsFlagged = 0;
  // The city mark: the city step sets it to the city's first position when
  // it stores a city (-1 none; the city span's low and high positions are
  // city_position and city_end_position).
  std::int32_t cityMark = -1;
};
