#pragma once
// libFerrolin.so loaded as a host loads it, with its exports bound by name
// and the fake host's callbacks registered.

#include <string>

#include "fake_host.h"
#include "ferrolin/ferrolin.h"
#include "testing/environment.h"

namespace ferrolin::test {

#define FERROLIN_BIND(name) decltype(&::name) name = library.Function<decltype(::name)>(#name)

struct Library {
  // Loaded once per process and kept, as a host keeps it: unloading it
  // between tests would also leave the leak checker stale thread-local
  // storage of the library to scan.
  static testkit::LoadedLibrary& Loaded() {
    static testkit::LoadedLibrary* library = new testkit::LoadedLibrary(OSTREL_LIB_FERROLIN);
    return *library;
  }

  testkit::LoadedLibrary& library = Loaded();

  FERROLIN_BIND(Ferrolin_lastError);
  FERROLIN_BIND(VersionMgr_create);
  FERROLIN_BIND(VersionMgr_create2);
  FERROLIN_BIND(VersionMgr_delete);
  FERROLIN_BIND(VersionMgr_setVersion);
  FERROLIN_BIND(VersionMgr_setVersionChar);
  FERROLIN_BIND(VersionMgr_removeTableMgr);
  FERROLIN_BIND(VersionMgr_getVersionString);
  FERROLIN_BIND(VersionMgr_getTableExtension);
  FERROLIN_BIND(VersionMgr_readHeaderTableVersion);
  FERROLIN_BIND(VersionMgr_deleteExistingTables);
  FERROLIN_BIND(VersionMgr_postalOneAllowed);
  FERROLIN_BIND(VersionMgr_postalOneAllowedChar);
  FERROLIN_BIND(VersionMgr_postalOneAllowed2);
  FERROLIN_BIND(VersionMgr_postalOneSupportedVersions);
  FERROLIN_BIND(VersionMgr_versionSupportedChar);
  FERROLIN_BIND(VersionMgr_supportedVersions);
  FERROLIN_BIND(TableMgr_setPaths);
  FERROLIN_BIND(TableMgr_getTableFields);
  FERROLIN_BIND(TableMgr_tableUsed);
  FERROLIN_BIND(TableMgr_tableVersion);
  FERROLIN_BIND(TableMgr_tableActive);
  FERROLIN_BIND(TableMgr_openTable);
  FERROLIN_BIND(TableMgr_openTableChar);
  FERROLIN_BIND(TableMgr_closeTable);
  FERROLIN_BIND(TableMgr_closeTables);
  FERROLIN_BIND(TableMgr_clearTables);
  FERROLIN_BIND(TableMgr_tableCleanup);
  FERROLIN_BIND(TableMgr_tableFixStatus);
  FERROLIN_BIND(TableMgr_resetTable);
  FERROLIN_BIND(TableMgr_tableSeekEnd);
  FERROLIN_BIND(TableMgr_getHighestTableValue);
  FERROLIN_BIND(TableMgr_getTableRecordCount);
  FERROLIN_BIND(TableMgr_getTableStatus);
  FERROLIN_BIND(TableMgr_getTableFieldString);
  FERROLIN_BIND(TableMgr_getTableFieldNumString);
  FERROLIN_BIND(TableMgr_setTableField);
  FERROLIN_BIND(TableMgr_setTableField2);
  FERROLIN_BIND(TableMgr_setTableStatus);
  FERROLIN_BIND(TableMgr_getFieldLength);
  FERROLIN_BIND(TableMgr_getFieldLengthIndexed);
  FERROLIN_BIND(TableMgr_writeTableRecord);
  FERROLIN_BIND(Date_create2);
  FERROLIN_BIND(Date_delete);
  FERROLIN_BIND(Date_toString);
  FERROLIN_BIND(MDVersion_create2);
  FERROLIN_BIND(MDVersion_delete);
  FERROLIN_BIND(Version_create3);
  FERROLIN_BIND(Version_delete);

  // A version manager over the versions.json of a folder, with the fake
  // host's callbacks.
  FerrolinVersionMgr* Create(const std::string& versionsFolder, bool layoutListing = false,
                             const char* listingFolder = nullptr) {
    FakeHost::Log().clear();
    return VersionMgr_create2(layoutListing, &FakeHost::SetString, &FakeHost::ResizeList, &FakeHost::SetListItem,
                              &FakeHost::GetString, versionsFolder.c_str(), listingFolder);
  }
  // The message of the calling thread's last failure, or "".
  std::string LastError() {
    const char* message = Ferrolin_lastError();
    return message != nullptr ? message : "";
  }
  std::string Text(auto&& call) {
    HostString text;
    call(&text);
    return text.text;
  }
};

#undef FERROLIN_BIND

}  // namespace ferrolin::test
