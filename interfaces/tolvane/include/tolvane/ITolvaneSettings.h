#pragma once
// Engine-wide settings a host fills before it creates a task. Values are
// set and read by numeric identifier:
//   7294  data-file folders (one, or ten separated by dataFilePathDelimiter)
//   7300  product name
//   7301  log level word ("FATAL" unless set)
//   7322  true: configure from memory (JSON); false: from Vokra.INI
//   7323  log folder
// Every operation returns false for an identifier that is not one of these.

#include "tolvane/IKvString.h"
#include "tolvane/TolvaneApi.h"

class TOLVANE_API ITolvaneSettings {
 public:
  ITolvaneSettings(const ITolvaneSettings&) {}
  ITolvaneSettings& operator=(const ITolvaneSettings&) { return *this; }
  virtual ~ITolvaneSettings() = default;

  virtual bool SetBoolProperty(int id, bool value) = 0;
  virtual bool SetIntProperty(int id, int value) = 0;
  // A null text is refused.
  virtual bool SetStringProperty(int id, const char* text) = 0;
  // False, output untouched, when the stored value has another type.
  virtual bool GetBoolProperty(int id, bool* value) = 0;
  virtual bool GetIntProperty(int id, int* value) = 0;
  // On success a new string replaces (and destroys) the one *value held, so
  // initialise the slot to null.
  virtual bool GetStringProperty(int id, IKvString** value) = 0;

  // Separator of the folders in the data-file path list.
  static constexpr char dataFilePathDelimiter = '\t';

 protected:
  ITolvaneSettings() = default;
};

extern "C" {
// A new settings object holding the defaults, or null when it cannot be made.
TOLVANE_API ITolvaneSettings* CreateTolvaneSettings();
}
