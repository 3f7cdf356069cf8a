// The address inquiries of the library: z4adrinq on the block's input
// fields and z4adrmultiplelinesinq on the caller's text lines.
#include "tarnwick/tarnwick.h"

#include <exception>

#include "exports/address_inquiry.h"
#include "platform/export.h"

namespace {
namespace inquiry_export_parts {

constexpr int kFailed = 1;

int GuardedInquiry(ZIP4_PARM* parm, const char* lines, int count) {
  if (parm == nullptr) return kFailed;
  try {
    return AddressInquiry(*parm, lines, count);
  } catch (...) {
    return kFailed;
  }
}

}  // namespace inquiry_export_parts
}  // namespace

extern "C" {

OSTREL_EXPORT int z4adrinq(ZIP4_PARM* parm) { return inquiry_export_parts::GuardedInquiry(parm, nullptr, 0); }

OSTREL_EXPORT int z4adrmultiplelinesinq(ZIP4_PARM* parm, const char* lines, int count) {
  using namespace inquiry_export_parts;
  return GuardedInquiry(parm, lines, count);
}

}  // extern "C"
