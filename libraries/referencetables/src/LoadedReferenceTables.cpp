// The tables as loaded once per process: from their files when they can be
// read and keep every rule, else the shipped rows.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filehandling/PathHelpers.h"
#include "generalcode/Logger.h"
#include "matchinglogic/ReferenceTables.h"
#include "platform/process.h"
#include "referencetables/ReferenceTableFiles.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr const char* kReferenceDirVariable = "OSTREL_REFERENCE_DIR";
constexpr const char* kAlternatesFile = "DPAlternates.tsv";
constexpr const char* kAbbreviationsFile = "StreetAbbreviations.tsv";

// A variable that is set but empty counts as not set. The folder is not checked here: a wrong one
// shows up later as missing files.
std::string ReferenceFolder() {
  const std::optional<std::string> named = platform::GetEnvironmentVariable(kReferenceDirVariable);
  if (named && !named->empty()) return *named;
  return FileHandling::JoinPath(FileHandling::GetModuleDirectory(), "USData");
}

std::optional<std::string> FileText(const std::string& path) {
  // Binary, so the bytes reach the parser as they stand; it strips carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file yields an empty text, not nullopt, so it is refused for having no rows and not
  // reported as missing.
  text << in.rdbuf();
  return text.str();
}

// The rows of the file, or the shipped rows when it is missing (its name
// then joins missing) or refused.
template <typename Row, typename Parse>
std::vector<Row> LoadTable(const std::string& folder, const char* name, Parse parse, const std::vector<Row>& shipped,
                           std::string& missing) {
  const std::string path = FileHandling::JoinPath(folder, name);
  const std::optional<std::string> text = FileText(path);
  if (!text) {
    // Appends to what an earlier table left there, so that two missing files read
    // "DPAlternates.tsv and StreetAbbreviations.tsv".
    missing += (missing.empty() ? "" : " and ") + std::string(name);
    return shipped;
  }
  std::vector<Row> rows;
  CTableFileError error;
  if (parse(*text, rows, error)) return rows;
  OSTREL_LOG("Tolvane", Logging::LogWarn,
             path << " refused at line " << error.line << " (" << error.reason << "); the built-in rows serve");
  return shipped;
}

const CReferenceTableRows& Loaded() {
  // A function-local static: concurrent first callers wait for one load, and later changes to the
  // variable or the files have no effect. The tables are not modified afterwards, so spans into
  // them hold until the process ends.
  static const CReferenceTableRows tables = ReadReferenceTables(ReferenceFolder());
  return tables;
}

}  // namespace

CReferenceTableRows ReadReferenceTables(const std::string& folder) {
  std::string missing;
  // The braces fix the order of evaluation from left to right, so both calls have added to
  // missing, alternates first, before it is tested.
  CReferenceTableRows tables{
      LoadTable(folder, kAlternatesFile, ParseDPAlternatesText, ShippedDPAlternates(), missing),
      LoadTable(folder, kAbbreviationsFile, ParseStreetAbbreviationsText, ShippedStreetAbbreviations(), missing)};
  if (!missing.empty()) {
    OSTREL_LOG("Tolvane", Logging::LogWarn,
               missing << " not found in the folder searched, " << folder << "; the built-in rows serve");
  }
  return tables;
}

namespace DPAlternates {

std::span<const DPAltEntry> Entries() { return Loaded().alternates; }

const DPAltEntry* FindEntry(int zip5, int plus4) { return FindDPAlternate(Entries(), zip5, plus4); }

}  // namespace DPAlternates

std::span<const CStreetAbbreviationRow> StreetAbbreviationRows() { return Loaded().abbreviations; }

// Views, not copies; the first call reads both files.
CReferenceTables LoadedReferenceTables() { return {StreetAbbreviationRows(), DPAlternates::Entries()}; }

}  // namespace AddressMatching::MatchingLogic
