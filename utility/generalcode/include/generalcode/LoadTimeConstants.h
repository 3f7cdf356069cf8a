#pragma once
// Named constants and process-wide objects built when the engine library is
// loaded and destroyed when it is unloaded. The texts and lists are constant
// data; only the objects at the end change, through their owners.

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/cstring.h"
#include "platform/font.h"

// Log domains, lower-cased once at load; logging statements name them.
extern const std::string moduleLogDomain;
extern const std::string dataFileInfoRegLogDomain;
extern const std::string batchLogDomain;
extern const std::string browserLogDomain;
extern const std::string matchingModuleLogDomain;
extern const std::string propertyAccessLogDomain;
extern const std::string dataFilesLogDomain;
extern const std::string usMatchingLogDomain;
extern const std::string dataFileInfoLogDomain;
extern const std::string dataFileInfoIniLogDomain;
extern const std::string singleLogDomain;
extern const std::string assertLogDomain;
extern const std::string dpvLogDomain;
extern const std::string cassTotalsLogDomain;

// The file names of the LACSLink product; letter case is part of each name.
extern const std::array<std::string_view, 25> lacsLinkFileNames;

// Words the LACSLink and SuiteLink steps compare with, byte for byte.
extern const std::array<std::string_view, 6> positionWords;
// A value equal to repeatedDigitWords[i] is replaced by
// repeatedDigitReplacements[i].
extern const std::array<std::string_view, 9> repeatedDigitWords;
extern const std::array<std::string_view, 9> repeatedDigitReplacements;
// Unit designators that take no range; each is four characters, blanks
// included ("OFC ", "PH  ").
extern const std::array<std::string_view, 9> rangelessUnitDesignators;
extern const std::string_view poBoxText;
extern const std::string_view openBracketText;
extern const std::string_view closeBracketText;
extern const std::string_view hyphenText;

// Rows of the parser's abbreviation tables. The tables that end in a row of
// two empty texts are walked to the end, that row included.
struct AbbreviationRow {
  std::string_view first;
  std::string_view second;
};
// The full word, then the abbreviation: a one-word street "HTS" reads as
// "HEIGHT". The other tables give the word looked for first.
extern const std::array<AbbreviationRow, 1> heightAbbreviation;
extern const std::array<AbbreviationRow, 2> mountAbbreviations;
extern const std::array<AbbreviationRow, 2> parkAbbreviations;
// Abbreviation, then the full word.
extern const std::array<AbbreviationRow, 86> streetSuffixExpansions;

// FIPS state code by two-letter state or territory abbreviation; 0 for the
// military abbreviations, -1 (on "ZZ") for "no code".
extern const std::map<platform::CString, std::int32_t> stateFipsCodes;

// Country code of the United States.
extern const std::string_view unitedStatesCode;

// Name of the JSON configuration's section that stands in for the registry.
extern const std::string registrySectionName;

// Taken while the process-wide JSON configuration is created.
extern std::mutex jsonConfigurationLock;

// The address parser's process-wide semantic string table. The parser creates
// it under semanticStringTableLock and stores it here together with the
// function that destroys it; the holder destroys it at unload.
namespace AddressMatching::Parsing {
class CSemanticStringTable;
}
struct SemanticStringTableDeleter {
  void (*destroy)(AddressMatching::Parsing::CSemanticStringTable*) = nullptr;
  void operator()(AddressMatching::Parsing::CSemanticStringTable* table) const noexcept {
    if (destroy != nullptr) destroy(table);
  }
};
using SemanticStringTableHolder =
    std::unique_ptr<AddressMatching::Parsing::CSemanticStringTable, SemanticStringTableDeleter>;
extern std::mutex semanticStringTableLock;
extern SemanticStringTableHolder semanticStringTableHolder;

// The browse dialog's hand-off: the browser task replaces the promise before
// each dialog and waits on its future; the dialog's thread fulfils it.
extern std::promise<std::int32_t> browseDialogPromise;
extern std::future<std::int32_t> browseDialogFuture;

// Font descriptions of the address browser's owner-drawn controls by font
// weight; empty until the controls' font preparation fills it at load.
extern std::map<std::int32_t, platform::LogFont> browserFontDescriptions;
