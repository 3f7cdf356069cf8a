/*
 * Loads versions.json, checks it whole, and replays its lists of changes to build the tables of a
 * chosen version. The constructor parses and validates before it sets loaded_; the later code
 * indexes entries directly and depends on those checks. A file that cannot be read leaves loaded_
 * false, so list returns null and a build raises an error. Both public build methods go through
 * build, which sets target_ under buildMutex_, and walk applies entries until one is newer than
 * target_. setEnumMapper must have been called before a build, since the mapper creates the
 * tables.
 */
#include "versions_file.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "enum_mapper.h"
#include "fields.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

namespace ferrolin {

namespace {

// False for a file that cannot be opened and for a read error; in the second case the text may
// already hold part of the file.
bool ReadWholeFile(const std::string& path, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// Takes the stored length, so a NUL inside the JSON string does not cut the text short. The value
// must be a string.
std::string Text(const rapidjson::Value& value) { return std::string(value.GetString(), value.GetStringLength()); }

// The string member of an entry, or the fallback when it has none.
std::string StringOr(const rapidjson::Value& entry, const char* key, const std::string& fallback) {
  const auto it = entry.FindMember(key);
  return it != entry.MemberEnd() && it->value.IsString() ? Text(it->value) : fallback;
}

// A fraction or a number outside the 32-bit range is not an Int for the parser and also gives the
// fallback.
std::int32_t IntOr(const rapidjson::Value& entry, const char* key, std::int32_t fallback) {
  const auto it = entry.FindMember(key);
  return it != entry.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

bool Has(const rapidjson::Value& entry, const char* key) { return entry.FindMember(key) != entry.MemberEnd(); }

// A malformed file: the caller learns through the library's last error
// that the file cannot be used; nothing goes to the host's streams.
[[noreturn]] void Refuse() { throw std::runtime_error("Problem reading Versions file!"); }

}  // namespace

std::string ExecutableFolder() {
  // Looked up once, on the first call; an empty result is kept as well, so later calls fail the
  // same way.
  static const std::string executable = platform::ExecutablePath();
  if (executable.empty()) throw std::runtime_error("the path of the executable cannot be found");
  return platform::FolderOfPath(executable);
}

std::string VersionsFilePath(const std::string& folder) {
  const std::string base = folder.empty() ? ExecutableFolder() : platform::NativePath(folder);
  return platform::ResolvePath(base + "/versions.json");
}

VersionsFile::VersionsFile(const std::string& folder) {
  path_ = VersionsFilePath(folder);
  std::string text;
  if (!ReadWholeFile(path_, &text)) return;  // nothing is defined

  // Strict JSON: a byte-order mark is no white space (the sized parse would
  // skip it).
  const bool byteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
  // call stack.
  document_.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (byteOrderMark || document_.HasParseError()) {
    Refuse();
  }
  // Must come before the reads below: they index members without looking whether they exist or are
  // strings.
  validate();
  loaded_ = true;

  supportedPostalOneVersions_ = IntOr(document_, "supportedPostalOneVersions", 0);
  if (const rapidjson::Value* tables = list("tables")) {
    for (const auto& entry : tables->GetArray()) {
      // All entries are taken, whatever their version, and emplace keeps the first extension of a
      // table that is listed again.
      tableExtensions_.emplace(Text(entry["table"]), Text(entry["extension"]));
    }
  }
  if (const rapidjson::Value* versions = list("versions")) {
    for (const auto& entry : versions->GetArray()) {
      versionDates_.emplace(utility::Version(Text(entry["version"])), Date::FromText(Text(entry["date"])));
    }
  }
}

// Every entry must have the members its list requires, with the right JSON
// types, and valid versions, dates and widths: a file with a broken entry
// would otherwise give tables with fields missing.
void VersionsFile::validate() const {
  if (!document_.IsObject()) Refuse();
  struct Required {
    const char* list;
    std::vector<const char*> strings;
  };
  const Required required[] = {
      {"versions", {"version", "date"}},
      {"tables", {"version", "table", "extension"}},
      {"fields", {"version"}},
      {"obsoleteTables", {"version", "table"}},
      {"obsoleteFields", {"version", "table", "field"}},
  };
  for (const Required& rule : required) {
    const auto member = document_.FindMember(rule.list);
    // A list may be absent, but one that is present must be an array.
    if (member == document_.MemberEnd()) continue;
    if (!member->value.IsArray()) Refuse();
    for (const auto& entry : member->value.GetArray()) {
      if (!entry.IsObject()) Refuse();
      for (const char* key : rule.strings) {
        if (!Has(entry, key) || !entry[key].IsString()) Refuse();
      }
      // Optional members are checked too; otherwise StringOr and IntOr would quietly replace one
      // of the wrong type by the fallback.
      for (const char* key : {"table", "field", "type", "after"}) {
        if (Has(entry, key) && !entry[key].IsString()) Refuse();
      }
      for (const char* key : {"length", "precision"}) {
        if (Has(entry, key) && !entry[key].IsInt()) Refuse();
      }
      // Built only for its check: a malformed version raises the parser's own error instead of the
      // one from Refuse.
      utility::Version check(Text(entry["version"]));
      if (std::string(rule.list) == "versions") Date::FromText(Text(entry["date"]));
      if (std::string(rule.list) == "tables" && entry["table"].GetStringLength() < static_cast<rapidjson::SizeType>(EnumMapper::codeLength)) {
        Refuse();
      }
      if (std::string(rule.list) == "fields") {
        const std::string type = StringOr(entry, "type", "");
        // A missing length counts as 1, the same fallback that build uses, so the width tested is
        // the width the field gets.
        const std::int32_t length = IntOr(entry, "length", 1);
        if (length < 1 || length > MaxFieldWidth(type)) {
          Refuse();
        }
      }
    }
  }
}

const rapidjson::Value* VersionsFile::list(const char* key) const {
  // Without a loaded file the document is not an object, and FindMember must not be called on it.
  if (!loaded_) return nullptr;
  const auto member = document_.FindMember(key);
  return member != document_.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

template <typename Apply>
void VersionsFile::walk(const rapidjson::Value& entries, Apply&& apply) const {
  for (const auto& entry : entries.GetArray()) {
    // Stops at the first newer entry instead of skipping it, so each list must be in ascending
    // version order; an older entry placed after a newer one would not be applied.
    if (utility::Version(Text(entry["version"])).compareTo(target_) > 0) break;
    apply(entry);
  }
}

std::unique_ptr<TableMap> VersionsFile::buildTables(const utility::Version& version, bool tablesOnly) {
  return build(version, tablesOnly, nullptr);
}

std::unique_ptr<TableMap> VersionsFile::buildTable(const utility::Version& version, std::string_view tableName) {
  const std::string name(tableName);
  return build(version, false, &name);
}

// Applies the lists of changes up to the version: the tables, less the
// obsolete tables; then each table's fields, less the obsolete fields.
std::unique_ptr<TableMap> VersionsFile::build(const utility::Version& version, bool tablesOnly,
                                              const std::string* onlyTable) {
  std::lock_guard lock(buildMutex_);
  auto result = std::make_unique<TableMap>();
  target_.text = version.text;
  target_.major = version.major;
  target_.minor = version.minor;
  target_.revisionMajor = 999;
  target_.revisionMinor = 999;

  const rapidjson::Value* tables = list("tables");
  if (tables == nullptr) {
    throw std::runtime_error("No tables in external file!");
  }
  if (mapper_ == nullptr) throw std::logic_error("the definitions have no table names to build with");
  walk(*tables, [&](const rapidjson::Value& entry) {
    const std::string name = Text(entry["table"]);
    if (onlyTable != nullptr && !platform::EqualsNoCaseAscii(name, *onlyTable)) return;
    // A table listed again keeps its first entry, extension included.
    if (result->find(name) == result->end()) result->emplace(name, mapper_->createTable(name, Text(entry["extension"])));
  });
  if (tablesOnly) return result;

  try {
    if (const rapidjson::Value* obsolete = list("obsoleteTables")) {
      // Runs after all additions, so an obsolete table is removed even if a later entry up to the
      // target lists it again.
      walk(*obsolete, [&](const rapidjson::Value& entry) {
        const auto it = result->find(Text(entry["table"]));
        if (it != result->end()) result->erase(it);
      });
    }
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Table manager out of memory");
  } catch (const std::exception&) {
    throw std::runtime_error("Table manager creation error");
  }

  const rapidjson::Value* fields = list("fields");
  if (fields == nullptr) {
    throw std::runtime_error("No fields found in external file!");
  }
  walk(*fields, [&](const rapidjson::Value& entry) {
    // Validation asks only for a version in a field entry, so one without a table or field name
    // gets this far and is passed over.
    if (!Has(entry, "table") || !Has(entry, "field")) return;
    const auto it = result->find(Text(entry["table"]));
    // The table may be obsolete, or not the one asked for by buildTable.
    if (it == result->end()) return;
    const std::string name = Text(entry["field"]);
    auto field = createField(name, StringOr(entry, "type", ""), IntOr(entry, "length", 1), IntOr(entry, "precision", 0));
    if (field == nullptr) throw std::runtime_error("field " + name + " of " + it->first + " cannot be made");
    it->second->addField(std::move(field), StringOr(entry, "after", ""));
  });

  // Comes last because a field can only be removed once the walk above has added it.
  if (const rapidjson::Value* obsolete = list("obsoleteFields")) {
    walk(*obsolete, [&](const rapidjson::Value& entry) {
      const auto it = result->find(Text(entry["table"]));
      if (it != result->end()) it->second->removeField(Text(entry["field"]));
    });
  }
  return result;
}

}  // namespace ferrolin
