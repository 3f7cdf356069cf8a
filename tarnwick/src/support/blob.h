#pragma once
// The support library's block of bytes (copies share the bytes), and its dump
// inside a framed block of text.

#include <cstddef>
#include <memory>
#include <vector>

#include "support/dx_string.h"

class Blob {
 public:
  // A blob without bytes: asking for its bytes is an assertion failure.
  Blob() = default;
  // A copy of length bytes at data (none when data is null).
  Blob(const void* data, std::size_t length);
  virtual ~Blob() = default;

  virtual std::size_t Length() const { return representation_ ? representation_->size() : 0; }
  const unsigned char* data() const;

 private:
  std::shared_ptr<const std::vector<unsigned char>> representation_;
};

// Writes into result, and returns it: an empty line, a heading with the
// address of the bytes and the blob's full length, the dump of its first 64
// bytes (at most four lines), and a closing line of 66 hyphens.
dx::String& BlobDump(dx::String& result, const Blob& blob);
