/*
 * Finds a log by name in the log folder and opens it there. Each append opens, writes and closes,
 * so no file stays open between calls.
 */
#include "support/error_log_file.h"

#include <optional>
#include <string>

#include "platform/path.h"
#include "support/log.h"

std::FILE* OpenErrorLog(std::string_view name, const char* mode) {
  const std::optional<std::string> path = dxl::PathInLogFolder(name);
  if (!path) return nullptr;
  return std::fopen(platform::ResolvePath(*path).c_str(), mode);
}

void AppendErrorLogText(std::string_view name, std::string_view text) {
  std::FILE* file = OpenErrorLog(name, "a");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}
