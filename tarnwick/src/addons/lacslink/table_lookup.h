#pragma once
// The search of the six hashed LACSLink tables "llk.hs1" to "llk.hs6" for
// the digest of an address key. Each table is a power-of-two file of single
// bytes: 0 an empty slot (the key is absent), 255 a slot taken by another
// key (probe on), any other value the key's byte of that table. The probe
// values come from the key's probe index: its first value for "llk.hs1",
// one more value per 255 met, and the value of the next word for each
// following table. Bytes 1 to 5 are the delivery-point code in base 254
// (each digit plus one, lowest first); byte 6 names the hint record of
// "llk_hint.dat" (1 to 253) or a blank hint (254).

#include <array>
#include <cstdint>
#include <string>

#include "addons/dpv/key_digest.h"

namespace ncla {
class ClkIndex;
}  // namespace ncla

namespace lacs {

inline constexpr std::uint32_t kFirstHashedTable = 101;
inline constexpr std::int32_t kHashedTableCount = 6;
inline constexpr std::uint32_t kHintFileNumber = 12;
// The probes one table takes at most before the key counts as absent: a
// table whose slots are all taken would otherwise be probed for ever.
inline constexpr std::uint32_t kMaxProbesPerTable = 65536;

class TableLookup {
 public:
  // Searches at once; the object then holds the result.
  TableLookup(const KeyDigestBytes& keyDigest, bool useSha256);
  virtual ~TableLookup() = default;

  // The key was found and its hint could be read.
  bool IsFound() const { return found_ && hintFound_; }
  // The code as decimal digits, at least 11 wide with leading zeros,
  // followed by one NUL character.
  std::string GetCode() const;
  // The 8-character hint.
  std::string GetHint() const { return std::string(hint_.data(), hint_.size()); }

 private:
  void Search();
  bool ProbeTable(ncla::ClkIndex& index);
  void ReadHint();

  std::array<std::uint8_t, kHashedTableCount> codeBytes_;
  std::int8_t position_ = 0;
  bool found_ = false;
  bool hintFound_ = false;
  std::uint32_t slotIndex_ = 0;
  std::array<char, 8> hint_;
  std::uint64_t codeValue_ = 0;
  KeyDigestBytes keyDigest_;
  bool useSha256_;
};

}  // namespace lacs
