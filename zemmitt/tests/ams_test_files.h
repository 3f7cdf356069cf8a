#pragma once
// Helpers of the data-file tests: written files placed in a temporary
// folder and named by the settings the file layer reads, and the diagnostic
// record read back.

#include <cstdint>
#include <string>
#include <vector>

#include "support/config.h"
#include "support/errors.h"
#include "testing/tempdir.h"

namespace zemmitt::amstest {

inline std::string PutFile(const testkit::TempDir& dir, const std::string& relative,
                           const std::vector<std::uint8_t>& bytes) {
  return dir.WriteFile(relative, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Points a folder setting at a folder below dir (created).
inline std::string UseFolder(const testkit::TempDir& dir, const char* setting, const std::string& relative) {
  const std::string folder = dir.MakeDir(relative);
  config_set(setting, -1, folder.c_str(), -1);
  return folder;
}

struct Diagnostic {
  int cls = -1;
  int module = -1;
  int location = -1;
};

// The recorded diagnostic, or cls -1 when none is recorded.
inline Diagnostic LastDiagnostic() {
  DIAGNOSTIC_BLOCK block{};
  if (diagnostic_recorded(&block) == 0) return {};
  return Diagnostic{block.cls, block.module, block.location};
}

inline void ClearDiagnostic() { set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0); }

}  // namespace zemmitt::amstest
