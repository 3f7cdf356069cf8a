// The PO Box answer as the lookup's record keeps it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "database/access/six_bit_code.h"
#include "lookup/lookup_data.h"

namespace vqm {

// Turns the box text into input codes and stores it in the result with the range texts, which are
// passed on unchanged; the answer is wordGroup as given.
std::int32_t StorePoBoxOutputIn(LookupResult& result, const char* box, const std::uint8_t* low, const std::uint8_t* high,
                                std::int32_t wordGroup) {
  std::array<std::uint8_t, 12> coded{};
  // Stops at the terminator or after 10 characters, so at least the last two of the 12 bytes stay
  // zero. A null box leaves the whole buffer zero.
  for (std::size_t k = 0; k < 10 && box != nullptr && box[k] != '\0'; ++k)
    coded[k] = EncodeInputCharacter(static_cast<unsigned char>(box[k]));
  result.SetPoBoxMatch(coded.data(), low, high, wordGroup);
  return wordGroup;
}

std::int32_t LookupData::StorePoBoxOutput(const char* box, const std::uint8_t* low, const std::uint8_t* high,
                                          std::int32_t wordGroup) {
  return StorePoBoxOutputIn(result, box, low, high, wordGroup);
}

}  // namespace vqm
