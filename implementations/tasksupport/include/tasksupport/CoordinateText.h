#pragma once
// The text of a geocode coordinate as the tasks write it.

#include <cstdio>
#include <string>

namespace USImplementation {

// A coordinate in fixed notation with five decimals.
inline std::string FormatFixedFloat(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
  return text;
}

}  // namespace USImplementation
