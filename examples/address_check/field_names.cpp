/*
 * Splits and checks comma-separated field lists against a table of names built from the engine's
 * record field list. SplitAt does the cutting, FieldNamesOf trims its pieces, and FieldListProblem
 * reports the first bad one.
 */
#include "field_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "generalcode/RecordFieldList.h"

namespace {

#define ADDRESS_CHECK_FIELD_NAME(name, id) #name,
// Each list entry becomes its name as a string literal and its id is dropped, so the table follows
// the list by itself.
constexpr const char* kFieldNames[] = {OSTREL_RECORD_FIELDS(ADDRESS_CHECK_FIELD_NAME)};
#undef ADDRESS_CHECK_FIELD_NAME

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  // For two blanks, FLD_DPC and one blank, first is 2 and the last character is at 8, giving a
  // length of 7.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsFieldName(const std::string& name) {
  return std::any_of(std::begin(kFieldNames), std::end(kFieldNames),
                     [&name](const char* field) { return name == field; });
}

}  // namespace

std::vector<std::string> SplitAt(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(delimiter, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // The piece after the last delimiter is added before returning, so "a,,b" gives three pieces
    // and an empty text gives one empty piece. An empty list is therefore reported as an empty
    // field name.
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

std::vector<std::string> FieldNamesOf(const std::string& list) {
  std::vector<std::string> names = SplitAt(list, ',');
  for (std::string& name : names) name = Trimmed(name);
  return names;
}

std::string FieldListProblem(const std::string& list) {
  for (const std::string& name : FieldNamesOf(list)) {
    if (name.empty()) return "an empty field name";
    if (!IsFieldName(name)) return name + " is no field name";
  }
  return std::string();
}

void PrintFieldNames(std::FILE* out, std::size_t width, const char* indent) {
  std::string line = indent;
  const std::size_t empty = line.size();
  for (std::size_t i = 0; i < std::size(kFieldNames); ++i) {
    const std::string item = std::string(kFieldNames[i]) + (i + 1 < std::size(kFieldNames) ? "," : "");
    // The 1 counts the blank before the item. With width 20, indent 2 and items of 8 characters,
    // two fit (10, then 19) and the third would make 28. A name too long for any line still gets
    // printed, on its own.
    if (line.size() > empty && line.size() + 1 + item.size() > width) {
      std::fprintf(out, "%s\n", line.c_str());
      line = indent;
    }
    line += (line.size() > empty ? " " : "") + item;
  }
  std::fprintf(out, "%s\n", line.c_str());
}
