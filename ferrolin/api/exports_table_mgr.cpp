// TableMgr_ exports: the host's work on the table files of one job. A name
// the manager does not hold is no error: the answers are 0, false, null, an
// empty text or -1.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ferrolin/ferrolin.h"
#include "host.h"
#include "table_mgr.h"

using ferrolin::Guarded;
using ferrolin::GuardedVoid;
using ferrolin::MDTable;
using ferrolin::TableMgr;

namespace {

TableMgr& Mgr(FerrolinTableMgr* handle) { return ferrolin::FromHandle<TableMgr>(handle, "table manager"); }

MDTable* Held(FerrolinTableMgr* handle, const char* tableName) { return Mgr(handle).find(tableName); }

// The table when the manager holds it and its file is open.
MDTable* Open(FerrolinTableMgr* handle, const char* tableName) {
  // Null covers two cases, a name the manager does not hold and a table whose file is closed, so
  // callers cannot tell them apart and need not.
  MDTable* table = Held(handle, tableName);
  return table != nullptr && table->isOpen() ? table : nullptr;
}

// The table asked for last, while the record goes straight to its writer.
MDTable* QuickTable(FerrolinTableMgr* handle, const char* tableName, const FieldValue* values) {
  // This runs outside Guarded, so a null handle is not passed to Mgr here. The null answer sends
  // the caller to WriteRecordGuarded, where the bad handle is met inside the guard.
  if (handle == nullptr) return nullptr;
  MDTable* table = Mgr(handle).foundLastByWord(tableName);
  // A table that cannot take this record quickly also gives null, and the record then takes the
  // guarded way.
  return table != nullptr && table->writesQuickly(values) ? table : nullptr;
}

// Kept out of line so that the guard and its lambda add nothing to the frame of
// TableMgr_writeTableRecord, whose quick way is meant to do without one.
[[gnu::noinline]] int32_t WriteRecordGuarded(FerrolinTableMgr* mgr, const char* tableName, const FieldValue* values) {
  return Guarded<int32_t>(-1, [&] {
    MDTable* table = Open(mgr, tableName);
    return table != nullptr ? table->writeRecord(values) : -1;
  });
}

}  // namespace

extern "C" {

FERROLIN_API void TableMgr_setPaths(FerrolinTableMgr* mgr, const char* basePath) {
  GuardedVoid([&] {
    // The path is checked and copied before the first table is touched, so a null path changes no
    // table.
    const std::string path = ferrolin::RequiredText(basePath, "base path");
    Mgr(mgr).forEachTable([&](MDTable& table) { table.setBasePath(path); });
  });
}

FERROLIN_API int32_t TableMgr_getTableFields(FerrolinTableMgr* mgr, const char* tableName, void* hostList) {
  return Guarded<int32_t>(0, [&] {
    const MDTable* table = Held(mgr, tableName);
    // The host's list is left as it was when the table is not held; DeliverList is not reached.
    if (table == nullptr) return 0;
    std::vector<std::string> names;
    for (const auto& field : table->fields()) names.push_back(field->name());
    ferrolin::DeliverList(hostList, names);
    return static_cast<int32_t>(names.size());
  });
}

FERROLIN_API bool TableMgr_tableUsed(FerrolinTableMgr* mgr, const char* tableName) {
  return Guarded(false, [&] { return Held(mgr, tableName) != nullptr; });
}

FERROLIN_API void TableMgr_tableVersion(FerrolinTableMgr* mgr, void* hostString) {
  // DeliverString skips an empty text, so the host's string then keeps its old content.
  GuardedVoid([&] { ferrolin::DeliverString(Mgr(mgr).version().versionString(), hostString); });
}

FERROLIN_API bool TableMgr_tableActive(FerrolinTableMgr* mgr, const char* tableName) {
  return Guarded(false, [&] {
    const MDTable* table = Held(mgr, tableName);
    return table != nullptr && table->isActive();
  });
}

// Any of the bits 8 to 15 creates or empties the file; otherwise an existing
// file is opened for update.
FERROLIN_API void TableMgr_openTable(FerrolinTableMgr* mgr, const char* tableName, int32_t flags) {
  GuardedVoid([&] {
    // Bits outside 8 to 15 have no say in the mode: 0x0100 & 0xFF00 is 0x0100 and gives "w+",
    // while 0x0002 and 0x10000 both leave 0 and give "r+".
    if (MDTable* table = Held(mgr, tableName)) table->open((flags & 0xFF00) != 0 ? "w+" : "r+");
  });
}

FERROLIN_API void TableMgr_openTableChar(FerrolinTableMgr* mgr, const char* tableName, const char* mode) {
  GuardedVoid([&] {
    // The mode is checked after the table is found, so a null mode for a table not held is no
    // failure.
    if (MDTable* table = Held(mgr, tableName)) table->open(ferrolin::RequiredText(mode, "open mode"));
  });
}

FERROLIN_API void TableMgr_closeTable(FerrolinTableMgr* mgr, const char* tableName) {
  GuardedVoid([&] {
    if (MDTable* table = Open(mgr, tableName)) table->close();
  });
}

// Empty "no data" tables are deleted, the others closed.
FERROLIN_API void TableMgr_closeTables(FerrolinTableMgr* mgr) {
  GuardedVoid([&] {
    Mgr(mgr).forEachTable([](MDTable& table) {
      // The order matters: cleanup is asked first, and true from it means the file is already
      // dealt with, so close is skipped. Closed tables are passed over, unlike in
      // TableMgr_tableCleanup.
      if (table.isOpen() && !table.cleanup()) table.close();
    });
  });
}

FERROLIN_API void TableMgr_clearTables(FerrolinTableMgr* mgr) {
  GuardedVoid([&] { Mgr(mgr).clearTables(); });
}

FERROLIN_API void TableMgr_tableCleanup(FerrolinTableMgr* mgr) {
  // Cleanup is asked of the tables here whether their files are open or not, and its answer is not
  // used: a table it leaves alone stays as it is, where TableMgr_closeTables would close it.
  GuardedVoid([&] { Mgr(mgr).forEachTable([](MDTable& table) { table.cleanup(); }); });
}

FERROLIN_API void TableMgr_tableFixStatus(FerrolinTableMgr* mgr) {
  GuardedVoid([&] { Mgr(mgr).forEachTable([](MDTable& table) { table.fixStatus(); }); });
}

// The table is written again from its start: the file is emptied. Lines
// still pending are dropped, also those of a table whose file is closed;
// this is the one call that drops records on purpose.
FERROLIN_API void TableMgr_resetTable(FerrolinTableMgr* mgr, const char* tableName) {
  GuardedVoid([&] {
    if (MDTable* table = Held(mgr, tableName)) table->reset();
  });
}

// Records always go to the end of the table's file, whatever was read or
// rewritten before, so there is no position to move back.
FERROLIN_API void TableMgr_tableSeekEnd(FerrolinTableMgr* mgr, const char* tableName) {
  // The result of the lookup is not used; it is made so that a bad manager handle still shows as a
  // failure.
  GuardedVoid([&] { Held(mgr, tableName); });
}

FERROLIN_API int32_t TableMgr_getHighestTableValue(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName) {
  return Guarded<int32_t>(0, [&] {
    MDTable* table = Open(mgr, tableName);
    if (table == nullptr) return 0;
    const double highest = table->highestValue(ferrolin::RequiredText(fieldName, "field name"));
    // The check must come before the cast, since converting a double beyond the range of int32_t
    // is undefined. 2147483647 passes, 2147483648 throws and the host gets 0.
    if (highest > std::numeric_limits<int32_t>::max()) {
      throw std::runtime_error("highest value of " + std::string(fieldName) + " does not fit 32 bits");
    }
    // The fraction is cut toward zero, not rounded: 12.9 gives 12.
    return static_cast<int32_t>(std::trunc(highest));
  });
}

FERROLIN_API int32_t TableMgr_getTableRecordCount(FerrolinTableMgr* mgr, const char* tableName) {
  return Guarded<int32_t>(0, [&] {
    const MDTable* table = Held(mgr, tableName);
    // Held rather than Open is used, so the count is also given for a table whose file is closed.
    return table != nullptr ? table->recordCount() : 0;
  });
}

FERROLIN_API const char* TableMgr_getTableStatus(FerrolinTableMgr* mgr, const char* tableName) {
  return Guarded<const char*>(nullptr, [&]() -> const char* {
    const MDTable* table = Held(mgr, tableName);
    // A table not held gives null here, not an empty text, so the host can tell it from a table
    // with an empty status.
    return table != nullptr ? table->status().c_str() : nullptr;
  });
}

FERROLIN_API void TableMgr_getTableFieldString(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                               int32_t record, void* hostString) {
  GuardedVoid([&] {
    MDTable* table = Open(mgr, tableName);
    if (table == nullptr) return;
    // Pending lines are written out before the read, so that a record handed over just before can
    // be found in the file.
    table->flush();
    // When no field comes back the callback is not run and the host's string keeps its content.
    if (const ferrolin::MDField* field = table->readField(ferrolin::RequiredText(fieldName, "field name"), record)) {
      ferrolin::DeliverString(field->getString(), hostString);
    }
  });
}

FERROLIN_API const char* TableMgr_getTableFieldNumString(FerrolinTableMgr* mgr, const char* tableName,
                                                         int32_t position, int32_t record) {
  return Guarded<const char*>("", [&] {
    // The text is kept in the manager because the returned pointer must outlive this call. There
    // is one such buffer for each manager, so the next call on the same manager overwrites the
    // text and the host has to copy it before then.
    std::string& text = Mgr(mgr).fieldText();
    // Cleared first, so that a closed table or a field not found gives an empty text and not the
    // answer of the call before.
    text.clear();
    if (MDTable* table = Open(mgr, tableName)) {
      // Positions count from 1, so 3 becomes index 2. Anything below 1 is taken as the first
      // field, which also keeps 0 - 1 from wrapping to a huge index.
      const std::size_t index = position < 1 ? 0 : static_cast<std::size_t>(position) - 1;
      if (const ferrolin::MDField* field = table->readFieldAt(index, record)) text = field->getString();
    }
    return text.c_str();
  });
}

FERROLIN_API void TableMgr_setTableField(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                         int32_t record, const char* text) {
  GuardedVoid([&] {
    if (MDTable* table = Held(mgr, tableName)) {
      // Held is enough here: a closed table is handed the change as well, and setTextField decides
      // what becomes of it.
      table->setTextField(ferrolin::RequiredText(fieldName, "field name"), ferrolin::RequiredText(text, "text"), record);
    }
  });
}

FERROLIN_API void TableMgr_setTableField2(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                          int32_t record, double number) {
  GuardedVoid([&] {
    if (MDTable* table = Held(mgr, tableName)) table->setNumberField(ferrolin::RequiredText(fieldName, "field name"), number, record);
  });
}

FERROLIN_API void TableMgr_setTableStatus(FerrolinTableMgr* mgr, const char* tableName, const char* status) {
  GuardedVoid([&] {
    if (MDTable* table = Held(mgr, tableName)) table->setStatus(ferrolin::RequiredText(status, "status"));
  });
}

FERROLIN_API int32_t TableMgr_getFieldLength(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName) {
  return Guarded<int32_t>(0, [&] {
    const MDTable* table = Held(mgr, tableName);
    if (table == nullptr) return 0;
    const ferrolin::MDField* field = table->findField(ferrolin::RequiredText(fieldName, "field name"));
    // 0 means the table is not held, -1 that the table is held but has no such field.
    return field != nullptr ? field->width() : -1;
  });
}

FERROLIN_API int32_t TableMgr_getFieldLengthIndexed(FerrolinTableMgr* mgr, const char* tableName, int32_t index) {
  return Guarded<int32_t>(0, [&] {
    const MDTable* table = Held(mgr, tableName);
    if (table == nullptr) return 0;
    // This index counts from 0, unlike the position in TableMgr_getTableFieldNumString. With five
    // fields, 0 to 4 are valid, and 5 or -1 answers -1. The sign is checked before the cast to the
    // unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= table->fields().size()) return -1;
    return table->fields()[static_cast<std::size_t>(index)]->width();
  });
}

// The usual record (see QuickTable) takes no frame here: the writer gets
// it with a jump.
FERROLIN_API int32_t TableMgr_writeTableRecord(FerrolinTableMgr* mgr, const char* tableName, const FieldValue* values) {
  // Cleared by hand because the quick way below does not pass through Guarded; otherwise an old
  // failure would seem to belong to this record.
  ferrolin::ClearLastError();
  if (MDTable* table = QuickTable(mgr, tableName, values)) {
    // The writer runs outside Guarded, so it is given the function that records a failure.
    // RecordCurrentException rethrows the exception in flight and must therefore be called from
    // inside a catch block.
    return table->writeQuickly(values, &ferrolin::RecordCurrentException);
  }
  // Takes whatever QuickTable turned down: a null manager, a table not matched, or a record the
  // quick writer cannot take.
  return WriteRecordGuarded(mgr, tableName, values);
}

}  // extern "C"
