// The library's version text and product name, read from its own version
// record on first use and kept until the library is closed.
#include "tarnwick/tarnwick.h"

#include "lookup/module_version.h"
#include "platform/export.h"

extern "C" {

OSTREL_EXPORT int z4ver(char* out) {
  if (out == nullptr) return 1;
  try {
    // A record without a product version leaves the buffer as it was.
    LibraryVersionTexts().CopyVersion(out, Z4_VERSION_SIZE);
    return 0;
  } catch (...) {
    return 1;
  }
}

OSTREL_EXPORT const char* z4ProductName(void) {
  try {
    return LibraryVersionTexts().ProductName();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
