#pragma once
// The built-in, version-independent names of a Mail.dat job: table codes with
// their table numbers, the header record's computed fields with their header
// slots, each table's record-status field, and the text table.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolin {

class MDTable;

class EnumMapper {
 public:
  static constexpr int codeLength = 3;
  static constexpr std::uint8_t kHeaderTable = 12;
  static constexpr std::uint8_t kTextTable = 41;

  EnumMapper();

  // Number of the table whose code ends the name (letter case ignored); 0
  // when the code has none. A name shorter than a code raises
  // std::out_of_range.
  std::uint8_t tableNumber(std::string_view tableName) const;
  // Header slot of a header field name (exact letter case); 0 when none.
  std::int32_t headerSlot(std::string_view fieldName) const;
  // Name of the table whose count (odd slot) or status (even slot) a header
  // slot from 3 to 84 receives.
  const std::string& headerTableOf(std::int32_t slot) const;

  // A new table of the class its number selects: the header table, the text
  // table, or a plain table.
  std::unique_ptr<MDTable> createTable(std::string_view name, std::string_view extension) const;

  const std::vector<std::string>& tableNames() const { return tableNames_; }
  const std::vector<std::string>& recordStatusNames() const { return recordStatusNames_; }
  const std::string& textTableName() const { return tableNames_.back(); }
  const std::string& textTableExtension() const { return textTableExtension_; }
  const std::string& defaultExtension() const { return defaultExtension_; }

 private:
  std::vector<std::string> recordStatusNames_;
  std::map<std::string, std::uint8_t, std::less<>> tableNumbers_;
  std::map<std::string, std::int32_t, std::less<>> headerSlots_;
  std::vector<std::string> tableNames_;
  std::vector<std::string> headerOrder_;  // table names in the header's order
  std::string textTableExtension_ = "txt";
  std::string defaultExtension_ = "xxx";
};

}  // namespace ferrolin
