// The record enumeration of the last address scan: the number of trace
// entries, their messages, their records as text cells, their flag bits
// and the names of the flag bits. Each export holds the library's lock;
// each has a twin whose name ends in "STD".
#include <mutex>

#include "lookup/engine_state.h"
#include "platform/export.h"
#include "result/trace_records.h"
#include "zemmitt/zemmitt.h"

namespace {

const zemmitt::TRACE_LIST* TraceListArg(void* list) { return static_cast<const zemmitt::TRACE_LIST*>(list); }

}  // namespace

extern "C" OSTREL_EXPORT int GetCountZ4U(void* list) {
  return zemmitt::run_export_locked(0, [&] { return zemmitt::trace_entry_count(TraceListArg(list)); });
}

extern "C" OSTREL_EXPORT const char* GetMessageZ4U(void* list, int index, int line) {
  return zemmitt::run_export_locked<const char*>(
      "", [&] { return zemmitt::trace_entry_message(TraceListArg(list), index, line); });
}

extern "C" OSTREL_EXPORT int EnumRecordZ4U(void* list, int index, Z4U_RECORD* out) {
  return zemmitt::run_export_locked(0, [&] { return zemmitt::trace_entry_record(TraceListArg(list), index, out); });
}

extern "C" OSTREL_EXPORT int IsFlagZ4U(void* list, int index, int group, int bit) {
  return zemmitt::run_export_locked(0,
                                    [&] { return zemmitt::trace_entry_flag(TraceListArg(list), index, group, bit); });
}

extern "C" OSTREL_EXPORT const char* EnumFlagZ4U(void*, int row, int column) {
  return zemmitt::trace_flag_name(row, column);
}

extern "C" OSTREL_EXPORT int GetCountZ4USTD(void* list) { return GetCountZ4U(list); }
extern "C" OSTREL_EXPORT const char* GetMessageZ4USTD(void* list, int index, int line) {
  return GetMessageZ4U(list, index, line);
}
extern "C" OSTREL_EXPORT int EnumRecordZ4USTD(void* list, int index, Z4U_RECORD* out) {
  return EnumRecordZ4U(list, index, out);
}
extern "C" OSTREL_EXPORT int IsFlagZ4USTD(void* list, int index, int group, int bit) {
  return IsFlagZ4U(list, index, group, bit);
}
extern "C" OSTREL_EXPORT const char* EnumFlagZ4USTD(void* list, int row, int column) {
  return EnumFlagZ4U(list, row, column);
}
