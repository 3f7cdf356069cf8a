/*
 * Opens the engines from a configuration block, one opening at a time. OpenEngines returns early
 * when the wanted engine exists; otherwise it saves the block, makes and fills the settings
 * objects, and creates from them the batch tasks, the NCOALink object and the browser, stopping at
 * the first step that fails. The settings objects last only for the call, while the engine objects
 * go into the process state. Creation steps skip what is already there, so a later opening can add
 * NCOALink to existing batch tasks. The browser functions at the end derive the same path list and
 * settings from a block copy.
 */
#include "open_config.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "bridge_state.h"
#include "engine_properties.h"
#include "platform/process.h"

namespace quorbit {
namespace {

constexpr const char* kPathsRefusedText = "Failed: Applying internal paths";
constexpr const char* kNcoaPathsRefusedText = "Failed: Applying NCOA internal paths";
constexpr const char* kTolvaneConfigRefusedText = "Failed: Applying internal Tolvane configuration";
constexpr const char* kMoravexConfigRefusedText = "Failed: Applying internal Moravex configuration";
constexpr const char* kLogLevelRefusedText = "Failed: Applying internal log level";
constexpr const char* kTolvaneMissingText = "Tolvane library or one of its entry points is missing";

using SettingsOwner = std::unique_ptr<ITolvaneSettings>;

// Any flag but '0' selects the second name, a zero byte included.
const char* ProductName(char productFlag) { return productFlag == '0' ? "Quellar" : "Carrowline"; }

bool SetOpeningText(ITolvaneSettings& settings, int id, const char* value, const char* refusedText,
                    OpenError& error) {
  // A null value is refused without asking the engine, so a null NCOA path ends the opening just
  // as a rejected one does.
  if (value != nullptr && settings.SetStringProperty(id, value)) return true;
  // z4opencfg stores this property id as the thread's file code, which is how z4geterror can later
  // name a data file for it.
  error = OpenError{id, kSettingsRefused, refusedText};
  return false;
}

bool SetOpeningFlag(ITolvaneSettings& settings, int id, bool value, const char* refusedText, OpenError& error) {
  if (settings.SetBoolProperty(id, value)) return true;
  error = OpenError{id, kSettingsRefused, refusedText};
  return false;
}

int RecordTolvaneMissing(OpenError& error) {
  // Code 11 has a row of its own in DescribeLastError, and id 0 matches no file row, so no file
  // name is added.
  error = OpenError{0, kTolvaneMissing, kTolvaneMissingText};
  return kOpenNoEngine;
}

// What counts as open depends on the request: with flag '1' only an existing NCOALink object does,
// otherwise only a first batch task. After a plain opening, a block with flag '1' still gets
// through and adds NCOALink, while a second plain block is turned away.
bool AlreadyOpen(const BridgeEngines& engines, char ncoaFlag) {
  bool hasBatch = engines.FirstBatch() != nullptr;
  bool hasNcoa = engines.HasNcoaLink();
  return (hasBatch && ncoaFlag != '1') || (hasNcoa && ncoaFlag == '1');
}

// Steps 1 and 2 of the settings: the data folders.
int ApplyOpeningPaths(const Z4OPEN_PARM& block, ITolvaneSettings& tolvane, ITolvaneSettings* ncoa,
                      OpenError& error) {
  std::string list = BuildDataPathList(block);
  if (list.empty()) {
    std::optional<std::string> fallback = FallbackDataFolder();
    if (!fallback) {
      error = OpenError{kDataPathListProperty, kSettingsRefused, kPathsRefusedText};
      return kOpenRefused;
    }
    list = *fallback;
    // Only this function's copy of the pointer is cleared; the caller's object still gets its
    // product name, JSON flag and log level.
    ncoa = nullptr;  // NCOALink keeps its default data folder
  }
  if (!SetOpeningText(tolvane, kDataPathListProperty, list.c_str(), kPathsRefusedText, error)) return kOpenRefused;
  if (ncoa != nullptr &&
      !SetOpeningText(*ncoa, kDataPathListProperty, NcoaPath(block), kNcoaPathsRefusedText, error)) {
    return kOpenRefused;
  }
  return kOpenDone;
}

// Steps 3 to 8: product name, JSON configuration and log level.
int ApplyOpeningConfiguration(const Z4OPEN_PARM& block, ITolvaneSettings& tolvane, ITolvaneSettings* ncoa,
                              OpenError& error) {
  const char* product = ProductName(ProductFlag(block));
  // The chain stops at the first refusal, so error keeps the text of the step that failed. Without
  // an NCOALink settings object its steps count as done.
  bool applied =
      SetOpeningText(tolvane, kProductNameProperty, product, kTolvaneConfigRefusedText, error) &&
      (ncoa == nullptr ||
       SetOpeningText(*ncoa, kProductNameProperty, product, kMoravexConfigRefusedText, error)) &&
      SetOpeningFlag(tolvane, kJsonConfigurationProperty, true, kTolvaneConfigRefusedText, error) &&
      (ncoa == nullptr ||
       SetOpeningFlag(*ncoa, kJsonConfigurationProperty, true, kMoravexConfigRefusedText, error));
  if (!applied) return kOpenRefused;
  char logFlag = LogFlag(block);
  // Any other flag sets no log level on Tolvane at all.
  if (logFlag == '0' || logFlag == '1') {
    const char* level = logFlag == '0' ? "DISABLE" : "INFO";
    if (!SetOpeningText(tolvane, kLogLevelProperty, level, kLogLevelRefusedText, error)) return kOpenRefused;
  }
  // The log flag has no say here: NCOALink logging is disabled even when Tolvane logs at INFO.
  if (ncoa != nullptr &&
      !SetOpeningText(*ncoa, kLogLevelProperty, "DISABLE", kMoravexConfigRefusedText, error)) {
    return kOpenRefused;
  }
  return kOpenDone;
}

std::shared_ptr<ITolvaneBatch> CreateBatchTask(CreateBatchEntry create, ITolvaneSettings& settings) {
  ITolvaneBatch* batch = create(&settings);
  if (batch == nullptr) return nullptr;
  return std::shared_ptr<ITolvaneBatch>(batch);
}

// Step 9: both batch tasks, once.
int CreateBatchTasks(const EngineBinding& binding, BridgeEngines& engines, ITolvaneSettings& settings,
                     OpenError& error) {
  // Reached with tasks in place when an opening only adds NCOALink; they are kept, and this
  // opening's new settings are not applied to them.
  if (engines.FirstBatch() != nullptr) return kOpenDone;
  if (binding.createTolvaneBatch == nullptr) return RecordTolvaneMissing(error);
  auto first = CreateBatchTask(binding.createTolvaneBatch, settings);
  // A factory that gives null leaves error untouched, unlike a missing factory; z4opencfg then
  // returns 1 and keeps the thread's previous last error.
  if (first == nullptr) return kOpenNoEngine;
  engines.SetFirstBatch(std::move(first));
  auto second = CreateBatchTask(binding.createTolvaneBatch, settings);
  if (second == nullptr) return kOpenNoEngine;
  engines.SetSecondBatch(std::move(second));
  return kOpenDone;
}

// Step 10: the NCOALink object with its tables. An object whose tables did
// not load is destroyed, so that the next opening asking for NCOALink tries
// again instead of keeping an object without tables.
int CreateNcoaLink(const EngineBinding& binding, BridgeEngines& engines, ITolvaneSettings* settings) {
  // Null settings mean the block did not ask for NCOALink.
  if (settings == nullptr || engines.HasNcoaLink()) return kOpenDone;
  if (binding.createMoravex == nullptr) return kOpenNoEngine;
  std::unique_ptr<IMoravex> ncoaLink(binding.createMoravex(settings));
  if (ncoaLink == nullptr) return kOpenNoEngine;
  // Loading must come before SetNcoaLink, because AlreadyOpen takes any stored object as a
  // finished opening.
  if (ncoaLink->LoadDataTables() != 0) return kOpenNoEngine;
  engines.SetNcoaLink(std::move(ncoaLink));
  return kOpenDone;
}

// Step 11: the browser object, prepared once; its preparation result is not
// examined. A Tolvane without a browser factory opens all the same: no
// export uses this object.
int CreatePreparedBrowser(const EngineBinding& binding, BridgeEngines& engines, ITolvaneSettings& settings) {
  if (engines.Browser() != nullptr || binding.createTolvaneBrowser == nullptr) return kOpenDone;
  ITolvaneBrowser* made = binding.createTolvaneBrowser(&settings);
  if (made == nullptr) return kOpenNoEngine;
  std::shared_ptr<ITolvaneBrowser> browser(made);
  engines.SetBrowser(browser);
  browser->Initialize();
  return kOpenDone;
}

// Tolvane settings are made for each opening, NCOALink settings only when wanted. Otherwise ncoa
// stays null, which the later steps read as "no NCOALink".
int MakeSettings(const EngineBinding& binding, bool wantsNcoa, SettingsOwner& tolvane, SettingsOwner& ncoa,
                 OpenError& error) {
  if (binding.createTolvaneSettings == nullptr) return RecordTolvaneMissing(error);
  tolvane.reset(binding.createTolvaneSettings());
  if (tolvane == nullptr) return kOpenNoEngine;
  if (!wantsNcoa) return kOpenDone;
  if (binding.createMoravexSettings == nullptr) return kOpenNoEngine;
  ncoa.reset(binding.createMoravexSettings());
  return ncoa == nullptr ? kOpenNoEngine : kOpenDone;
}

std::mutex& OpeningMutex() {
  // A local static is built on first use, and the language makes that safe when several threads
  // arrive together.
  static std::mutex opening;
  return opening;
}

}  // namespace

const char* NcoaPath(const Z4OPEN_PARM& block) {
  return ReadTextSlot(block, offsetof(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH]));
}

std::string BuildDataPathList(const Z4OPEN_PARM& block) {
  const CONFIG_PARM& c = block.config;
  const char* reserved = ReadTextSlot(block, offsetof(Z4OPEN_PARM, config.rsvd[0]));
  const char* const positions[] = {c.address1,   c.elot,     c.llkpath,  c.dpvpath, c.ewspath,
                                   c.stelnkpath, c.address1, c.address1, reserved,  c.abrstpath};
  constexpr std::size_t kLast = std::size(positions) - 1;
  auto present = [](const char* folder) { return folder != nullptr && folder[0] != '\0'; };
  const char* mainFolder = present(c.address1) ? c.address1 : nullptr;
  const char* const others[] = {c.elot, c.llkpath, c.dpvpath, c.ewspath, c.stelnkpath, reserved, c.abrstpath};
  // With nothing but address1 set, the bare folder is returned without delimiters.
  if (mainFolder != nullptr && std::none_of(std::begin(others), std::end(others), present)) return mainFolder;
  std::string list;
  for (std::size_t i = 0; i <= kLast; ++i) {
    // With address1 = A and elot = E the ten positions read A, E and eight more A, joined by nine
    // tabs. With elot = E alone, only the second position is written and the list is E followed by
    // one tab.
    const char* folder = present(positions[i]) ? positions[i] : mainFolder;
    if (folder == nullptr) continue;
    list += folder;
    if (i != kLast) list += ITolvaneSettings::dataFilePathDelimiter;
  }
  return list;
}

std::optional<std::string> FallbackDataFolder() {
  std::optional<std::string> home = platform::GetEnvironmentVariable("HOMEPATH");
  if (!home) home = platform::GetEnvironmentVariable("HOME");
  if (!home) return std::nullopt;
  std::string folder = *home;
  // A home that ends in either kind of slash gets no second one, and an empty home gives
  // "/tolvane".
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  folder += "tolvane";
  std::error_code status;
  // Links are not followed and the kind of entry is not examined, so a plain file or a dangling
  // link of that name also counts as present.
  auto kind = std::filesystem::symlink_status(folder, status).type();
  // Absence may be reported as an error as well as by the file type, so these two codes pass on to
  // the type test below.
  if (status && status != std::errc::no_such_file_or_directory && status != std::errc::not_a_directory) {
    throw std::filesystem::filesystem_error("status of the fallback data folder", folder, status);
  }
  if (kind == std::filesystem::file_type::not_found || kind == std::filesystem::file_type::none) {
    return std::nullopt;
  }
  return folder;
}

int OpenEngines(const Z4OPEN_PARM& block, OpenError& error) {
  // Held for the whole opening: two threads could otherwise both find no engine and create it
  // twice.
  std::lock_guard<std::mutex> hold(OpeningMutex());
  BridgeProcess& process = Process();
  char ncoaFlag = NcoaFlag(block);
  if (AlreadyOpen(process.engines, ncoaFlag)) return kOpenAlready;
  // Saved before the first step that can fail, so a failed attempt has stored its block too; an
  // attempt that finds the engines open has not.
  process.savedOpenParm.Save(block);

  SettingsOwner tolvane;
  SettingsOwner ncoa;
  int result = MakeSettings(process.binding, ncoaFlag == '1', tolvane, ncoa, error);
  if (result != kOpenDone) return result;
  result = ApplyOpeningPaths(block, *tolvane, ncoa.get(), error);
  if (result != kOpenDone) return result;
  // Set only once the data folders are accepted; a refusal in a later step does not take it back.
  process.engines.SetProductFlag(ProductFlag(block));
  result = ApplyOpeningConfiguration(block, *tolvane, ncoa.get(), error);
  if (result != kOpenDone) return result;
  result = CreateBatchTasks(process.binding, process.engines, *tolvane, error);
  if (result != kOpenDone) return result;
  result = CreateNcoaLink(process.binding, process.engines, ncoa.get());
  if (result != kOpenDone) return result;
  return CreatePreparedBrowser(process.binding, process.engines, *tolvane);
}

std::optional<std::string> BuildBrowserDataPathList(const Z4OPEN_PARM& copy, OpenError& error) {
  std::string list = BuildDataPathList(copy);
  if (!list.empty()) return list;
  std::optional<std::string> fallback = FallbackDataFolder();
  if (!fallback) error = OpenError{kDataPathListProperty, kSettingsRefused, kPathsRefusedText};
  return fallback;
}

int ApplyBrowserSettings(const Z4OPEN_PARM& copy, const std::string& list, ITolvaneSettings& settings,
                         OpenError& error) {
  // Any flag but '1' disables the log here, whereas an opening sets no level for flags other than
  // '0' and '1'.
  const char* level = LogFlag(copy) == '1' ? "INFO" : "DISABLE";
  bool applied =
      SetOpeningText(settings, kDataPathListProperty, list.c_str(), kPathsRefusedText, error) &&
      SetOpeningText(settings, kProductNameProperty, ProductName(ProductFlag(copy)), kTolvaneConfigRefusedText,
                     error) &&
      SetOpeningFlag(settings, kJsonConfigurationProperty, true, kTolvaneConfigRefusedText, error) &&
      SetOpeningText(settings, kLogLevelProperty, level, kLogLevelRefusedText, error);
  return applied ? kOpenDone : kOpenRefused;
}

}  // namespace quorbit
