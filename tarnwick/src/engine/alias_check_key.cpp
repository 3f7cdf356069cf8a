/*
 * Builds the three texts an alias check compares, each brought to a fixed printed form so that
 * plain string comparison is enough.
 */
#include "engine/alias_check_key.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/text_services.h"

AliasCheckKey AliasCheckKeyOf(std::int32_t zip, std::int32_t addOn, std::uint32_t number,
                              const std::string& secondary) {
  AliasCheckKey out;
  char key[24] = {};
  std::snprintf(key, sizeof key, "%5.5u%4.4u", static_cast<unsigned>(zip), static_cast<unsigned>(addOn));
  out.key = key;
  char printed[16] = {};
  std::snprintf(printed, sizeof printed, "%010x", number);
  out.numberText = printed;
  // Cutting first keeps the fill count below from wrapping: "12" gets six zeros, an eight-digit
  // text none.
  const std::string cut = secondary.substr(0, kAliasSecondaryLength);
  if (HasNonDigit(cut.c_str(), static_cast<int>(cut.size())))
    out.secondaryText = cut;
  else
    out.secondaryText = std::string(kAliasSecondaryLength - cut.size(), '0') + cut;
  return out;
}
