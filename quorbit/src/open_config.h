#pragma once
// Opening the engines from the host's configuration block: the data path
// list, the settings of both engines and the engine objects.

#include <cstdint>
#include <optional>
#include <string>

#include "tolvane/ITolvaneSettings.h"
#include "z4/z4.h"

namespace quorbit {

// What made an opening fail: the settings property and a code (0 for none).
struct OpenError {
  std::int32_t propertyId = 0;
  std::int32_t code = 0;
  std::string message;
};

// The opening's own failure code: a settings step was refused.
inline constexpr std::int32_t kSettingsRefused = -4;
// Recorded when a Tolvane entry point the opening needs is missing.
inline constexpr std::int32_t kTolvaneMissing = 11;

// Results of OpenEngines.
inline constexpr int kOpenDone = 0;
inline constexpr int kOpenAlready = 1;
inline constexpr int kOpenNoEngine = -1;
inline constexpr int kOpenRefused = -4;

int OpenEngines(const Z4OPEN_PARM& block, OpenError& error);

// The folders of the block, tab-joined in ten positions: address1, elot,
// llkpath, dpvpath, ewspath, stelnkpath, address1, address1, rsvd[0],
// abrstpath. The engine takes either one folder for everything or all ten,
// so with address1 set a missing folder takes address1's place, and address1
// alone gives a one-folder list. Without address1 the present folders are
// joined as they come (each followed by a tab except the last position).
std::string BuildDataPathList(const Z4OPEN_PARM& block);

// The folder "tolvane" below HOMEPATH (else HOME) when something of that
// name exists; nothing when it does not or neither variable is set. A
// failure of the status query other than absence throws.
std::optional<std::string> FallbackDataFolder();

// The browser's variant: the path list, or the fallback folder; records the
// failure and gives nothing when neither exists.
std::optional<std::string> BuildBrowserDataPathList(const Z4OPEN_PARM& copy, OpenError& error);
// Sets 7294, 7300, 7322 and 7301 on settings from the copy; 0 or -4.
int ApplyBrowserSettings(const Z4OPEN_PARM& copy, const std::string& list, ITolvaneSettings& settings,
                         OpenError& error);

// The flags the bridge reads from the reserved part of a block.
inline char LogFlag(const Z4OPEN_PARM& block) { return block.rsvd2[Z4OPEN_RSVD2_LOGFLAG]; }
inline char NcoaFlag(const Z4OPEN_PARM& block) { return block.rsvd2[Z4OPEN_RSVD2_NCOAFLAG]; }
inline char ProductFlag(const Z4OPEN_PARM& block) { return block.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG]; }
const char* NcoaPath(const Z4OPEN_PARM& block);

}  // namespace quorbit
