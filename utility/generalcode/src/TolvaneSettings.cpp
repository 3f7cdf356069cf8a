/*
 * Keeps five settings as std::any values under integer ids. The property methods of the interface
 * report failure by returning false, while GetBool, GetInt and GetString raise exceptions. The
 * constructor stores a value for each valid id, so a lookup finds an entry once
 * IsValidSettingsPropertyId has passed. CreateTolvaneSettings makes the object behind the
 * interface, and AsTolvaneSettings leads back from the interface to this class.
 */
#include "generalcode/TolvaneSettings.h"

#include <typeinfo>

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "generalcode/KvString.h"

bool IsValidSettingsPropertyId(int id) {
  static const std::array<int, 5> ids = {SettingsId::DataFilePaths, SettingsId::ProductName, SettingsId::LogLevel,
                                         SettingsId::UseJsonConfiguration, SettingsId::LogFolder};
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// These values also set the starting types, one bool and the rest strings, so GetIntProperty
// answers false until an int is stored.
TolvaneSettings::TolvaneSettings() {
  values_[SettingsId::DataFilePaths] = std::string();
  values_[SettingsId::ProductName] = std::string();
  values_[SettingsId::LogLevel] = std::string("FATAL");
  values_[SettingsId::UseJsonConfiguration] = false;
  values_[SettingsId::LogFolder] = std::string();
}

bool TolvaneSettings::SetBoolProperty(int id, bool value) {
  if (!IsValidSettingsPropertyId(id)) return false;
  values_[id] = value;
  return true;
}

// The new value's type replaces the type the id held before, and a later read must ask for that
// same type.
bool TolvaneSettings::SetIntProperty(int id, int value) {
  if (!IsValidSettingsPropertyId(id)) return false;
  values_[id] = value;
  return true;
}

bool TolvaneSettings::SetStringProperty(int id, const char* text) {
  if (!IsValidSettingsPropertyId(id) || text == nullptr) return false;
  try {
    values_[id] = std::string(text);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TolvaneSettings::GetBoolProperty(int id, bool* value) {
  if (!IsValidSettingsPropertyId(id) || value == nullptr) return false;
  const bool* stored = std::any_cast<bool>(&values_[id]);
  if (stored == nullptr) return false;
  *value = *stored;
  return true;
}

bool TolvaneSettings::GetIntProperty(int id, int* value) {
  if (!IsValidSettingsPropertyId(id) || value == nullptr) return false;
  const int* stored = std::any_cast<int>(&values_[id]);
  if (stored == nullptr) return false;
  *value = *stored;
  return true;
}

bool TolvaneSettings::GetStringProperty(int id, IKvString** value) {
  if (!IsValidSettingsPropertyId(id) || value == nullptr) return false;
  // A value of another type answers false: nothing may be raised across the
  // interface.
  const std::string* stored = std::any_cast<std::string>(&values_[id]);
  if (stored == nullptr) return false;
  try {
    GeneralCode::StoreKvString(value, GeneralCode::CreateKvStringFromStdString(*stored));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// An unknown id raises here. In the callers std::any_cast raises std::bad_any_cast when the stored
// type differs, since it converts nothing, not even int to bool.
const std::any& TolvaneSettings::Stored(int id) const {
  if (!IsValidSettingsPropertyId(id)) throw std::runtime_error("Invalid TolvaneSettings property id");
  return values_.at(id);
}

bool TolvaneSettings::GetBool(int id) const { return std::any_cast<bool>(Stored(id)); }
int TolvaneSettings::GetInt(int id) const { return std::any_cast<int>(Stored(id)); }
std::string TolvaneSettings::GetString(int id) const { return std::any_cast<std::string>(Stored(id)); }

// Compared by the address of this library's own type information: a
// settings object made by another library that carries its own copy of this
// class bears the same type name, but its layout and code are not ours.
TolvaneSettings* AsTolvaneSettings(ITolvaneSettings* settings) {
  // The null test must come first, as typeid on a dereferenced null pointer raises
  // std::bad_typeid. An object of a class derived from TolvaneSettings is refused too.
  if (settings == nullptr || &typeid(*settings) != &typeid(TolvaneSettings)) return nullptr;
  return static_cast<TolvaneSettings*>(settings);
}

// An exception ends here as a null pointer; on success the new object passes to the caller.
extern "C" TOLVANE_API ITolvaneSettings* CreateTolvaneSettings() {
  try {
    return new TolvaneSettings();
  } catch (...) {
    return nullptr;
  }
}
