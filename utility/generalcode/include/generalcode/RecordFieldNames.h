#pragma once
// Record field names and their fixed ids. Batch records name their fields in
// the host's field lists; the engine works with the ids.

#include <cstdint>

#include "generalcode/RecordFieldList.h"
#include "platform/cstring.h"

#define OSTREL_RECORD_FIELD_ENUMERATOR(name, id) name = id,
enum RecordFieldId : std::int32_t {
  OSTREL_RECORD_FIELDS(OSTREL_RECORD_FIELD_ENUMERATOR)
  // One past the highest field id: the size of every per-id array. It closes
  // the table but is no field itself.
  LAST_FIELD_INDEX = 633
};
#undef OSTREL_RECORD_FIELD_ENUMERATOR

// Number of fields in the catalogue.
constexpr int recordFieldCount = 495;


namespace GeneralCode {

// The id of a field name, or -1. White space around the name is ignored. A
// text of decimal digits only (the empty text counts, as 0) is taken as an id
// and returned when a field has it; any other text must equal a field name
// exactly, letter case included.
std::int32_t RecordFieldIdFromName(const platform::CString& name);

// The name of a field id, or the empty text when no field has that id.
platform::CString RecordFieldNameFromId(std::int32_t id);

// The entry points through which records and tasks look up field names.
inline std::int32_t FieldIdFromName(const platform::CString& name) { return RecordFieldIdFromName(name); }
inline platform::CString FieldNameFromId(std::int32_t id) { return RecordFieldNameFromId(id); }

}  // namespace GeneralCode
