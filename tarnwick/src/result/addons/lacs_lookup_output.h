#pragma once
// The output record of one LACSLink lookup as the lookup result keeps it:
// blank-filled fixed-width texts and the return code as a string.

#include <array>
#include <string>

namespace lacs {

struct LookupOutput {
  LookupOutput() { Reset(); }
  // Every text blanks, the return code "Invalid".
  void Reset();

  std::array<char, 50> deliveryLine{};
  std::array<char, 10> primaryNumber{};
  std::array<char, 2> preDirectional{};
  std::array<char, 28> streetName{};
  std::array<char, 4> suffix{};
  std::array<char, 2> postDirectional{};
  std::array<char, 4> unitDesignator{};
  std::array<char, 8> secondaryNumber{};
  std::array<char, 50> lastLine{};
  std::array<char, 28> city{};
  std::array<char, 2> state{};
  std::array<char, 4> carrierRoute{};
  char recordTypeLetter = ' ';
  // ZIP (5), add-on (4) and delivery point (2).
  std::array<char, 11> zipCodes{};
  std::array<char, 28> urbanization{};
  std::string returnCode;
  // ZIP Code (5), add-on (4), delivery point (2) and check digit (1).
  std::array<char, 12> zipBlock{};
};

}  // namespace lacs
