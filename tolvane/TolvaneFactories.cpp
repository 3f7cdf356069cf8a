// The exported factories of the task objects and the certified version.
#include <new>

#include "TolvaneBoundary.h"
#include "TolvaneBatch.h"
#include "TolvaneBrowser.h"
#include "TolvaneSingle.h"
#include "generalcode/TolvaneSettings.h"
#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneSingle.h"

namespace {
constexpr const char* kCassCertifiedVersion = "3.1.0.O";
}  // namespace

// The host gets null both when AsTolvaneSettings yields nothing and when construction raises, and
// the two look alike. No pointer to the new object is kept here, so it belongs to the caller.
extern "C" TOLVANE_API ITolvaneSingle* CreateTolvaneSingle(ITolvaneSettings* settings) {
  try {
    TolvaneSettings* own = AsTolvaneSettings(settings);
    if (own == nullptr) return nullptr;
    return new TolvaneSingle(*own);
  } catch (...) {
    // Unlike GuardPointer, this publishes nothing, so no error information from here explains the
    // null.
    return nullptr;
  }
}

extern "C" TOLVANE_API ITolvaneBatch* CreateTolvaneBatch(ITolvaneSettings* settings) {
  try {
    TolvaneSettings* own = AsTolvaneSettings(settings);
    if (own == nullptr) return nullptr;
    return new TolvaneBatch(*own);
  } catch (...) {
    return nullptr;
  }
}

extern "C" TOLVANE_API ITolvaneBrowser* CreateTolvaneBrowser(ITolvaneSettings* settings) {
  try {
    TolvaneSettings* own = AsTolvaneSettings(settings);
    if (own == nullptr) return nullptr;
    return new TolvaneBrowser(*own);
  } catch (...) {
    return nullptr;
  }
}

extern "C" TOLVANE_API int GetCassCertifiedVersion(IKvString** version) {
  // Tested here because StoreText skips a null slot silently, and the call would then return 0.
  if (version == nullptr) return -1;
  return tolvaneboundary::GuardInt([&] {
    tolvaneboundary::StoreText(version, kCassCertifiedVersion);
    return 0;
  });
}
