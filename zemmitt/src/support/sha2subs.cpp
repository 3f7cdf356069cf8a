// The context operations over the platform's SHA-256, and the reusable
// digest objects.
#include "support/sha2subs.h"

#include <cassert>
#include <cstring>
#include <new>

namespace zemmitt {
namespace {

// Every caller that passes null shares this one state, so a message built through it must be
// finished and read before another is begun.
DIGEST_OBJECT sha256_default_object{};

DIGEST_OBJECT* sha256_object_or_default(DIGEST_OBJECT* object) {
  return object != nullptr ? object : &sha256_default_object;
}

}  // namespace

void sha256_init(SHA256_CTX* context) {
  if (context != nullptr) context->Start();
}

void sha256_transform(SHA256_CTX* context, const std::uint8_t* block) {
  platform::Sha256Compress(context->state, block, 1);
}

// The length test comes before the assertion, so an empty piece may come with a null data pointer.
void sha256_update(SHA256_CTX* context, const void* data, std::size_t length) {
  if (length == 0) return;
  assert(context != nullptr && data != nullptr);
  context->Update(data, length);
}

// The wipe leaves no usable state, so the context needs sha256_init before it takes another
// message.
void sha256_final(std::uint8_t* digest, SHA256_CTX* context) {
  assert(context != nullptr);
  std::uint8_t whole[kSha256DigestSize];
  context->Finish(whole);
  if (digest != nullptr) std::memcpy(digest, whole, sizeof whole);
  std::memset(context, 0, sizeof *context);
}

// Test the result for null: the other object functions would take null as the default object.
DIGEST_OBJECT* sha256_object_create() {
  auto* object = new (std::nothrow) DIGEST_OBJECT;
  if (object != nullptr) std::memset(object, 0, sizeof *object);
  return object;
}

// The flags go from 0 to 4 at the first update and to 5 at the finish; the next update sees the
// finished bit and starts over.
void sha256_object_update(DIGEST_OBJECT* object, const void* data, std::size_t length) {
  object = sha256_object_or_default(object);
  if ((object->flags & kDigestFinished) != 0 || (object->flags & kDigestStarted) == 0) {
    std::memset(object, 0, sizeof *object);
    sha256_init(&object->context);
    object->flags = kDigestStarted;
  }
  sha256_update(&object->context, data, length);
}

// Finishing twice must not touch the wiped context, so the stored digest stays. An unstarted
// object yields the digest of the empty message.
int sha256_object_finish(DIGEST_OBJECT* object) {
  object = sha256_object_or_default(object);
  if ((object->flags & kDigestFinished) != 0) return 1;
  if ((object->flags & kDigestStarted) == 0) sha256_init(&object->context);
  sha256_final(object->digest, &object->context);
  object->flags |= kDigestFinished;
  return 1;
}

const std::uint8_t* sha256_object_digest(DIGEST_OBJECT* object) {
  object = sha256_object_or_default(object);
  sha256_object_finish(object);
  return object->digest;
}

// The default object has static storage and must not reach delete.
void sha256_object_release(DIGEST_OBJECT* object) {
  if (object == nullptr || object == &sha256_default_object) {
    std::memset(&sha256_default_object, 0, sizeof sha256_default_object);
    return;
  }
  delete object;
}

}  // namespace zemmitt
