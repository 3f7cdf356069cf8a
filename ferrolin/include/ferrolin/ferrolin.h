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

/* Error of the calling thread's most recent Ferrolin call: true when that
   call failed; its message then goes to SetStringCallback. */
FERROLIN_API bool Ferrolin_lastError(void* hostString);

/* Versions. */
FERROLIN_API FerrolinVersion* Version_create(void);
FERROLIN_API FerrolinVersion* Version_create2(const char* text);
FERROLIN_API FerrolinVersion* Version_create3(void* hostString);
FERROLIN_API void Version_delete(FerrolinVersion** version);
FERROLIN_API FerrolinVersion* Version_clear(FerrolinVersion* version);
FERROLIN_API void Version_parse(FerrolinVersion* version, const char* text);
FERROLIN_API int32_t Version_compareTo(const FerrolinVersion* a, const FerrolinVersion* b);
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

#ifdef __cplusplus
}
#endif

#endif
