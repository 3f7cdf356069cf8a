#pragma once
// Whether the open switched the LACSLink and SuiteLink modules on, for the
// inquiries that read it back.

#include "lookup/lookup_options.h"

namespace open_options {

inline bool LacsLinkOpened() {
  return lookupOptions.Get(Option::kLacsLinkInMemory) != 0 || lookupOptions.Get(Option::kLacsLinkFromDisk) != 0;
}
inline bool SuiteLinkOpened() {
  return lookupOptions.Get(Option::kSuiteLink) != 0 || lookupOptions.Get(Option::kSuiteLinkFromDisk) != 0;
}

}  // namespace open_options
