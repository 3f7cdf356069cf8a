#pragma once
// The NCOALink data engine as a host sees it. Create the settings with this
// library's own CreateTolvaneSettings, set 7294 (data folders), 7300
// (product name), 7301 (log level), 7322 (JSON configuration) and 7323 (log
// folder), then CreateMoravex; LoadDataTables before any lookup. Every
// operation returns 0 or the code of the error that stopped it.

#include <memory>

#include "moravex/IKvReverse9List.h"
#include "moravex/MoravexApi.h"
#include "tolvane/ITolvaneSettings.h"

class MORAVEX_API IMoravex {
 public:
  IMoravex(const IMoravex&) {}
  IMoravex& operator=(const IMoravex&) { return *this; }
  virtual ~IMoravex() = default;

  virtual int LoadDataTables() = 0;
  // Always 0: the object lets its tables go.
  virtual int UnloadDataTables() = 0;
  // The detail records of a ZIP+4 given as decimal text. On success out
  // receives a new list (empty for an unknown key or one that reads as 0)
  // and the list it held is deleted; on failure out is left as it was.
  virtual int GetReverse9List(const char* key, std::unique_ptr<IKvReverse9List>& out) = 0;

 protected:
  IMoravex() = default;
};

extern "C" {
// A new object owned by the caller, or null for a null settings object, one
// this library did not make, or a configuration that cannot be set up.
MORAVEX_API IMoravex* CreateMoravex(ITolvaneSettings* settings);
}
