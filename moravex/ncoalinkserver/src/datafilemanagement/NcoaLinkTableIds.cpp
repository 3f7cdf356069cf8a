/*
 * Translates a numeric table identifier into the table's name and into the folder its files are
 * read from. Both methods use one range-checked lookup in a constant array whose row position is
 * the identifier, so the order of the rows matters. They part on an identifier without a row: the
 * name lookup logs a warning and returns a placeholder text, while the folder lookup falls back to
 * the default data directory.
 */
#include <iterator>

#include "generalcode/ConfigAccess.h"
#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "platform/errors.h"
#include "platform/libexception.h"

namespace NcoaLink {
namespace {

struct TableIdRow {
  const char* name;
  const char* directoryKey;  // null: the default data directory
};

// Indexed by table identifier.
constexpr TableIdRow kTableIdRows[] = {
    {"FlatMoveTable", "FlatMoveDataTable"},
    {"MoveDataTable1", "MoveDataTable1"},
    {"MoveDataTable2", "MoveDataTable2"},
    {"MoveDataTable3", "MoveDataTable3"},
    {"MoveDataTable4", "MoveDataTable4"},
    {"MoveDataTable5", "MoveDataTable5"},
    {"MoveDataTable6", "MoveDataTable6"},
    {"MoveDataTable7", "MoveDataTable7"},
    {"MoveHashTable", "MoveHashTable"},
    {"MoveHintTable", "MoveHintTable"},
    {"RulesTable", "RulesTable"},
    {"BusinessListTable", nullptr},
    {"BusinessHashTable", "BusinessHashTable"},
    {"CityStateLastLineTable", "CityStateLastLineTable"},
    {"ZipCodeIndexTable", "ZipCodeIndexTable"},
    {"CarrierIDTable", "CarrierIDTable"},
    {"ZipToCityStateTable", "ZipToCityStateTable"},
    {"DeliveryPointHashTable", "DeliveryPointHashTable"},
    {"DescriptorTable", "DescriptorTable"},
    {"GenderTable", "GenderTable"},
    {"HintInfoTable", "HintInfoTable"},
    {"LCDTable", "LCDTable"},
    {"LeftRightTable", "LeftRightTable"},
    {"LastLineTable", "LastLineTable"},
    {"StreetNameTable", "StreetNameTable"},
    {"NicknameTable", "NicknameTable"},
    {"SoundExNonoFirstTable", "SoundExNonoFirstTable"},
    {"SoundExNonoLastTable", "SoundExNonoLastTable"},
    {"NormalFirstNameTable", "NormalFirstNameTable"},
    {"NormalLastNameTable", "NormalLastNameTable"},
    {"PrimaryNumberTable", "PrimaryNumberTable"},
    {"ReverseNineTable", "ReverseNineTable"},
    {"SuffixTable", "SuffixTable"},
    {"SecondaryTable", "SecondaryTable"},
    {"UrbanizationTable", "UrbanizationTable"},
    {"ElevenDigitAlternateTable", "ElevenDigitAlternateTable"},
    {"ZipCodeListTable", "ZipCodeListTable"},
    {"UnstripingTable", "UnstripingTable"},
    {"DailyDeleteTable", "DailyDeleteTable"},
    {"ReturnCodeTable", nullptr},
};
// Catches a row added or dropped without the matching identifier, but not two rows that changed
// places.
static_assert(std::size(kTableIdRows) == TableId::kTableIdEnd);

// Null for a negative identifier or one past the last row; otherwise a pointer into the constant
// array, which lasts as long as the program.
const TableIdRow* FindTableIdRow(std::int32_t id) {
  if (id < 0 || id >= TableId::kTableIdEnd) return nullptr;
  return &kTableIdRows[id];
}

}  // namespace

platform::CString CNcoaLinkDataMgr::TableName(std::int32_t id) const {
  if (const TableIdRow* row = FindTableIdRow(id)) return row->name;
  OSTREL_LOG(kLogDomainData, Logging::LogWarn, "Unknown table ID " << id << ".");
  return "Table Id not added";
}

platform::CString CNcoaLinkDataMgr::TableDirectory(std::int32_t id) const {
  // The default directory stays in force when the identifier has no row or its row has no key.
  platform::CString directory = dataDirectory_;
  const TableIdRow* row = FindTableIdRow(id);
  if (row != nullptr && row->directoryKey != nullptr) {
    Configuration::ReadConfigString(activePath_, row->directoryKey, dataDirectory_, directory, kDataManagerIniFile);
  }
  directory.Trim();
  // Must come before the next line, which reads the last character and so needs at least one.
  if (directory.IsEmpty()) platform::ThrowResultException(platform::E_INVALIDARG);
  // Callers append a file name directly, so "D:\ncoa" becomes "D:\ncoa\" and "E:\x\" stays as it
  // is.
  if (directory[directory.GetLength() - 1] != '\\') directory += '\\';
  return directory;
}

}  // namespace NcoaLink
