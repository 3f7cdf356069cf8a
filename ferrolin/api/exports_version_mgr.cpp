// VersionMgr_ exports: the version manager, its table managers and the
// services on versions and job files.

#include <stdexcept>
#include <string>

#include "ferrolin/ferrolin.h"
#include "host.h"
#include "table_mgr.h"
#include "version_mgr.h"
#include "versions_file.h"

using ferrolin::Guarded;
using ferrolin::GuardedVoid;
using ferrolin::MDVersion;
using ferrolin::TableMgr;
using ferrolin::VersionMgr;

namespace {

VersionMgr& Mgr(FerrolinVersionMgr* handle) { return ferrolin::FromHandle<VersionMgr>(handle, "version manager"); }

FerrolinTableMgr* Handle(TableMgr* tableMgr) { return reinterpret_cast<FerrolinTableMgr*>(tableMgr); }

// Calls back with the text whatever it holds; a failure of the host's
// callback is dropped.
void CallBack(const std::string& text, void* hostString) {
  try {
    // CallSetString is used rather than DeliverString, which skips an empty text: here an empty
    // answer must reach the host and replace what its string held before.
    ferrolin::CallSetString(text, hostString);
  } catch (...) {
  }
}

FerrolinVersionMgr* Create(bool layoutListing, SetStringCallback setString, ResizeListCallback resizeList,
                           SetListItemCallback setListItem, const char* versionsFolder, const char* listingFolder) {
  // Null means an empty folder name. The copy is made outside the try block because the catch
  // below needs it again to name the definitions file.
  const std::string folder = versionsFolder != nullptr ? versionsFolder : "";
  VersionMgr* mgr = nullptr;
  try {
    mgr = new VersionMgr(layoutListing, folder, listingFolder != nullptr ? listingFolder : "");
  } catch (const std::exception& e) {
    // What fails here is reading the definitions: the host learns which file.
    throw std::runtime_error(std::string(e.what()) + " (" + ferrolin::VersionsFilePath(folder) + ")");
  }
  // Registered once the manager exists, so a failed creation leaves the earlier callbacks in
  // place. The slots are shared by the whole library: the callbacks of the manager created last
  // serve the others as well.
  ferrolin::RegisterCallbacks(setString, resizeList, setListItem);
  return reinterpret_cast<FerrolinVersionMgr*>(mgr);
}

}  // namespace

extern "C" {

FERROLIN_API FerrolinVersionMgr* VersionMgr_create(bool layoutListing, SetStringCallback setString,
                                                   ResizeListCallback resizeList, SetListItemCallback setListItem) {
  return Guarded<FerrolinVersionMgr*>(nullptr, [&] {
    // Null stands for both folders. No GetStringCallback is registered on this way, so one set by
    // an earlier VersionMgr_create2 stays in force.
    return Create(layoutListing, setString, resizeList, setListItem, nullptr, nullptr);
  });
}

FERROLIN_API FerrolinVersionMgr* VersionMgr_create2(bool layoutListing, SetStringCallback setString,
                                                    ResizeListCallback resizeList, SetListItemCallback setListItem,
                                                    GetStringCallback getString, const char* versionsFolder,
                                                    const char* listingFolder) {
  return Guarded<FerrolinVersionMgr*>(nullptr, [&] {
    FerrolinVersionMgr* mgr = Create(layoutListing, setString, resizeList, setListItem, versionsFolder, listingFolder);
    // Reached after Create has succeeded. A null callback replaces the earlier one too, and
    // ReadHostString then throws.
    ferrolin::RegisterGetStringCallback(getString);
    return mgr;
  });
}

// Table managers still open are closed with the manager; their pending
// records are written first. When records cannot be written the manager
// stays, with its table managers and their records, and *mgr keeps it: the
// host can write them elsewhere (or reset their tables) and delete again.
FERROLIN_API void VersionMgr_delete(FerrolinVersionMgr** mgr) {
  GuardedVoid([&] {
    if (mgr == nullptr || *mgr == nullptr) return;
    // Kept in a pointer of its own, as *mgr is set to null before the object is deleted.
    VersionMgr* doomed = &Mgr(*mgr);
    try {
      // Closing is a step of its own before the delete, so that records that cannot be written are
      // noticed while the manager can still be kept.
      doomed->closeTableMgrs();
    } catch (const ferrolin::UnwrittenRecords& e) {
      // *mgr is not touched on this path, so the host's handle stays valid. This handler must
      // stand before the catch-all, which would delete the manager and the records with it.
      throw std::runtime_error(std::string("the version manager is not deleted: ") + e.what());
    } catch (...) {
      *mgr = nullptr;
      // With any other failure the manager is deleted all the same. The handle is cleared first so
      // that the host is not left with a pointer to freed memory, and the rethrow below passes on
      // the original exception.
      delete doomed;
      throw;
    }
    *mgr = nullptr;
    delete doomed;
  });
}

FERROLIN_API FerrolinTableMgr* VersionMgr_setVersion(FerrolinVersionMgr* mgr, int32_t index) {
  return Guarded<FerrolinTableMgr*>(nullptr, [&] {
    VersionMgr& versions = Mgr(mgr);
    try {
      // The try block covers both the lookup of the index and the creation, so a failure of either
      // carries the prefix below. A bad manager handle fails before it and does not. The table
      // manager stays with the version manager, and the host gives it back through
      // VersionMgr_removeTableMgr or by deleting the version manager.
      return Handle(versions.createTableMgr(versions.versionAt(index)));
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("Table manager set version 1 creation error: ") + e.what());
    }
  });
}

FERROLIN_API FerrolinTableMgr* VersionMgr_setVersionChar(FerrolinVersionMgr* mgr, const char* text) {
  return Guarded<FerrolinTableMgr*>(nullptr, [&] {
    VersionMgr& versions = Mgr(mgr);
    try {
      // A missing or unreadable version text fails inside the try block too, so its message gets
      // the prefix with the number 2, which tells it from a failure of VersionMgr_setVersion.
      return Handle(versions.createTableMgr(MDVersion(ferrolin::RequiredText(text, "version text"))));
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("Table manager set version 2 creation error: ") + e.what());
    }
  });
}

FERROLIN_API void VersionMgr_removeTableMgr(FerrolinVersionMgr* mgr, FerrolinTableMgr* tableMgr) {
  GuardedVoid([&] {
    // The result is not used: the removal below is static and works from the table manager alone,
    // so this line is there to check the manager's handle.
    Mgr(mgr);
    VersionMgr::removeTableMgr(reinterpret_cast<TableMgr*>(tableMgr));
  });
}

FERROLIN_API void VersionMgr_getVersionString(FerrolinVersionMgr* mgr, int32_t index, void* hostString) {
  // The text is complete before the callback runs: a failure of versionAt leaves the host's string
  // untouched and is reported, while one inside the callback is dropped.
  GuardedVoid([&] { CallBack(Mgr(mgr).versionAt(index).versionString(), hostString); });
}

FERROLIN_API void VersionMgr_getTableExtension(FerrolinVersionMgr* mgr, const char* tableName, void* hostString) {
  GuardedVoid([&] { CallBack(Mgr(mgr).tableExtension(ferrolin::RequiredText(tableName, "table name")), hostString); });
}

FERROLIN_API void VersionMgr_readHeaderTableVersion(FerrolinVersionMgr* mgr, const char* tableName,
                                                    const char* filePath, void* hostString) {
  GuardedVoid([&] {
    // Read into a local first, which keeps failures of reading the file apart from those of the
    // callback, since CallBack swallows the latter.
    const std::string text =
        Mgr(mgr).readHeaderTableVersion(ferrolin::RequiredText(tableName, "table name"), ferrolin::RequiredText(filePath, "file path"));
    CallBack(text, hostString);
  });
}

FERROLIN_API void VersionMgr_deleteExistingTables(FerrolinVersionMgr* mgr, const char* basePath) {
  // A null base path throws before the manager is asked to delete anything.
  GuardedVoid([&] { Mgr(mgr).deleteExistingTables(ferrolin::RequiredText(basePath, "base path")); });
}

FERROLIN_API bool VersionMgr_postalOneAllowed(FerrolinVersionMgr* mgr, int32_t index) {
  return Guarded(false, [&] {
    VersionMgr& versions = Mgr(mgr);
    // The index is turned into a version first, so all three forms of this question end in the
    // same isPostalOneAllowed.
    return versions.isPostalOneAllowed(versions.versionAt(index));
  });
}

FERROLIN_API bool VersionMgr_postalOneAllowedChar(FerrolinVersionMgr* mgr, const char* text) {
  return Guarded(false, [&] { return Mgr(mgr).isPostalOneAllowed(MDVersion(ferrolin::RequiredText(text, "version text"))); });
}

FERROLIN_API bool VersionMgr_postalOneAllowed2(FerrolinVersionMgr* mgr, const FerrolinVersion* version) {
  return Guarded(false, [&] {
    // Read as the generic class, so handles from Version_create and from MDVersion_create are both
    // accepted.
    return Mgr(mgr).isPostalOneAllowed(ferrolin::FromHandle<const utility::Version>(version, "version"));
  });
}

FERROLIN_API int32_t VersionMgr_postalOneSupportedVersions(FerrolinVersionMgr* mgr) {
  return Guarded<int32_t>(0, [&] { return Mgr(mgr).postalOneCount(); });
}

FERROLIN_API bool VersionMgr_versionSupportedChar(FerrolinVersionMgr* mgr, const char* text) {
  return Guarded(false, [&] { return Mgr(mgr).isVersionSupported(ferrolin::RequiredText(text, "version text")); });
}

FERROLIN_API void VersionMgr_supportedVersions(FerrolinVersionMgr* mgr, int32_t* indexes, int32_t max) {
  GuardedVoid([&] {
    // Without an array the manager is asked for at most 0 entries, which keeps the loop from
    // writing through null. The loop trusts the list to be no longer than max.
    const auto list = Mgr(mgr).supportedVersions(indexes != nullptr ? max : 0);
    // Entries past the end of the list are not written: with max 3 and two versions, indexes[0]
    // and indexes[1] are set and indexes[2] keeps its value. No count is returned, so the host
    // should fill the array beforehand with a value it can recognise.
    for (std::size_t i = 0; i < list.size(); ++i) indexes[i] = list[i];
  });
}

}  // extern "C"
