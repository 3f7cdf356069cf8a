/*
 * Independent helpers that filter and label template names, join and split strings, and turn
 * variants into text.
 */
#include <algorithm>
#include <variant>

#include "tasksupport/TaskPropertyIds.h"
#include "tasksupport/USProperties.h"

namespace USImplementation {

using platform::CString;

namespace {

bool IsInternalTemplateName(const CString& name) {
  return name == "Generic Template" || name.str().rfind("WorkingTemplate", 0) == 0 || name == "VOKRA_UTIL_PRIVATE";
}

}  // namespace

// Moves the kept names forward in order and returns their new end; the vector overload erases what
// lies behind it.
NameIterator RemoveInternalTemplateNames(NameIterator first, NameIterator last) {
  return std::remove_if(first, last, IsInternalTemplateName);
}

void RemoveInternalTemplateNames(std::vector<CString>& names) {
  names.erase(RemoveInternalTemplateNames(names.begin(), names.end()), names.end());
}

void DecorateTemplateNames(NameIterator first, NameIterator last, CUSProperties& store) {
  for (; first != last; ++first) {
    CString lastModified;
    // The lookup needs the plain name, so it comes before the append, and a name must be decorated
    // only once.
    store.GetProperty(TaskPropertyId::LastModified, *first, CString(), lastModified);
    first->AppendFormat(":%s", lastModified.GetString());
  }
}

CString JoinMapValues(Configuration::SectionMap::const_iterator first,
                      Configuration::SectionMap::const_iterator last, const CString& initial, char separator) {
  CString joined = initial;
  for (; first != last; ++first) {
    // Also precedes the first value: "a" with b and c gives "a;b;c", and an empty initial gives a
    // leading separator.
    joined += separator;
    joined += first->second;
  }
  return joined;
}

// Keeps empty pieces, so "a,,b" gives three and a trailing separator adds an empty one; an empty
// range adds none.
void SplitAtByte(const char* first, const char* last, char separator, std::vector<CString>& out) {
  if (first == last) return;
  const char* piece = first;
  for (const char* p = first; p != last; ++p) {
    if (*p == separator) {
      out.emplace_back(std::string(piece, p));
      piece = p + 1;
    }
  }
  out.emplace_back(std::string(piece, last));
}

CString FormatVariantAsCString(const VokraVariant& value) {
  if (value.valueless_by_exception()) throw std::bad_variant_access();
  return CString(value.ToStdString());
}

}  // namespace USImplementation
