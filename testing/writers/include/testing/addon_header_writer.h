#pragma once
// The signed header that the add-on data files (DPV and RDI tables, the
// translation file) may begin with: a 16-character signature naming the
// digest kind of the keys, then the 8-character data date. Written from
// the format: the data of a headed file begins at byte 24.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

enum class AddonDigest { kSha1, kSha256 };

inline constexpr std::size_t kAddonHeaderLength = 24;

struct AddonHeader {
  AddonDigest digest = AddonDigest::kSha1;
  std::string date = "20240115";  // written as given, cut or padded with NUL to 8
  bool present = true;            // false: the file holds its data alone
  // Replaces the signature when not empty (written as given, at most 16).
  std::string signature;
};

// The 16 signature characters of a digest kind.
std::string AddonSignature(AddonDigest digest);
// The header's bytes (24, or none without a header).
std::vector<std::uint8_t> AddonHeaderBytes(const AddonHeader& header);
// The header followed by the data.
std::vector<std::uint8_t> AddonFileBytes(const AddonHeader& header, const std::vector<std::uint8_t>& data);

}  // namespace testkit
