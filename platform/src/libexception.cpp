/*
 * Gives library exceptions a readable message and throws them as heap pointers typed as the
 * CLibException base, so handlers must catch that pointer type.
 */
#include "platform/libexception.h"

#include <cstdio>
#include <cstring>

namespace platform {

bool CLibException::GetErrorMessage(char* buffer, std::size_t size) const {
  const std::string text = Message();
  if (buffer != nullptr && size > 0) {
    // Cuts the text to leave room for the terminator: "Out of memory." in a 5-byte buffer becomes
    // "Out ".
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return !text.empty();
}

std::string CLibMemoryException::Message() const { return "Out of memory."; }

std::string CLibResultException::Message() const {
  const auto code = static_cast<std::uint32_t>(result_);
  if (result_ == E_FAIL) return "Unspecified error";
  if (result_ == E_UNEXPECTED) return "Catastrophic failure";
  // Results of this form wrap a system error code in their low 16 bits: 0x80070005 yields code 5,
  // "Access is denied."
  if ((code & 0xFFFF0000u) == 0x80070000u) {
    std::string text = SystemErrorMessage(code & 0xFFFFu);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) return text;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "The operation failed (0x%08X).", code);
  return buffer;
}

void ThrowMemoryException() { throw static_cast<CLibException*>(new CLibMemoryException()); }

void ThrowResultException(HRESULT result) {
  throw static_cast<CLibException*>(new CLibResultException(result));
}

}  // namespace platform
