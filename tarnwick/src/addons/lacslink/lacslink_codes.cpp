/*
 * Maps the return code text of a lookup result to the LACSLink indicator and its two code
 * characters by an exact match against a small table.
 */
#include "addons/lacslink/lacslink_codes.h"

#include <array>
#include <cstring>
#include <string_view>

#include "lookup/lookup_result.h"

namespace {

struct LacsIndicatorRow {
  std::string_view text;
  char indicator;
};

constexpr std::array<LacsIndicatorRow, 5> kLacsIndicatorRows = {{
    {"A ", 'Y'},
    {"00", 'N'},
    {"14", 'Y'},
    {"92", 'S'},
    {"09", 'Y'},
}};

}  // namespace

void LacsLinkIndicatorOf(const LookupResult& result, char& indicator, char (&code)[3]) {
  const auto& text = result.lacsStatusText;
  // The text may fill its whole array without a terminator, so the length is bounded by the array
  // size.
  const std::string_view status(text.data(), ::strnlen(text.data(), text.size()));
  indicator = ' ';
  code[0] = ' ';
  code[1] = ' ';
  code[2] = '\0';
  for (const LacsIndicatorRow& row : kLacsIndicatorRows) {
    if (status != row.text) continue;
    indicator = row.indicator;
    code[0] = row.text[0];
    code[1] = row.text[1];
    return;
  }
}

void FillLacsLinkCodes(const LookupResult& result, char* indicatorField, char* codeField) {
  char code[3] = {0, 0, 0};
  LacsLinkIndicatorOf(result, *indicatorField, code);
  // An unmatched text yields blanks, not a zero byte, so it too overwrites both bytes of the
  // field; no terminator is written.
  if (code[0] != '\0') std::memcpy(codeField, code, 2);
}
