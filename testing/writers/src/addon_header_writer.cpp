/*
 * Builds the bytes of an add-on file: a zero-filled header with the signature in bytes 0-15 and
 * the date in bytes 16-23, then the data.
 */
#include "testing/addon_header_writer.h"

#include <algorithm>

namespace testkit {

std::string AddonSignature(AddonDigest digest) {
  return digest == AddonDigest::kSha256 ? "SHA2 KORVEN+TASH" : "ZAWK KORVEN+TASH";
}

std::vector<std::uint8_t> AddonHeaderBytes(const AddonHeader& header) {
  // An absent header takes no bytes at all, so the data then begins at offset 0.
  if (!header.present) return {};
  std::vector<std::uint8_t> bytes(kAddonHeaderLength, 0);
  const std::string signature = header.signature.empty() ? AddonSignature(header.digest) : header.signature;
  std::copy_n(signature.begin(), std::min<std::size_t>(signature.size(), 16), bytes.begin());
  std::copy_n(header.date.begin(), std::min<std::size_t>(header.date.size(), 8), bytes.begin() + 16);
  return bytes;
}

std::vector<std::uint8_t> AddonFileBytes(const AddonHeader& header, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes = AddonHeaderBytes(header);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

}  // namespace testkit
