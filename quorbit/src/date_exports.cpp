// The data dates, the engine's certified version, the bridge's own product
// version and its product name. Each export writes at most the size its
// callers are told to pass, and nothing into a null buffer.
#include <string>

#include "dates_versions.h"
#include "engine_properties.h"
#include "export_guard.h"
#include "z4/z4.h"

namespace {

// The rearranging date exports: 0 written; -1 no date; 1 a text that cannot
// be rearranged.
int WriteRearrangedDate(int property, char* out) {
  if (out == nullptr) return -1;
  std::string text;
  if (quorbit::ReadBatchDateProperty(property, text) != 0) return -1;
  std::optional<std::string> date = quorbit::RearrangeDate(text);
  if (!date) return 1;
  quorbit::CopyCapped(out, *date, quorbit::kRearrangedDateLength);
  return 0;
}

}  // namespace

extern "C" OSTREL_EXPORT int z4date(char* out) {
  return quorbit::GuardExport(1, [out] {
    if (out == nullptr) return -1;
    std::string text;
    if (quorbit::ReadBatchDateProperty(quorbit::kZip4DateProperty, text) != 0) return -1;
    quorbit::CopyCapped(out, text, quorbit::kHeaderDateLength);
    return 0;
  });
}

extern "C" OSTREL_EXPORT int z4ewsdate(char* out) {
  return quorbit::GuardExport(1, [out] { return WriteRearrangedDate(quorbit::kEwsDateProperty, out); });
}

// These three answer 0 whether or not they wrote a date.
extern "C" OSTREL_EXPORT int z4LLKGetDate(char* out) {
  quorbit::GuardExport(1, [out] { return WriteRearrangedDate(quorbit::kLacsLinkDateProperty, out); });
  return 0;
}

extern "C" OSTREL_EXPORT int z4SuiteGetDate(char* out) {
  quorbit::GuardExport(1, [out] { return WriteRearrangedDate(quorbit::kSuiteLinkDateProperty, out); });
  return 0;
}

extern "C" OSTREL_EXPORT int z4Tolvanedpvgetdate(char* out) {
  quorbit::GuardExport(1, [out] { return WriteRearrangedDate(quorbit::kDpvDateProperty, out); });
  return 0;
}

extern "C" OSTREL_EXPORT int z4Tolvanever(char* out) {
  return quorbit::GuardExport(1, [out] {
    if (out == nullptr) return 1;
    std::string text;
    if (quorbit::ReadCertifiedVersion(text) != 0) return 1;
    quorbit::CopyCapped(out, text, quorbit::kCertifiedVersionLength);
    return 0;
  });
}

// The product version with its terminator, cut to the 10 bytes the callers
// pass; read once, on the first call with a buffer.
extern "C" OSTREL_EXPORT int z4ver(char* out) {
  return quorbit::GuardExport(0, [out] {
    if (out == nullptr) return 0;
    static const char* const version = quorbit::ReadOwnProductVersion();
    if (version == nullptr) return 0;
    std::size_t length = quorbit::CopyCapped(out, version, quorbit::kProductVersionSize - 1);
    out[length] = '\0';
    return 0;
  });
}

extern "C" OSTREL_EXPORT const char* z4ProductName(void) { return "Quorbit"; }
