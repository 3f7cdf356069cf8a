#pragma once
// The settings object a host fills before creating a task.

#include <any>
#include <map>
#include <string>

#include "tolvane/ITolvaneSettings.h"

namespace SettingsId {
constexpr int DataFilePaths = 7294;
constexpr int ProductName = 7300;
constexpr int LogLevel = 7301;
constexpr int UseJsonConfiguration = 7322;
constexpr int LogFolder = 7323;
}  // namespace SettingsId

bool IsValidSettingsPropertyId(int id);

class TolvaneSettings final : public ITolvaneSettings {
 public:
  TolvaneSettings();

  // The interface's operations never raise: failures answer false.
  bool SetBoolProperty(int id, bool value) override;
  bool SetIntProperty(int id, int value) override;
  bool SetStringProperty(int id, const char* text) override;
  bool GetBoolProperty(int id, bool* value) override;
  bool GetIntProperty(int id, int* value) override;
  bool GetStringProperty(int id, IKvString** value) override;

  // Typed reads for the task constructors. An identifier that is not valid
  // raises std::runtime_error("Invalid TolvaneSettings property id"); a value
  // of another type raises std::bad_any_cast.
  bool GetBool(int id) const;
  int GetInt(int id) const;
  std::string GetString(int id) const;

 private:
  const std::any& Stored(int id) const;
  std::map<int, std::any> values_;
};

// The engine's own settings object behind a host's pointer; null when the
// object was not made by CreateTolvaneSettings of this library.
TolvaneSettings* AsTolvaneSettings(ITolvaneSettings* settings);
