#pragma once
// A logging call site: its own logger, made on the first pass through the
// site (thread-safe, so the logger is ready once made), asked whether the
// source of the signature text may write, and the message written at
// DNX_ERROR only then. Each Site type is one call site.

#include "support/log.h"

namespace dxl {

template <typename Site, typename... Arguments>
void LogAtSite(const char* signature, const char* format, Arguments... arguments) {
  static bool ready = false;
  static Log log(ready, kLogConfigurationName);
  if (ready && log.IsEnabled(signature)) log.Write(DNX_ERROR, format, arguments...);
}

}  // namespace dxl
