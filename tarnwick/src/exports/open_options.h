#pragma once
// The option positions the open sets for the add-on modules, named once for
// the open and the inquiries that read them back.

#include "lookup/lookup_options.h"

namespace open_options {

inline constexpr int kLacsLinkInMemory = 40;
inline constexpr int kLacsLinkOnDisk = 41;
inline constexpr int kSuiteLink = 52;
inline constexpr int kSuiteLinkShared = 67;

inline bool LacsLinkOpened() {
  return lookupOptions.Get(kLacsLinkInMemory) != 0 || lookupOptions.Get(kLacsLinkOnDisk) != 0;
}
inline bool SuiteLinkOpened() {
  return lookupOptions.Get(kSuiteLink) != 0 || lookupOptions.Get(kSuiteLinkShared) != 0;
}

}  // namespace open_options
