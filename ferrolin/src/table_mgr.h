#pragma once
// The host's handle on one Mail.dat job at one version: the job's tables
// and the text table, all found by name without regard to letter case.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "tables.h"
#include "text_words.h"
#include "version.h"

namespace ferrolin {

class EnumMapper;

class TableMgr {
 public:
  // owner: whatever created the manager (the version manager), kept for it.
  TableMgr(bool layoutListing, const EnumMapper* mapper, std::string listingFolder, void* owner);
  ~TableMgr();
  TableMgr(const TableMgr&) = delete;
  TableMgr& operator=(const TableMgr&) = delete;

  // Takes the tables of a version, adds the text table and hands every
  // lookup table the complete map; writes the layout listings when asked.
  void setTables(std::unique_ptr<TableMap> tables, const utility::Version& version);
  // Closes and destroys every table; the manager then holds none. Every
  // table is closed even when one fails; the first failure is raised. When
  // a table keeps lines that cannot be written, no table is destroyed: the
  // error names each such table, and the manager keeps them all.
  void clearTables();
  bool holdsTables() const { return tables_ != nullptr; }

  // The table of the name, or null when the manager holds none. The table
  // found last is answered without a search when asked by the same name.
  MDTable* find(const char* name) const {
    if (lastTable_ != nullptr && name != nullptr && isLastName(name)) return lastTable_;
    return search(name);
  }
  // The table found last when asked by its name again and that name is
  // told by one word (see isShortLastName), else null: no call.
  MDTable* foundLastByWord(const char* name) const noexcept {
    if (!isShortLastName(name)) return nullptr;
    if (lastTable_ == nullptr) __builtin_unreachable();  // a short last name is kept with its table
    return lastTable_;
  }
  // Runs the action on every table in name order; every table gets its
  // turn, and the first failure is raised at the end.
  template <typename Action>
  void forEachTable(Action&& action);

  const MDVersion& version() const { return version_; }
  void* owner() const { return owner_; }
  // Keeps the text that TableMgr_getTableFieldNumString answers.
  std::string& fieldText() { return fieldText_; }

 private:
  bool layoutListing_;
  MDVersion version_;
  const EnumMapper* mapper_;
  std::unique_ptr<TableMap> tables_;
  std::string listingFolder_;
  void* owner_;
  std::string fieldText_;
  MDTable* search(const char* name) const;
  // The table found last and the name it was asked by: a host asks for the
  // same table record after record.
  mutable std::string lastName_;
  mutable MDTable* lastTable_ = nullptr;
  // A last name under eight bytes as one word with its NUL, and the mask
  // of those bytes. Without such a name (no table found last, or a longer
  // name) the mask is 0 and the word kNoShortName, which no masked word
  // equals.
  static constexpr std::uint64_t kNoShortName = ~std::uint64_t{0};
  mutable std::uint64_t lastNameWord_ = kNoShortName;
  mutable std::uint64_t lastNameMask_ = 0;
  void forgetLastTable() {
    lastTable_ = nullptr;
    lastNameWord_ = kNoShortName;
    lastNameMask_ = 0;
  }

  // True when the host's name is the last name. A short last name is
  // compared with the name's first word in one step: the bytes up to the
  // last name's NUL decide, and a host name that ends sooner differs in one
  // of them.
  bool isLastName(const char* name) const {
#if defined(__x86_64__)
    if (lastNameMask_ != 0 && InTextPage(name, 8)) return (TextWord(name) & lastNameMask_) == lastNameWord_;
#endif
    return std::strcmp(lastName_.c_str(), name) == 0;
  }
  // isLastName's one-word comparison alone: false also when only the
  // full comparison could tell, and for a null name.
  bool isShortLastName(const char* name) const noexcept {
#if defined(__x86_64__)
    return NonNullInTextPage(name, sizeof lastNameWord_) && (TextWord(name) & lastNameMask_) == lastNameWord_;
#else
    static_cast<void>(name);
    return false;
#endif
  }
};

template <typename Action>
void TableMgr::forEachTable(Action&& action) {
  if (tables_ == nullptr) return;
  std::exception_ptr first;
  for (auto& [name, table] : *tables_) {
    try {
      action(*table);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// Creates the folder (and its parents) when it is missing; the folder
// itself is made readable by its owner only.
bool CreatePrivateFolder(const std::string& folder);

}  // namespace ferrolin
