/*
 * Copies bytes into a shared constant vector, hands out a pointer to them, and prints them as a
 * framed dump whose heading gives the full length even when only the first 64 bytes are shown.
 */
#include "support/blob.h"

#include <cstdint>

#include "support/dump.h"
#include "support/exception.h"

namespace {

constexpr std::size_t kDumpedBytes = 64;

}  // namespace

Blob::Blob(const void* data, std::size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Null data gives an empty vector, not a missing one, so data() does not throw as it does for a
  // default-built blob.
  representation_ = std::make_shared<const std::vector<unsigned char>>(
      bytes, bytes == nullptr ? bytes : bytes + length);
}

const unsigned char* Blob::data() const {
  if (!representation_) {
    throw dx::Exception(dx::kAssertionFailed, "Assertion failed: d_RefCounted", "Blob::data", "msc_blob", __LINE__,
                        dx::kReasonAssertion, dx::kLevelError);
  }
  return representation_->data();
}

dx::String& BlobDump(dx::String& result, const Blob& blob) {
  // Throws for a blob without bytes before result is changed.
  const unsigned char* bytes = blob.data();
  const std::size_t length = blob.Length();
  dx::Dump dump;
  dump.Format(bytes, length < kDumpedBytes ? length : kDumpedBytes);
  result.Format(
      "\n---------------- Blob data 0x%08lx : len = %zu ----------------\n%s\n"
      "------------------------------------------------------------------\n",
      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(bytes)), length, dump.Text().Data());
  return result;
}
