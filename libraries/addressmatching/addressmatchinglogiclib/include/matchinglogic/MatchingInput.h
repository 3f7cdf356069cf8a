#pragma once
// One address as the caller supplied it: either a whole address block or
// separate fields (firm, urbanization, the two address lines, the last line
// or its city, state and ZIP Code), with the country, the addressee's name
// and, when the single-address task fills them, the parsed components. The
// tasks, the LACSLink engine and the address browser fill it; the matching
// module reads it.

#include <array>
#include <string>

#include "matchinglogic/ElementList.h"

namespace AddressMatching::MatchingLogic {

class CMatchingInput {
 public:
  CMatchingInput() = default;
  CMatchingInput(const CMatchingInput&) = default;
  CMatchingInput(CMatchingInput&&) noexcept = default;
  CMatchingInput& operator=(const CMatchingInput&) = default;
  CMatchingInput& operator=(CMatchingInput&&) noexcept = default;
  virtual ~CMatchingInput() = default;

  // Empties every text but Country and forgets the source record; the
  // extra fields stay.
  virtual void Clear();

  void SetAddressBlock(std::string text) { AddressBlock = std::move(text); }
  void SetAddressLine1(std::string text) { AddressLine1 = std::move(text); }
  void SetAddressLine2(std::string text) { AddressLine2 = std::move(text); }

  // Trims white space around every text but Country and upper-cases it
  // (ASCII letters only).
  void Normalize();

  // True when the address lines, firm, urbanization, last line, city, state
  // and ZIP Code are all empty (the block, the components, the country and
  // the name are not looked at): the input is then an address block.
  bool HasNoAddressFields() const;

  // LastLine when it is given; otherwise city, state and ZIP Code joined by
  // single blanks, or the city alone when it already ends in the state and
  // ZIP Code (a two-letter or missing state).
  std::string GetLastLine() const;

  // Field texts that came with the input.
  CElementTextList ExtraFields;
  std::string AddressBlock;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string Business;
  std::string Urbanization;
  // Parsed components (single-address task).
  std::string PrimaryNumber;
  std::string PreDirectional;
  std::string StreetName;
  std::string Suffix;
  std::string PostDirectional;
  std::string UnitDesignator;
  std::string UnitNumber;
  std::string ExtraComponent;
  std::string LastLine;
  std::string City;
  std::string State;
  std::string ZipCode;
  std::string Country;
  std::string FullName;
  // The caller's record this input was read from; never dereferenced here.
  const void* SourceRecord = nullptr;

 private:
  std::array<std::string*, 18> TextsButCountry();
};

}  // namespace AddressMatching::MatchingLogic
