// The OCR inquiry of the library, exported with C++ linkage: its name
// carries its parameter types, as its hosts bind it.
#include "tarnwick/ocr.h"

#include "exports/ocr_inquiry.h"
#include "platform/export.h"

namespace {
namespace ocr_export_parts {

constexpr int kFailed = 1;

}  // namespace ocr_export_parts
}  // namespace

OSTREL_EXPORT int z4pvadrinq(const char* /*text*/, int /*first*/, int /*second*/, ZIP4_PARM* block,
                             AdfDataDx& candidates, DetailRecord* detail) {
  using namespace ocr_export_parts;
  if (block == nullptr) return kFailed;
  try {
    return OcrInquiry(*block, candidates, detail);
  } catch (...) {
    return kFailed;
  }
}
