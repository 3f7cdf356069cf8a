#pragma once
// The components of an address that came parsed already (the route
// forms of the OCR detail record copy them): each text terminated within
// its array, at most the width of its detail field.

#include <array>

struct PreParsedComponents {
  std::array<char, 11> primaryNumber{};
  std::array<char, 3> preDirectional{};
  std::array<char, 29> streetName{};
  std::array<char, 5> suffix{};
  std::array<char, 3> postDirectional{};
  std::array<char, 5> designator{};
  std::array<char, 9> secondaryNumber{};
  std::array<char, 9> secondReading{};
};
