// The mutex "zip4" that exists while the library is loaded in a process:
// made without ownership when the library is loaded, let go when it is
// unloaded. Nothing waits on it.
#include "support/named_mutex.h"

namespace {

NamedMutex processMutex("zip4", false, INFINITE);

}  // namespace
