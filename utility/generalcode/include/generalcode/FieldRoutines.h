#pragma once
// Helpers the task objects, the batch records and the property store share:
// lists of record-field ids, the fields the engine fills itself, ZIP Code text
// for output, and the installed printers.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/cstring.h"

namespace GeneralCode {

// Record-field ids with their names, in the order they were added.
class FieldIdList {
 public:
  FieldIdList() = default;

  // False when the id is already listed or names no field.
  bool Add(std::int32_t id);
  // Replaces the list by the six geocode fields (latitude, longitude,
  // footnote, MSA code, census tract, census block); the result of the last
  // addition.
  bool ResetToGeocodeFields();
  // The index-th added id; -1 for an index outside the list.
  std::int32_t GetIdAt(int index) const;
  // Number of ids minus one.
  std::int32_t GetLastIndex() const;

 private:
  std::map<std::int32_t, platform::CString> names_;
  std::vector<std::int32_t> order_;
};

// Whether the engine writes the field itself (rather than carrying it over
// from the input record).
bool IsEngineFilledField(std::int32_t id);

// Output form of a ZIP Code: "12345" or "12345-6789" from text with white
// space around it and blanks or hyphens after the first five digits; any other
// text becomes empty.
void NormalizeZipText(platform::CString& text);

// Fills names with the installed printers; false when there are none.
bool ListPrinters(std::vector<platform::CString>& names);

// Whether a printer of that name, in any letter case, is installed.
bool IsInstalledPrinter(const platform::CString& name);

}  // namespace GeneralCode
