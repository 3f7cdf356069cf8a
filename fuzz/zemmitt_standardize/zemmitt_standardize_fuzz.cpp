// Feeds arbitrary address lines and last-line fields to the standardization
// pass. The first byte chooses the mode ('1' to '4'), the Puerto Rico flag,
// the options (route/box choice, trailing words, military, line search) and
// the count of alternative cities already held; the rest holds line 1, line
// 2, line 3, the secondary line, line 3 as kept, city, state, ZIP Code and
// urbanization separated by line feeds, each cut to its field. Every text
// field ends within its width and no alternative city is written past the
// fourteenth.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lookup/engine_records.h"
#include "rules/standardize.h"
#include "rules/token_list.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <std::size_t N>
void Fill(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n > 0) std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <std::size_t N>
bool Ends(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

bool AllFieldsEnd(const zemmitt::PARSED_ADDR& p) {
  bool ends = Ends(p.ppnum) && Ends(p.adl1) && Ends(p.adl3) && Ends(p.leftover) && Ends(p.psnum) && Ends(p.prote) &&
              Ends(p.zip) && Ends(p.city) && Ends(p.cityname) && Ends(p.state) && Ends(p.statename) && Ends(p.adl2) &&
              Ends(p.ppre1) && Ends(p.ppre2) && Ends(p.psuf1) && Ends(p.psuf2) && Ends(p.ppst1) && Ends(p.ppst2) &&
              Ends(p.ppnam) && Ends(p.secline) && Ends(p.line3) && Ends(p.urbin) && Ends(p.urb) && Ends(p.punit) &&
              Ends(p.punit2) && Ends(p.psnum2) && Ends(p.secraw) && Ends(p.adl1std) && Ends(p.line3raw);
  for (const auto& alternative : p.altcity) ends = ends && Ends(alternative);
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  zemmitt::PARSED_ADDR parsed;
  std::memset(&parsed, 0, sizeof parsed);
  parsed.mode = static_cast<char>('1' + (control & 0x03));
  zemmitt::standardize_lists().puerto_rico = (control & 0x04) != 0;
  parsed.options = static_cast<std::uint8_t>((control & 0x08 ? 0x20 : 0) | (control & 0x10 ? 0x40 : 0) |
                                             (control & 0x20 ? 0x80 : 0) | (control & 0x40 ? 0x01 : 0));
  parsed.altcount = control & 0x80 ? 13 : 0;
  parsed.addon = -1;
  Fill(parsed.adl1, NextLine(rest));
  Fill(parsed.adl2, NextLine(rest));
  Fill(parsed.adl3, NextLine(rest));
  Fill(parsed.secline, NextLine(rest));
  Fill(parsed.line3, NextLine(rest));
  Fill(parsed.city, NextLine(rest));
  Fill(parsed.statename, NextLine(rest));
  Fill(parsed.zip, NextLine(rest));
  Fill(parsed.urbin, NextLine(rest));
  zemmitt::standardize_address(&parsed);
  Check(AllFieldsEnd(parsed));
  Check(parsed.altcount >= 0 && parsed.altcount <= zemmitt::ALTERNATIVE_CITY_MAX);
  // Once more on what the first pass left, as the inquiry's later passes do.
  parsed.mode = '3';
  zemmitt::standardize_address(&parsed);
  Check(AllFieldsEnd(parsed));
  return 0;
}
