/*
 * Holds the tables of one job version in an owning map and finds them by name. setTables completes
 * the given map with the text table, then gives the lookup tables raw pointers into it, so these
 * are good only while the map lives. search remembers its last hit for the inline lookups of the
 * header, and that memory must go before the map is replaced or destroyed.
 */
#include "table_mgr.h"

#include <sys/stat.h>

#include <exception>
#include <stdexcept>

#include "enum_mapper.h"
#include "platform/path.h"

namespace ferrolin {

bool CreatePrivateFolder(const std::string& folder) {
  const std::string path = platform::NativePath(folder);
  if (platform::IsDirectory(path)) return true;
  const std::string parent = platform::FolderOfPath(path);
  // Parents get the default rights of CreateFolders; only the last folder is made with 0700.
  if (!parent.empty()) platform::CreateFolders(parent);
  ::mkdir(path.c_str(), 0700);
  return platform::IsDirectory(path);
}

TableMgr::TableMgr(bool layoutListing, const EnumMapper* mapper, std::string listingFolder, void* owner)
    : layoutListing_(layoutListing), mapper_(mapper), listingFolder_(std::move(listingFolder)), owner_(owner) {}

TableMgr::~TableMgr() {
  try {
    clearTables();
  } catch (...) {
    // Destruction goes on; callers that can report close the tables first.
  }
}

void TableMgr::setTables(std::unique_ptr<TableMap> tables, const utility::Version& version) {
  auto text = mapper_->createTable(mapper_->textTableName(), mapper_->textTableExtension());
  if (auto* lookup = dynamic_cast<MDLookupTable*>(text.get())) lookup->setTables(*tables);
  text->addField(createField("mdfTxtString", "A", 512, 0), "");
  tables->emplace(mapper_->textTableName(), std::move(text));  // a table of that name already there stays

  version_.setNumbers(version);
  // The remembered pointer leads into the old map, which the next assignment destroys.
  forgetLastTable();
  tables_ = std::move(tables);
  // The text table got its references before it was in the map itself, so every lookup table is
  // filled again from the finished map.
  for (auto& [name, table] : *tables_) {
    if (auto* lookup = dynamic_cast<MDLookupTable*>(table.get())) {
      lookup->version().setNumbers(version_);
      lookup->setTables(*tables_);
    }
  }

  if (layoutListing_ && CreatePrivateFolder(listingFolder_)) {
    for (const auto& [name, table] : *tables_) table->writeRecordLayout(listingFolder_);
  }
}

namespace {

// Names each table that keeps lines it cannot write, with the reason; empty
// when there is none.
std::string DescribeUnwrittenTables(const TableMap& tables) {
  std::string text;
  for (const auto& [name, table] : tables) {
    if (table->pendingLines() == 0) continue;
    if (!text.empty()) text += "; ";
    text += "table " + table->name() + " keeps " + std::to_string(table->pendingLines()) +
            " records that cannot be written (" + table->pendingProblem() + ")";
  }
  return text;
}

}  // namespace

void TableMgr::clearTables() {
  if (tables_ == nullptr) return;
  std::exception_ptr first;
  for (auto& [name, table] : *tables_) {
    try {
      table->close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  // This check comes before anything is destroyed: a table whose flush failed still holds its
  // lines, and a later clearTables can try again.
  const std::string unwritten = DescribeUnwrittenTables(*tables_);
  if (!unwritten.empty()) throw std::runtime_error(unwritten);
  forgetLastTable();
  tables_.reset();
  if (first) std::rethrow_exception(first);
}

MDTable* TableMgr::search(const char* name) const {
  if (tables_ == nullptr || name == nullptr) return nullptr;
  const auto it = tables_->find(std::string_view(name));
  if (it == tables_->end()) return nullptr;
  lastName_ = name;
  lastNameWord_ = kNoShortName;
  lastNameMask_ = 0;
  if (lastName_.size() < sizeof lastNameWord_) {
    lastNameWord_ = 0;
    std::memcpy(&lastNameWord_, lastName_.c_str(), lastName_.size() + 1);
    // The mask covers the name and its NUL: for a name of 3 letters the shift is 8 * (8 - 1 - 3) =
    // 32, which leaves the low 4 bytes.
    lastNameMask_ = ~std::uint64_t{0} >> (8 * (sizeof lastNameWord_ - 1 - lastName_.size()));
  }
  lastTable_ = it->second.get();
  return lastTable_;
}

}  // namespace ferrolin
