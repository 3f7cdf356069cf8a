#pragma once
// The core side of DPV: binds the library's DPV engine, keeps the state of
// one query (what was supplied, what is known of the matched record), works
// out the codes of the 26 tables on demand with the refinements of the
// confirmation code, and derives the footnotes. A null binding is the
// process-wide default binding, which every caller in the library uses.

#include <cstdint>

#include "addons/subengine.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {

inline constexpr int kDpvTableCount = 26;
// The tables without which DPV does not open ("dphe.hsa", "dphe.hsc" and
// "lcd").
inline constexpr int kDpvRequiredTableNumbers[] = {0, 2, 17};

struct DPV_TABLE_ENTRY {
  std::int32_t available;  // the engine's open answer for the table
  std::int32_t code;       // 'Y', 'N', 'S', 'D', ' ', 0 while undetermined
  std::int32_t verdict;    // 'Y' for Y/S/D, 'N' for N/blank, 0 while undetermined
  std::int32_t extra;      // entry 10: the delivery type
};

struct DPV_BINDING {
  SubengineEntry entry;
  void* handle;
  void* module;  // never set: the engine is the library's own
  std::uint32_t request_flags;
  std::uint32_t result_flags;
  std::uint32_t state_flags;
  std::int32_t error;
  std::int32_t record_type;
  DPV_TABLE_ENTRY tables[kDpvTableCount];
  char footnotes[128];
  char data_date[32];
};

// Request flags: what the current query supplies.
inline constexpr std::uint32_t kDpvQueryZip4 = 0x01;
inline constexpr std::uint32_t kDpvQueryLine = 0x02;
inline constexpr std::uint32_t kDpvQueryPrimary = 0x04;
inline constexpr std::uint32_t kDpvQueryUnit = 0x08;
inline constexpr std::uint32_t kDpvQuerySecondary = 0x10;
inline constexpr std::uint32_t kDpvQueryZeroSecondary = 0x20;
inline constexpr std::uint32_t kDpvQueryPmb = 0x40;

// Result flags: what is known of the matched record.
inline constexpr std::uint32_t kDpvMatchedZip4 = 0x01;
inline constexpr std::uint32_t kDpvDefaultMatch = 0x02;
inline constexpr std::uint32_t kDpvBoxRecord = 0x04;
inline constexpr std::uint32_t kDpvGeneralDelivery = 0x08;
inline constexpr std::uint32_t kDpvMilitary = 0x10;
inline constexpr std::uint32_t kDpvUniqueZip = 0x20;
inline constexpr std::uint32_t kDpvRouteC77 = 0x40;
inline constexpr std::uint32_t kDpvRoutePhantom = 0x80;

// State flags of the binding.
inline constexpr std::uint32_t kDpvBound = 0x01;
inline constexpr std::uint32_t kDpvExtendedTables = 0x02;
inline constexpr std::uint32_t kDpvDatesSynchronized = 0x04;
inline constexpr std::uint32_t kDpvRequiredTables = 0x20;
inline constexpr std::uint32_t kDpvRetryAllowed = 0x40;

// Core DPV error codes.
enum DpvBindingError : std::int32_t {
  DPV_ERR_NO_ENGINE = 100,
  DPV_ERR_NOT_SYNCHRONIZED = 101,
  DPV_ERR_INCOMPATIBLE = 102,
  DPV_ERR_NOT_LOADED = 103,
  DPV_ERR_MISSING_TABLES = 105,
};

int dpv_bind(DPV_BINDING* b);
std::intptr_t call_dpv_interface(DPV_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

void dpv_reset_request(DPV_BINDING* b);
void dpv_set_zip4(DPV_BINDING* b, const char* text);
void dpv_set_match_code(DPV_BINDING* b, signed char code);
void dpv_set_record_type(DPV_BINDING* b, int type);
void dpv_set_primary(DPV_BINDING* b, const char* text);
void dpv_set_unit(DPV_BINDING* b, const char* text);
void dpv_set_secondary(DPV_BINDING* b, const char* text);
void dpv_set_delivery_line(DPV_BINDING* b, const char* text);
void dpv_set_pmb(DPV_BINDING* b, const char* text);
void dpv_set_retry_flag(DPV_BINDING* b, char flag);
void dpv_check_c77_route(DPV_BINDING* b, const char* route);
void dpv_check_phantom_route(DPV_BINDING* b, const char* route);
// Describes the query of record (the steps of z4Dpv) and answers code 0.
int dpv_describe_query(DPV_BINDING* b, const DPV_QUERY_REC* record);

void dpv_set_code(DPV_BINDING* b, int table, int code);
int dpv_get_code(DPV_BINDING* b, int table);
bool dpv_is_confirmed(DPV_BINDING* b, int table);
bool dpv_footnote_applies(DPV_BINDING* b, int footnote);
// One footnote's code (0-15) or, for any other index, all that apply.
const char* dpv_footnote_text(DPV_BINDING* b, int footnote);
// The footnotes of the last query, computing codes 0 and 2 first.
const char* dpv_query_footnotes(DPV_BINDING* b);
int dpv_delivery_type(DPV_BINDING* b);
int dpv_drop_count(DPV_BINDING* b);
int dpv_ndd_value(DPV_BINDING* b);
int dpv_nsr_value(DPV_BINDING* b);

void dpv_clear_error(DPV_BINDING* b);
int dpv_open_tables(DPV_BINDING* b, int table, const char* path);
int dpv_check_dates(DPV_BINDING* b, const char* date);
int dpv_tables_present(DPV_BINDING* b);
// The first table whose file is there but did not open (a damaged table:
// its length, trailer or check refused), or -1. A table whose file is
// missing is not counted: the tables beside the required ones are
// optional.
int dpv_refused_table(DPV_BINDING* b);
// The first of the required tables that did not open, or -1.
int dpv_missing_required_table(DPV_BINDING* b);
// The first open table whose data date differs from date in its first six
// digits (the one that puts the tables out of step), or -1.
int dpv_table_out_of_date(DPV_BINDING* b, const char* date);
// The path of a table's file ("" when none is set).
const char* dpv_table_path(DPV_BINDING* b, int table);
std::int32_t dpv_error_code(DPV_BINDING* b);
bool dpv_has_error(DPV_BINDING* b);
const char* dpv_error_message(DPV_BINDING* b);
// The data date of the tables (refreshed only while an engine exists).
const char* dpv_data_date(DPV_BINDING* b);
void dpv_release(DPV_BINDING* b);

}  // namespace zemmitt
