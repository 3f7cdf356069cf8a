#pragma once
// The process-wide data manager as a new process finds it, for a test and
// again when the test ends: no tables, no data settings, the move tables
// read from files with the "ANK." prefix first, no version headers read.

#include "ncoalinkserver/NcoaLinkDataMgr.h"

namespace ncoalinktest {

class FreshDataManager {
 public:
  FreshDataManager() { StartOver(); }
  ~FreshDataManager() { StartOver(); }
  FreshDataManager(const FreshDataManager&) = delete;
  FreshDataManager& operator=(const FreshDataManager&) = delete;

 private:
  static void StartOver() {
    NcoaLink::CNcoaLinkDataMgr& mgr = NcoaLink::CNcoaLinkDataMgr::Instance();
    mgr.CloseTables();
    mgr.SetDataSettings("", "");
    mgr.dataFileVersionInfo = {};
    mgr.dailyDeleteVersionInfo = {};
    mgr.ankSupport = true;
    mgr.moveHashTablesInMemory = false;
    mgr.dataTableInMemory = {};
    mgr.hintTableInMemory = false;
    mgr.flatDataTableInMemory = false;
  }
};

}  // namespace ncoalinktest
