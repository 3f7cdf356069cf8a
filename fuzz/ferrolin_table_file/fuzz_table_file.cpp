// Feeds arbitrary bytes to the library as a Mail.dat table file: every field
// of every record is read, dates are written back in place (they must come
// back byte for byte, and read back as before), a column maximum is taken
// and a record is appended.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "tables.h"
#include "testing/tempdir.h"

namespace {

const testkit::TempDir& Folder() {
  static const testkit::TempDir folder;
  return folder;
}

std::unique_ptr<ferrolin::MDTable> MakeTable() {
  auto table = std::make_unique<ferrolin::MDTable>("MDTSEG", "seg");
  struct Def {
    const char* name;
    const char* type;
    int width;
    int precision;
  };
  const Def defs[] = {{"Text", "A", 4, 0},   {"Code", "AN", 3, 0},  {"Zero", "ZAN", 5, 0},
                      {"Amount", "N", 7, 2}, {"Count", "N", 4, 0},  {"Day", "DATE", 8, 0},
                      {"Stamp", "DATETIME", 22, 0}};
  std::string previous;
  for (const Def& d : defs) {
    table->addField(ferrolin::createField(d.name, d.type, d.width, d.precision), previous);
    previous = d.name;
  }
  table->setBasePath(Folder().Join("JOB"));
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder().WriteFile("JOB.seg", std::string_view(reinterpret_cast<const char*>(data), size));
  auto table = MakeTable();
  try {
    table->open("r+");
  } catch (const std::exception&) {
    return 0;
  }
  const std::int32_t records = std::min<std::int32_t>(table->recordCount(), 64);
  for (std::int32_t record = 1; record <= records; ++record) {
    std::size_t offset = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(table->recordLength());
    for (const auto& field : table->fields()) {
      const std::string_view bytes(reinterpret_cast<const char*>(data) + offset, static_cast<std::size_t>(field->width()));
      offset += static_cast<std::size_t>(field->width());
      try {
        ferrolin::MDField* read = table->readField(field->name(), record);
        if (read == nullptr) std::abort();  // every record counted is in the file
        const std::string text = read->getString();
        if (dynamic_cast<ferrolin::MDDateField*>(read) != nullptr && bytes.find('\0') == std::string_view::npos) {
          const std::string before = testkit::ReadFile(path);
          table->setNumberField(read->name(), read->getNumber(), record);
          if (testkit::ReadFile(path) != before) std::abort();  // a date read is written back unchanged
          if (table->readField(read->name(), record)->getString() != text) std::abort();
        }
      } catch (const std::exception&) {
      }
    }
  }
  try {
    table->highestValue("Amount");
    table->highestValue("Code");
  } catch (const std::exception&) {
  }
  try {
    const FieldValue values[] = {{"ab", 0}, {"1", 0}, {"12", 0}, {"", 1.5}, {"", 3},
                                           {"", 0},   {"", 86400}};
    table->writeRecord(values);
    table->close();
  } catch (const std::exception&) {
  }
  return 0;
}
