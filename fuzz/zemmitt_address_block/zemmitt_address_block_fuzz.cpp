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

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  Check(std::memchr(field, '\0', N) != nullptr);
}

void CheckRecord(const zemmitt::ADDR_DETAIL& r) {
  CheckTerminated(r.zip_code), CheckTerminated(r.str_name), CheckTerminated(r.prim_low);
  CheckTerminated(r.prim_high), CheckTerminated(r.pre_dir1), CheckTerminated(r.pre_dir2);
  CheckTerminated(r.suffix1), CheckTerminated(r.suffix2), CheckTerminated(r.post_dir1);
  CheckTerminated(r.post_dir2), CheckTerminated(r.sec_name), CheckTerminated(r.sec_low);
  CheckTerminated(r.sec_high), CheckTerminated(r.carr_rt), CheckTerminated(r.std_pre_dir);
  CheckTerminated(r.std_str_name), CheckTerminated(r.std_suffix), CheckTerminated(r.std_post_dir);
  CheckTerminated(r.unit), CheckTerminated(r.last_line), CheckTerminated(r.urbanization);
  CheckTerminated(r.congress_dist), CheckTerminated(r.state_abbrev);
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
