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

#include "fuzz_setup.h"
#include "lookup/engine_records.h"
#include "rules/standardize.h"
#include "rules/token_list.h"

namespace {

using fuzzing::Check;
using fuzzing::CopyToField;
using fuzzing::NextLine;
using fuzzing::Terminated;

bool AllFieldsEnd(const zemmitt::PARSED_ADDR& p) {
  bool ends = fuzzing::AllTerminated(p.ppnum, p.adl1, p.adl3, p.leftover, p.psnum, p.prote, p.zip, p.city, p.cityname,
                                     p.state, p.statename, p.adl2, p.ppre1, p.ppre2, p.psuf1, p.psuf2, p.ppst1, p.ppst2,
                                     p.ppnam, p.secline, p.line3, p.urbin, p.urb, p.punit, p.punit2, p.psnum2, p.secraw,
                                     p.adl1std, p.line3raw);
  for (const auto& alternative : p.altcity) ends = ends && Terminated(alternative);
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
  CopyToField(parsed.adl1, NextLine(rest));
  CopyToField(parsed.adl2, NextLine(rest));
  CopyToField(parsed.adl3, NextLine(rest));
  CopyToField(parsed.secline, NextLine(rest));
  CopyToField(parsed.line3, NextLine(rest));
  CopyToField(parsed.city, NextLine(rest));
  CopyToField(parsed.statename, NextLine(rest));
  CopyToField(parsed.zip, NextLine(rest));
  CopyToField(parsed.urbin, NextLine(rest));
  zemmitt::standardize_address(&parsed);
  Check(AllFieldsEnd(parsed));
  Check(parsed.altcount >= 0 && parsed.altcount <= zemmitt::ALTERNATIVE_CITY_MAX);
  // Once more on what the first pass left, as the inquiry's later passes do.
  parsed.mode = '3';
  zemmitt::standardize_address(&parsed);
  Check(AllFieldsEnd(parsed));
  return 0;
}
