/*
 * Ferrolin: reading and writing Mail.dat jobs.
 *
 * The host creates a version manager first (it registers the callbacks
 * through which every text reaches the host), asks it for a table manager of
 * one Mail.dat version, drives the job's table files through the TableMgr_
 * functions, and releases the table manager and the version manager at the
 * end. Objects cross as opaque handles; texts come back only through the
 * host's callbacks. No call lets an exception out: a failed call returns its
 * failure value, and Ferrolin_lastError tells what went wrong.
 */
#ifndef FERROLIN_FERROLIN_H
#define FERROLIN_FERROLIN_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FERROLIN_API __attribute__((visibility("default")))
#else
#define FERROLIN_API
#endif

/* Opaque handles. A version handle is a generic four-part version or a
   Mail.dat version; every Version_ and MDVersion_ function takes either. */
typedef struct FerrolinVersion FerrolinVersion;
typedef struct FerrolinVersionMgr FerrolinVersionMgr;
typedef struct FerrolinTableMgr FerrolinTableMgr;
typedef struct FerrolinDate FerrolinDate;

/* The value of one field of a record written by TableMgr_writeTableRecord:
   text kinds and dates read text (never null; "" when there is none),
   numbers and dates read number. */
typedef struct FieldValue {
  const char* text;
  double number;
} FieldValue;

/* Host callbacks. Host strings and lists are the host's own objects; the
   library only passes them back. */
typedef int32_t (*SetStringCallback)(const char* text, void* hostString);
typedef void (*ResizeListCallback)(void* hostList, int32_t count);
typedef void (*SetListItemCallback)(void* hostList, int32_t index, const char* text);
typedef const char* (*GetStringCallback)(void* hostString);

/* Why the calling thread's most recent Ferrolin call failed, or null when it
   did not fail. The text stays valid until the thread's next Ferrolin call. */
FERROLIN_API const char* Ferrolin_lastError(void);

/* Versions. */
FERROLIN_API FerrolinVersion* Version_create(void);
FERROLIN_API FerrolinVersion* Version_create2(const char* text);
FERROLIN_API FerrolinVersion* Version_create3(void* hostString);
FERROLIN_API void Version_delete(FerrolinVersion** version);
FERROLIN_API FerrolinVersion* Version_clear(FerrolinVersion* version);
FERROLIN_API void Version_parse(FerrolinVersion* version, const char* text);
FERROLIN_API int32_t Version_compareTo(const FerrolinVersion* a, const FerrolinVersion* b);
/* -2 when the text is no version (or a handle is null). */
FERROLIN_API int32_t Version_compareTo2(const FerrolinVersion* a, const char* text);
FERROLIN_API bool Version_isNewer(const FerrolinVersion* a, const FerrolinVersion* b);
FERROLIN_API void Version_toString(FerrolinVersion* version, void* hostString);

FERROLIN_API FerrolinVersion* MDVersion_create(void);
FERROLIN_API FerrolinVersion* MDVersion_create2(const char* text);
FERROLIN_API FerrolinVersion* MDVersion_create3(const FerrolinVersion* source);
FERROLIN_API void MDVersion_delete(FerrolinVersion** version);
FERROLIN_API FerrolinVersion* MDVersion_clear(FerrolinVersion* version);
FERROLIN_API void MDVersion_parse(FerrolinVersion* version, const char* text);
FERROLIN_API int32_t MDVersion_compareTo(const FerrolinVersion* a, const FerrolinVersion* b);
FERROLIN_API int32_t MDVersion_compareTo2(const FerrolinVersion* a, const char* text);
FERROLIN_API bool MDVersion_isNewer(const FerrolinVersion* a, const FerrolinVersion* b);
FERROLIN_API void MDVersion_toString(FerrolinVersion* version, void* hostString);
FERROLIN_API void MDVersion_versionString(const FerrolinVersion* version, void* hostString);
FERROLIN_API void MDVersion_revisionString(const FerrolinVersion* version, void* hostString);

/* Version manager: created first, deleted last. VersionMgr_create looks for
   versions.json beside the executable and writes layout listings into the
   user's private temporary folder; VersionMgr_create2 also takes the
   GetStringCallback that Version_create3 needs, the folder of versions.json
   and the folder for the listings (null or "" for the defaults). */
FERROLIN_API FerrolinVersionMgr* VersionMgr_create(bool layoutListing, SetStringCallback setString,
                                                   ResizeListCallback resizeList, SetListItemCallback setListItem);
FERROLIN_API FerrolinVersionMgr* VersionMgr_create2(bool layoutListing, SetStringCallback setString,
                                                    ResizeListCallback resizeList, SetListItemCallback setListItem,
                                                    GetStringCallback getString, const char* versionsFolder,
                                                    const char* listingFolder);
/* Deleting the version manager closes the table managers it still lists and
   writes their pending records. When a table keeps records that cannot be
   written, nothing is deleted, *mgr stays as it was and Ferrolin_lastError
   names the table: the host can point the table elsewhere and open it again
   (or reset it, which drops the records) and delete again. */
FERROLIN_API void VersionMgr_delete(FerrolinVersionMgr** mgr);
FERROLIN_API FerrolinTableMgr* VersionMgr_setVersion(FerrolinVersionMgr* mgr, int32_t index);
FERROLIN_API FerrolinTableMgr* VersionMgr_setVersionChar(FerrolinVersionMgr* mgr, const char* text);
/* Closes the table manager's tables and destroys it. A table manager whose
   tables keep records that cannot be written stays, as VersionMgr_delete
   describes. */
FERROLIN_API void VersionMgr_removeTableMgr(FerrolinVersionMgr* mgr, FerrolinTableMgr* tableMgr);
FERROLIN_API void VersionMgr_getVersionString(FerrolinVersionMgr* mgr, int32_t index, void* hostString);
FERROLIN_API void VersionMgr_getTableExtension(FerrolinVersionMgr* mgr, const char* tableName, void* hostString);
FERROLIN_API void VersionMgr_readHeaderTableVersion(FerrolinVersionMgr* mgr, const char* tableName,
                                                    const char* filePath, void* hostString);
FERROLIN_API void VersionMgr_deleteExistingTables(FerrolinVersionMgr* mgr, const char* basePath);
FERROLIN_API bool VersionMgr_postalOneAllowed(FerrolinVersionMgr* mgr, int32_t index);
FERROLIN_API bool VersionMgr_postalOneAllowedChar(FerrolinVersionMgr* mgr, const char* text);
FERROLIN_API bool VersionMgr_postalOneAllowed2(FerrolinVersionMgr* mgr, const FerrolinVersion* version);
FERROLIN_API int32_t VersionMgr_postalOneSupportedVersions(FerrolinVersionMgr* mgr);
FERROLIN_API bool VersionMgr_versionSupportedChar(FerrolinVersionMgr* mgr, const char* text);
FERROLIN_API void VersionMgr_supportedVersions(FerrolinVersionMgr* mgr, int32_t* indexes, int32_t max);

/* Table manager: one job at one version. Table names ignore letter case;
   record numbers count from 1.

   Records are written in batches of up to 1,000. Records that cannot be
   written (a full disk, a file-size limit, a file opened read-only) stay
   with their table: closing reports them and keeps the file open, a further
   record is refused while they still cannot be written, and opening the
   table again (after TableMgr_setPaths, also in another folder) appends them
   after the records of the file opened. TableMgr_resetTable drops them. */
FERROLIN_API void TableMgr_setPaths(FerrolinTableMgr* mgr, const char* basePath);
FERROLIN_API int32_t TableMgr_getTableFields(FerrolinTableMgr* mgr, const char* tableName, void* hostList);
FERROLIN_API bool TableMgr_tableUsed(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API void TableMgr_tableVersion(FerrolinTableMgr* mgr, void* hostString);
FERROLIN_API bool TableMgr_tableActive(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API void TableMgr_openTable(FerrolinTableMgr* mgr, const char* tableName, int32_t flags);
FERROLIN_API void TableMgr_openTableChar(FerrolinTableMgr* mgr, const char* tableName, const char* mode);
FERROLIN_API void TableMgr_closeTable(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API void TableMgr_closeTables(FerrolinTableMgr* mgr);
FERROLIN_API void TableMgr_clearTables(FerrolinTableMgr* mgr);
FERROLIN_API void TableMgr_tableCleanup(FerrolinTableMgr* mgr);
FERROLIN_API void TableMgr_tableFixStatus(FerrolinTableMgr* mgr);
FERROLIN_API void TableMgr_resetTable(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API void TableMgr_tableSeekEnd(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API int32_t TableMgr_getHighestTableValue(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName);
FERROLIN_API int32_t TableMgr_getTableRecordCount(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API const char* TableMgr_getTableStatus(FerrolinTableMgr* mgr, const char* tableName);
FERROLIN_API void TableMgr_getTableFieldString(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                               int32_t record, void* hostString);
/* The text stays valid until the next call of this function on the manager. */
FERROLIN_API const char* TableMgr_getTableFieldNumString(FerrolinTableMgr* mgr, const char* tableName,
                                                         int32_t position, int32_t record);
FERROLIN_API void TableMgr_setTableField(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                         int32_t record, const char* text);
FERROLIN_API void TableMgr_setTableField2(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName,
                                          int32_t record, double number);
FERROLIN_API void TableMgr_setTableStatus(FerrolinTableMgr* mgr, const char* tableName, const char* status);
FERROLIN_API int32_t TableMgr_getFieldLength(FerrolinTableMgr* mgr, const char* tableName, const char* fieldName);
FERROLIN_API int32_t TableMgr_getFieldLengthIndexed(FerrolinTableMgr* mgr, const char* tableName, int32_t index);
FERROLIN_API int32_t TableMgr_writeTableRecord(FerrolinTableMgr* mgr, const char* tableName, const FieldValue* values);

/* Dates. */
FERROLIN_API FerrolinDate* Date_create(void);
FERROLIN_API FerrolinDate* Date_create2(const char* text);
FERROLIN_API void Date_delete(FerrolinDate** date);
FERROLIN_API int32_t Date_year(FerrolinDate* date);
FERROLIN_API int32_t Date_month(FerrolinDate* date);
FERROLIN_API int32_t Date_mday(FerrolinDate* date);
FERROLIN_API void Date_toString(FerrolinDate* date, void* hostString);
FERROLIN_API int32_t Date_compareTo(FerrolinDate* a, FerrolinDate* b);
FERROLIN_API bool Date_equals(FerrolinDate* a, FerrolinDate* b);
FERROLIN_API bool Date_greaterThan(FerrolinDate* a, FerrolinDate* b);
FERROLIN_API int32_t Date_lessThan(FerrolinDate* a, FerrolinDate* b);

#ifdef __cplusplus
}
#endif

#endif
