/*
 * Creates a data table from its numeric id. CreateTable handles the flat move table and the hashed
 * move tables 1 to 9 itself and passes the other ids to CreateFactoryRow, which maps a file, opens
 * a dedicated reader, generates the orderings or calls CreateBuiltTable. The table is then named,
 * given its id and registered unless it is state-dependent. Failure has two forms that callers
 * must both expect: null for the move tables and the rules, and an exception for the other tables.
 */
#include <boost/format.hpp>
#include <stdexcept>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkFixedRecordTables.h"
#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "ncoalinkserver/NcoaLinkRulesTable.h"
#include "ncoalinkserver/NcoaLinkTextTables.h"

namespace NcoaLink {
namespace {

// The file of each mapped flat table the factory opens itself.
const char* MappedTableFile(std::int32_t id) {
  // Null tells CreateFactoryRow that the id is not a plain mapped file and has to be matched
  // further down.
  switch (id) {
    case 12: return kBusinessHashFile;
    case 15: return kCarrierIdFile;
    case 17: return kDeliveryPointHashFile;
    case 18: return kDescriptorFile;
    case 23: return kLastLineFile;
    case 24: return kStreetNameFile;
    case 30: return kPrimaryNumberFile;
    case 32: return kSuffixFile;
    case 33: return kSecondaryFile;
    default: return nullptr;
  }
}

constexpr std::uint32_t kSoundExNonoFirstRecordLength = 16;
constexpr std::uint32_t kSoundExNonoLastRecordLength = 21;

// The extensions of the hashed move tables 1 to 9.
constexpr const char* kMoveTableExtensions[] = {
    kMoveDataTable1Extension, kMoveDataTable2Extension, kMoveDataTable3Extension,
    kMoveDataTable4Extension, kMoveDataTable5Extension, kMoveDataTable6Extension,
    kMoveDataTable7Extension, kMoveHashExtension,       kMoveHintExtension};

// Passes back the result of Open in status, whether it succeeded or not. A table that did not open
// is destroyed here, so callers get either an open table or null.
template <typename Table>
std::shared_ptr<CNcoaLinkDataAccessor> OpenFactoryTable(const platform::CString& path, CGenericError& status) {
  auto table = std::make_shared<Table>();
  status = table->Open(path);
  if (status.IsError()) return nullptr;
  return table;
}

// A mapped table; a table of texts must hold whole entries.
std::shared_ptr<CNcoaLinkDataAccessor> OpenMappedTable(std::int32_t id, const platform::CString& path,
                                                       CGenericError& status) {
  auto table = OpenFactoryTable<CNcoaLinkInMemoryTable>(path, status);
  const int characters = TextTableCharacters(id);
  // A character count of 0 means the id has no text entries to check, so the table is accepted at
  // any size.
  if (!table || characters == 0) return table;
  const auto entry = static_cast<std::uint64_t>(Base40ByteCount(characters));
  // With entries of 8 bytes, a table of 80 bytes passes and one of 84 is refused, because its last
  // entry would be cut short. A size of 0 passes as well.
  if (table->GetSize() % entry == 0) return table;
  status = CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue,
                                                  path.str() + " holds " + std::to_string(table->GetSize()) +
                                                      " bytes, not a whole number of " + std::to_string(entry) +
                                                      "-byte entries.");
  return nullptr;
}

// The file a builder row reads, for its messages; null for a row of another
// kind.
const char* BuiltTableFile(std::int32_t id) {
  switch (id) {
    case TableId::kCityStateLastLine: return kCityStateLastLineFile;
    case TableId::kZipCodeIndex: return kZipCodeIndexFile;
    case TableId::kZipToCityState: return kZipToCityStateFile;
    case TableId::kGender: return kGenderFile;
    case TableId::kHintInfo: return kHintInfoFile;
    case TableId::kNickname: return kNicknameFile;
    case TableId::kSoundExNonoFirst: return kSoundExNonoFirstFile;
    case TableId::kSoundExNonoLast: return kSoundExNonoLastFile;
    case TableId::kNormalFirstName: return kNormalFirstNameFile;
    case TableId::kNormalLastName: return kNormalLastNameFile;
    case TableId::kUrbanization: return kUrbanizationFile;
    case TableId::kZipCodeList: return kZipCodeListFile;
    default: return nullptr;
  }
}

}  // namespace

// Opens or builds the table for one id without naming or registering it, which is left to
// CreateTable. A failed open gives null with the reason in status, while the builders report
// trouble by throwing.
std::shared_ptr<CNcoaLinkDataAccessor> CNcoaLinkDataMgr::CreateFactoryRow(std::int32_t id,
                                                                          const platform::CString& directory,
                                                                          CGenericError& status) {
  if (const char* file = MappedTableFile(id)) return OpenMappedTable(id, directory + file, status);
  switch (id) {
    case TableId::kBusinessList: return OpenFactoryTable<CNcoaLinkBusinessNameTable>(directory + kBusinessListFile, status);
    case TableId::kLcd: return OpenFactoryTable<CNcoaLinkLCDTable>(directory + kLcdFile, status);
    case TableId::kLeftRight: return OpenFactoryTable<CNcoaLinkLeftRightTable>(directory + kLeftRightFile, status);
    case TableId::kElevenDigitAlternate: return OpenFactoryTable<CNcoaLinkAlternateElevenTable>(directory + kElevenDigitAlternateFile, status);
    // The loader logs its own reason and does not fill status, so after a null here the exception
    // from CreateTable carries no detail of the failed open.
    case TableId::kDailyDelete: return LoadDailyDeleteTable();
    default: break;
  }
  if (id == TableId::kRules) {
    auto rules = OpenFactoryTable<CNcoaLinkRulesTable>(directory + kRulesFile, status);
    // A rules file that does not open is tolerated: its error is dropped here, and CreateTable
    // returns null for this id without throwing.
    status = CGenericError();
    return rules;
  }
  if (id == TableId::kReverseNine) return OpenFactoryTable<CNcoaLinkReverse9Table>(directory + kReverseNineFile, status);
  if (id == TableId::kReturnCode) {
    auto codes = OpenFactoryTable<CNcoaLinkReturnCodeTable>(directory + kReturnCodeFile, status);
    status = CGenericError();
    // When the file does not open, the default codes take its place, which is why its error is
    // cleared above.
    return codes ? codes : CNcoaLinkReturnCodeTable::CreateDefault();
  }
  if (id == TableId::kUnstriping) {
    auto orderings = std::make_shared<CNcoaLinkKeyMapTable>();
    // Scratch space for the recursion, which writes a digit at each place before reading it.
    std::array<int, 7> digits{};
    FillUnstripingTable(*orderings, digits, 0);
    return orderings;
  }
  try {
    return CreateBuiltTable(id, directory);
  } catch (CGenericError& e) {
    // The reader's errors do not say which file they are about.
    if (const char* file = BuiltTableFile(id)) e.message = (directory + file).str() + ": " + e.message;
    // The exception was caught by reference, so this rethrow carries the message with the path
    // added.
    throw;
  }
}

// Null means the id has no builder, and CreateTable turns that into an exception. A row added here
// also needs its file in BuiltTableFile, or its errors will not name the file.
std::shared_ptr<CNcoaLinkDataAccessor> CNcoaLinkDataMgr::CreateBuiltTable(std::int32_t id,
                                                                          const platform::CString& directory) {
  switch (id) {
    case TableId::kZipCodeIndex: return BuildZipCodeIndexTable();
    case TableId::kZipToCityState: return BuildZipToCityStateTable();
    case TableId::kUrbanization: return BuildUrbanizationTable();
    case TableId::kZipCodeList: return BuildZipCodeListTable();
    case TableId::kCityStateLastLine: return LoadCityStateLastLineTable();
    case TableId::kGender: return LoadGenderTable();
    case TableId::kHintInfo: return LoadHintInfoTable();
    case TableId::kNickname: return LoadNicknameTable();
    case TableId::kNormalFirstName: return LoadNormalFirstNameTable();
    case TableId::kNormalLastName: return LoadNormalLastNameTable();
    // The record length differs between the two word files, 16 for first names and 21 for last
    // names, so each file must be passed with its own constant.
    case TableId::kSoundExNonoFirst: return LoadWordSetTable(directory + kSoundExNonoFirstFile, kSoundExNonoFirstRecordLength);
    case TableId::kSoundExNonoLast: return LoadWordSetTable(directory + kSoundExNonoLastFile, kSoundExNonoLastRecordLength);
    default: return nullptr;
  }
}

// The id is unsigned so that a negative one turns into a very large number: -1 becomes 4294967295,
// which is not below kTableIdEnd and so reaches neither the arrays nor the factory.
std::shared_ptr<CNcoaLinkDataAccessor> CNcoaLinkDataMgr::CreateTable(std::uint32_t id, std::int32_t zip) {
  const auto signedId = static_cast<std::int32_t>(id);
  CGenericError status;
  const platform::CString directory = TableDirectory(signedId);
  OSTREL_LOG(kLogDomainDataLoad, Logging::LogTrace,
             "Loading the " << TableName(signedId) << " table from \"" << Logging::EscapeForLog(directory.str())
                            << "\".");
  // For a ZIP of 0 or more this can create the index table through a nested call of this method.
  // That call passes -1, so it goes no deeper.
  const platform::CString context = ZipContextText(zip);
  if (id == TableId::kTableIdEnd) return nullptr;
  if (id == TableId::kFlatMove) {
    // The open error is not passed on; null alone tells the caller that the flat file did not
    // open.
    CGenericError ignored;
    return LoadFlatMoveTable(directory, ignored);
  }
  if (id <= static_cast<std::uint32_t>(TableId::kMoveHint)) {
    // Ids 1 to 7 index the flag array directly, while 8 and 9 have flags of their own.
    const bool inMemory = id <= 7 ? dataTableInMemory[id] : id == 8 ? moveHashTablesInMemory : hintTableInMemory;
    // The extension array starts with table 1, so id 8 takes element 7, kMoveHashExtension.
    // LoadMoveTable does its own naming, registering and logging, so its result is returned as it
    // is.
    return LoadMoveTable(signedId, context, kMoveTableExtensions[id - 1], inMemory);
  }
  std::shared_ptr<CNcoaLinkDataAccessor> table =
      id < TableId::kTableIdEnd ? CreateFactoryRow(signedId, directory, status) : nullptr;
  if (table) {
    // The context is empty when zip is negative, so tables made during validation carry an empty
    // name.
    table->SetName(context);
    table->SetTableId(signedId);
    // Once registered, the table is kept alive by the registry until CloseTables, even after the
    // caller lets go of it.
    if (!table->IsStateDependent()) AddTable(table);
    OSTREL_LOG(kLogDomainDataLoad, Logging::LogTrace, " ... successfully loaded the " << TableName(signedId) << " table.");
    OSTREL_LOG(kLogDomainDataAlloc, Logging::LogTrace,
               "Allocated the " << TableName(signedId) << " table (0x" << static_cast<const void*>(table.get()) << ").");
    return table;
  }
  // Rules are optional, so their absence is neither logged as fatal nor thrown.
  if (id == TableId::kRules) return nullptr;
  const std::string text = (boost::format("Failed to load the %s table: %s (error %08x).") % TableName(signedId).str() %
                            status.message % static_cast<std::uint32_t>(status.code))
                               .str();
  OSTREL_LOG(kLogDomainDataLoad, Logging::LogFatal, text);
  // ValidateTable catches this as a std::exception and puts the text at the end of its own
  // message; other callers have to handle it themselves.
  throw std::runtime_error(text);
}

}  // namespace NcoaLink
