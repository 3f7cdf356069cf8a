#pragma once
// The engine libraries the bridge answers with, bound when the bridge is
// loaded: libTolvane.so and libMoravex.so, both opened from the bridge's own
// folder. A library or name that is missing leaves its entry point empty;
// every caller tests the entry point it needs.

#include <string>

#include "moravex/IMoravex.h"
#include "tolvane/IKvString.h"
#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneBrowser.h"
#include "tolvane/ITolvaneSettings.h"

namespace quorbit {

inline constexpr const char* kTolvaneFileName = "libTolvane.so";
inline constexpr const char* kMoravexFileName = "libMoravex.so";

using CreateSettingsEntry = ITolvaneSettings* (*)();
using CreateBatchEntry = ITolvaneBatch* (*)(ITolvaneSettings*);
using CreateBrowserEntry = ITolvaneBrowser* (*)(ITolvaneSettings*);
using CertifiedVersionEntry = int (*)(IKvString**);
using CreateMoravexEntry = IMoravex* (*)(ITolvaneSettings*);

struct EngineBinding {
  void* tolvaneModule = nullptr;
  void* moravexModule = nullptr;
  CreateSettingsEntry createTolvaneSettings = nullptr;
  CreateBatchEntry createTolvaneBatch = nullptr;
  CreateBrowserEntry createTolvaneBrowser = nullptr;
  CertifiedVersionEntry getCassCertifiedVersion = nullptr;
  CreateSettingsEntry createMoravexSettings = nullptr;
  CreateMoravexEntry createMoravex = nullptr;
};

// Opens both libraries from folder (nothing when folder is empty) and binds
// their entry points.
EngineBinding BindEngines(const std::string& folder);
// Closes Moravex, then Tolvane, and empties the binding.
void ReleaseEngines(EngineBinding& binding);

// The folder that holds the bridge's own library file; empty when unknown.
std::string BridgeFolder();

}  // namespace quorbit
