#pragma once
// Test-side helpers: tables built from field definitions, and table-file
// bytes written from the record format (field texts back to back, then
// CR LF), independently of the library's own writer.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "tables.h"
#include "testing/bytes.h"

namespace ferrolin::test {

struct FieldDef {
  const char* name;
  const char* type;
  int width;
  int precision = 0;
};

// Fields are added in the given order.
template <typename T = MDTable>
std::unique_ptr<T> MakeTable(const std::string& name, const std::string& extension,
                             std::initializer_list<FieldDef> fields) {
  auto table = std::make_unique<T>(name, extension);
  std::string previous;
  for (const FieldDef& def : fields) {
    table->addField(createField(def.name, def.type, def.width, def.precision), previous);
    previous = def.name;
  }
  return table;
}

// One record of a table file: each text padded with blanks (or cut) to its
// width, then CR LF.
struct Cell {
  std::string_view text;
  std::size_t width;
};

inline std::string Record(std::initializer_list<Cell> cells) {
  testkit::ByteWriter writer;
  for (const Cell& cell : cells) writer.Text(cell.text, cell.width);
  writer.Bytes("\r\n");
  return writer.str();
}

}  // namespace ferrolin::test
