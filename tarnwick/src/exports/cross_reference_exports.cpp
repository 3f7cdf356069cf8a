// The paging calls of the library: z4xrfinq lists the ranges of one ZIP+4
// and shows its first page, z4scroll the next page of the interface's list.
#include "exports/cross_reference_inquiry.h"
#include "platform/export.h"
#include "tarnwick/tarnwick.h"

namespace {
namespace cross_reference_export_parts {

template <typename Body>
int Guarded(ZIP4_PARM* parm, Body body) {
  if (parm == nullptr) return kCrossReferenceRefused;
  try {
    return body(*parm);
  } catch (...) {
    return kCrossReferenceRefused;
  }
}

}  // namespace cross_reference_export_parts
}  // namespace

extern "C" {

OSTREL_EXPORT int z4xrfinq(ZIP4_PARM* parm) {
  return cross_reference_export_parts::Guarded(parm, CrossReferenceInquiry);
}

OSTREL_EXPORT int z4scroll(ZIP4_PARM* parm) { return cross_reference_export_parts::Guarded(parm, ScrollInquiry); }

}  // extern "C"
