// Feeds arbitrary bytes to the ZIP+4 record decoder as one 2,048-byte block
// (short inputs are filled with 0xFF, as blocks are): every record is
// decoded and expanded, and the number-key steps of a keyed search run on
// it. Whatever the bytes, the decoder must stay inside the block and keep
// every text field terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/address_record.h"
#include "data/keys.h"
#include "fuzz_setup.h"

namespace {

using fuzzing::Check;
using fuzzing::CheckTerminated;

void CheckRecord(const zemmitt::ADDR_DETAIL& r) {
  CheckTerminated(r.zip_code, r.str_name, r.prim_low, r.prim_high, r.pre_dir1, r.pre_dir2, r.suffix1, r.suffix2,
                  r.post_dir1, r.post_dir2, r.sec_name, r.sec_low, r.sec_high, r.carr_rt, r.std_pre_dir, r.std_str_name,
                  r.std_suffix, r.std_post_dir, r.unit, r.last_line, r.urbanization, r.congress_dist, r.state_abbrev);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zemmitt::ADDRESS_DECODER& d = zemmitt::address_decoder();
  const std::size_t n = size < zemmitt::ADDRESS_BLOCK_SIZE ? size : zemmitt::ADDRESS_BLOCK_SIZE;
  if (n > 0) std::memcpy(d.block, data, n);
  std::memset(d.block + n, 0xFF, zemmitt::ADDRESS_BLOCK_SIZE - n);
  zemmitt::reset_address_block(0);
  // Every other record is expanded; the ones between are only decoded, so
  // that expansions also see notes left by skipped records.
  for (int i = 0; zemmitt::decode_address_record() == 0; ++i) {
    Check(d.cursor >= 0 && d.cursor <= static_cast<std::int32_t>(zemmitt::ADDRESS_BLOCK_SIZE));
    if (d.kind == zemmitt::NUMBER_ALPHANUMERIC) {
      zemmitt::add_leading_zero();
      zemmitt::number_key(d.record.prim_high, d.record.number_key);
    }
    if (i % 2 == 0 && zemmitt::expand_address_record() == 0) CheckRecord(d.record);
  }
  Check(d.block[zemmitt::ADDRESS_BLOCK_SIZE] == 0xFF);
  return 0;
}
