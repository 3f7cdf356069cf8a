#pragma once
// Where a ZIP+4 reverse-lookup answer lies: its finance number, city names,
// state, county, congressional district, last-line keys and the directory
// entries it came from, as the detail cursors set them.

#include <cstdint>
#include <string>

class Zip4DetailPlaceFields {
 public:
  void SetFinanceNumber(std::int32_t number);
  void SetCountyCode(std::int16_t code) { CountyCode = code; }
  void SetCityName(const std::string& text) { CityName = text; }
  void SetPreferredCityName(const std::string& text) { PreferredCityName = text; }
  void SetStateAbbreviation(const std::string& text) { StateAbbreviation = text; }
  void SetLastLineKey(const std::string& text) { LastLineKey = text; }
  void SetAlternateLastLineKey(const std::string& text) { AlternateLastLineKey = text; }
  void SetCityEntry(std::int16_t entry) { CityEntry = entry; }
  void SetHeaderGroup(std::int16_t group) { HeaderGroup = group; }
  void SetHeaderOrdinal(std::int16_t ordinal) { HeaderOrdinal = ordinal; }
  // "AL" for 0, "99" for '>', else two digits.
  void SetCongressionalDistrict(std::uint8_t district);
  // The spellings of a state of the state table; -1 (or an index outside
  // the table) leaves the names and stores -1.
  void SetStateByIndex(std::int32_t index);
  // 999 for district "99".
  std::int32_t GetCountyCode() const;

  std::string FinanceNumber;
  std::string CityName;
  std::string PreferredCityName;
  std::int32_t PreferredCityEntry = 0;
  std::string StateName;
  std::string StateAbbreviation;
  std::int16_t CountyCode = 0;
  std::string CongressionalDistrict;
  std::string LastLineKey;
  std::string AlternateLastLineKey;
  std::int16_t StateIndex = -1;
  std::int16_t CityEntry = -1;
  std::int16_t HeaderGroup = -1;
  std::int16_t HeaderOrdinal = -1;
};
