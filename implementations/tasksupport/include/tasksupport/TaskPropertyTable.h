#pragma once
// The built-in catalogue of the task properties: for every property id the
// key its value is kept under, the named list whose sections it lives in and
// the text read when nothing is stored.

#include <cstddef>
#include <cstdint>

#include "platform/cstring.h"

namespace USImplementation {

struct TaskPropertyRow {
  std::int32_t id;
  const char* key;
  // -1, or the id of the count property of the named list that names this
  // property's sections (602, 6856, 6857, 6901, 7122 or 7262).
  std::int32_t ownerList;
  const char* defaultText;
};

// The rows in table order (not sorted by id; 7239 occurs twice).
const TaskPropertyRow* TaskPropertyRows();
std::size_t TaskPropertyRowCount();

// The first row with the id, or null.
const TaskPropertyRow* FindTaskPropertyRow(std::int32_t id);

// The section a property lives in when the caller names none: fixed sections
// for the list, configuration, designer, mailer, permit, label, facing-slip,
// Intelligent Mail and sort ids; "OSTREL:MAILER:" followed by the current
// mailer template for 6844 to 6850; the current template for every other id.
platform::CString TaskPropertySection(std::int32_t id, const platform::CString& currentTemplate,
                                      const platform::CString& currentMailerTemplate);

}  // namespace USImplementation
