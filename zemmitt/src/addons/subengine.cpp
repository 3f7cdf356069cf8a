// Texts of the sub-engine binding codes.
#include "addons/subengine.h"

namespace zemmitt {

// Maps the codes a binding reports, when its sub-engine cannot be reached, to fixed texts; any
// other number, 0 included, gives null, so callers must test the answer.
const char* subengine_binding_text(std::int32_t code) {
  switch (code) {
    case SUBENGINE_NO_RESOURCES: return "Failed to allocated needed resources";
    case SUBENGINE_NOT_SYNCHRONIZED: return "Data tables are not synchronized";
    case SUBENGINE_INCOMPATIBLE: return "Found an incompatible shared object";
    case SUBENGINE_MISSING_MODULE: return "Missing shared object";
    case SUBENGINE_MISSING_TABLES: return "Missing data table(s)";
    default: return nullptr;
  }
}

}  // namespace zemmitt
