/*
 * Computes the digest of a short text and keeps it with a validity flag. Both setters end in
 * SetFromBytes, which checks the length before it touches the key, so a refused text leaves digest
 * and flag unchanged. The swap helpers stand apart and share no state.
 */
#include "lacslink/Sha256Key.h"

#include <cstring>

#include "platform/sha256.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

int Sha256OfShortText(std::size_t length, const void* data, std::uint8_t* digest) {
  if (length > kSha256ShortTextLimit) return -1;
  const platform::Sha256Digest whole = platform::Sha256Of(data, length);
  std::memcpy(digest, whole.data(), whole.size());
  return 0;
}

void CSha256Key::Clear() {
  digest_.fill(0x20);
  valid_ = 0;
}

CGenericError CSha256Key::SetFromString(const std::string& text) { return SetFromBytes(text.data(), text.size()); }

CGenericError CSha256Key::SetFromBytes(const void* data, std::size_t length) {
  if (length > kSha256ShortTextLimit) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::InvalidArgument);
  // The result can be ignored because the length was checked above.
  Sha256OfShortText(length, data, digest_.data());
  valid_ = 1;
  return CGenericError::NoError();
}

std::uint32_t SwapBytes32(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::uint16_t SwapBytes16(std::uint16_t value) { return static_cast<std::uint16_t>((value >> 8) | (value << 8)); }

// The first word becomes the upper half, so each word is swapped by itself and their order stays.
std::uint64_t SwapBytes64FromPair(std::uint32_t first, std::uint32_t second) {
  return (static_cast<std::uint64_t>(SwapBytes32(first)) << 32) | SwapBytes32(second);
}

}  // namespace LACSLink
