#pragma once
// The calling form shared by the numbered-operation sub-engines (DPV,
// SuiteLink, abbreviated street, the outside DDPV module) and the codes the
// bindings report when a sub-engine cannot be reached.

#include <cstdint>

namespace zemmitt {

// handle (null only for create), operation, an integer or text argument, a
// pointer argument; the answer is a number, a flag or an engine-owned text.
using SubengineEntry = std::intptr_t (*)(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

enum SubengineBindingCode : std::int32_t {
  SUBENGINE_NO_RESOURCES = 128,   // create returned no handle
  SUBENGINE_NOT_SYNCHRONIZED = 129,
  SUBENGINE_INCOMPATIBLE = 130,   // an entry point is missing from the module
  SUBENGINE_MISSING_MODULE = 131,
  SUBENGINE_MISSING_TABLES = 133,
};

// The text of a binding code; null for other numbers.
const char* subengine_binding_text(std::int32_t code);

inline constexpr std::uint32_t kBindingAttempted = 0x1;

}  // namespace zemmitt
