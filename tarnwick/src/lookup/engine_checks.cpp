// Tests of the parsed input that the engine's steps ask: whether a line
// begins with a unit word, and whether the address lies in Puerto Rico.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "database/open/unit_word_list.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"

// The test looks at the first position of the group's last alternative; a group out of range or
// without alternatives answers false before that is read.
bool ZIP5::IsUnitWordAt(std::int32_t group) const {
  const InputTextTable& table = *textTable_;
  if (group < 0 || group >= table.groupCount || table.AlternativeCount(group) <= 0) return false;
  return table.AlternativeInList(UnitWordList(), table.LastAlternative(group)->first);
}

// Mode 1 works the flag out afresh from the city's state; any other mode answers from the flag as
// it stands, so it relies on an earlier mode 1 call.
bool ZIP5::DetectPuertoRico(std::int32_t mode, std::int32_t& stateNumber) {
  AFBUF& afbuf = *afbuf_;
  if (mode == 1) {
    afbuf.puerto_rico = 0;
    afbuf.street_start_copy = afbuf.street_start;
    const std::int32_t puertoRico = PuertoRicoStateNumber();
    // A negative state number is never compared, so a city whose index is also negative cannot
    // match.
    if (puertoRico >= 0 && afbuf.city.StateIndex() == puertoRico) afbuf.puerto_rico = 1;
  }
  stateNumber = PuertoRicoStateNumber();
  return afbuf.puerto_rico != 0;
}

void ZIP5::RestoreSpecialCharacters(char* buffer, std::int32_t line) const {
  if (buffer == nullptr) return;
  std::string text(buffer);
  const std::size_t length = text.size();
  const auto restore = [&](char ch) {
    Candidates().RestoreSpecialCharacters(ch, line, text);
    // Capped at the length on entry, so the terminator stays in place.
    std::memcpy(buffer, text.data(), std::min(text.size(), length));
  };
  if (lookupOptions.Get(Option::kBracketSubstitution) != 0) restore(')');
  if (lookupOptions.Get(Option::kProfileNineRules) != 0) {
    for (const char ch : std::string_view(")][{}<>'\"*?\x13")) restore(ch);
  }
}
