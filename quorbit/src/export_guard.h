#pragma once
// Every export runs its body through this guard: no exception reaches the
// host; one that is raised gives the export's failure result.

#include "platform/export.h"

namespace quorbit {

template <typename Result, typename Body>
Result GuardExport(Result onFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace quorbit
