/*
 * Turns two constant tables into the lookups that tie table names, table numbers and header slots
 * together, and creates table objects by number. The constructor fills all the maps and lists
 * once, and the other methods only read them. Table names are matched by their last three letters,
 * while header fields are matched by their whole name.
 */
#include "enum_mapper.h"

#include <stdexcept>

#include "tables.h"

namespace ferrolin {

namespace {

// Every table code in alphabetical order with its table number (0: none).
struct CodeRow {
  const char* code;
  std::uint8_t number;
};

// RMB and RMS carry 0, so the constructor gives them a table name and header slots but no number.
// tableNumber returns 0 for them, as for an unknown code.
constexpr CodeRow kCodes[] = {
    {"APF", 1},  {"ATF", 2},  {"CBR", 3},  {"CCR", 4},  {"CDR", 5},  {"CFR", 6},  {"CHR", 7},  {"CPT", 8},
    {"CQT", 9},  {"CSM", 10}, {"EPD", 11}, {"HDR", 12}, {"IAK", 13}, {"ICL", 14}, {"ICR", 15}, {"IMR", 16},
    {"MCR", 17}, {"MIR", 18}, {"MPA", 19}, {"MPU", 20}, {"MSR", 21}, {"OCI", 22}, {"PAR", 23}, {"PBC", 24},
    {"PDR", 25}, {"PLR", 26}, {"PQT", 27}, {"PSR", 28}, {"RMB", 0},  {"RMR", 30}, {"RMS", 0},  {"SEG", 32},
    {"SFB", 33}, {"SFR", 34}, {"SNR", 35}, {"TCR", 36}, {"TCS", 37}, {"TDR", 38}, {"TGR", 39}, {"TSR", 40},
    {"TXT", 41}, {"UPA", 42}, {"WSR", 43},
};

// The order of the tables' counts in the header record: the k-th table (from
// 1) has record-count slot 2k + 1 and file-status slot 2k + 2.
constexpr const char* kHeaderOrder[] = {
    "SEG", "MPU", "MCR", "MPA", "CPT", "CSM", "ICL", "CQT", "PQT", "WSR", "SNR", "PLR", "ICR", "PDR",
    "SFR", "MIR", "MSR", "PAR", "ATF", "APF", "IAK", "PSR", "IMR", "OCI", "PBC", "CCR", "UPA", "SFB",
    "EPD", "RMR", "RMS", "RMB", "TCR", "TCS", "TDR", "TGR", "TSR", "CHR", "CDR", "CBR", "CFR",
};

// "SEG" -> "Seg": the code as it appears inside field names.
std::string Capitalized(std::string_view code) {
  // Only letters after the first are shifted, and the arithmetic holds for the capitals A to Z
  // alone, so codes must be spelled in capitals.
  std::string text(code);
  for (std::size_t i = 1; i < text.size(); ++i) text[i] = static_cast<char>(text[i] - 'A' + 'a');
  return text;
}

}  // namespace

// MDTHDR must go in first and MDTTXT last, since textTableName returns the last name. Neither of
// the two gets a record-status name.
EnumMapper::EnumMapper() {
  tableNames_.push_back("MDTHDR");
  for (const auto& row : kCodes) {
    const std::string code = row.code;
    if (row.number != 0) tableNumbers_[code] = row.number;
    if (code == "HDR" || code == "TXT") continue;
    tableNames_.push_back("MDT" + code);
    recordStatusNames_.push_back("MDF" + Capitalized(code) + "RecordStatus");
  }
  tableNames_.push_back("MDTTXT");

  headerSlots_["MDFHdrIDEAVersion"] = 1;
  headerSlots_["MDFHdrRevision"] = 2;
  std::int32_t k = 1;
  // SEG, with k = 1, gets slot 3 for its count and slot 4 for its status. CFR, with k = 41, gets
  // 83 and 84. A table's own record-status field shares the even slot, so both names lead to the
  // same table. Moving an entry renumbers the slots of those after it.
  for (const char* code : kHeaderOrder) {
    const std::string part = Capitalized(code);
    headerSlots_["MDFHdr" + part + "RecCount"] = 2 * k + 1;
    headerSlots_["MDFHdr" + part + "FileStat"] = 2 * k + 2;
    headerSlots_["MDF" + part + "RecordStatus"] = 2 * k + 2;
    headerOrder_.push_back(std::string("MDT") + code);
    ++k;
  }
}

std::uint8_t EnumMapper::tableNumber(std::string_view tableName) const {
  // Without this check the subtraction below would wrap for a name shorter than a code.
  if (tableName.size() < static_cast<std::size_t>(codeLength)) throw std::out_of_range("invalid string position");
  std::string code(tableName.substr(tableName.size() - codeLength));
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto it = tableNumbers_.find(code);
  return it == tableNumbers_.end() ? 0 : it->second;
}

std::int32_t EnumMapper::headerSlot(std::string_view fieldName) const {
  const auto it = headerSlots_.find(fieldName);
  return it == headerSlots_.end() ? 0 : it->second;
}

const std::string& EnumMapper::headerTableOf(std::int32_t slot) const {
  // Slots 3 and 4 both give index 0, and slots 83 and 84 give index 40. Slots 1 and 2 belong to no
  // table: their index becomes -1, a huge unsigned number, and at() throws.
  return headerOrder_.at(static_cast<std::size_t>((slot - 1) / 2 - 1));
}

std::unique_ptr<MDTable> EnumMapper::createTable(std::string_view name, std::string_view extension) const {
  // The case constants must agree with the HDR and TXT rows of kCodes. A name with an unknown code
  // has number 0 and becomes a plain table.
  switch (tableNumber(name)) {
    case kHeaderTable:
      return std::make_unique<MDHeaderTable>(std::string(name), std::string(extension), this);
    case kTextTable:
      return std::make_unique<MDTextTable>(std::string(name), std::string(extension));
    default:
      return std::make_unique<MDTable>(std::string(name), std::string(extension));
  }
}

}  // namespace ferrolin
