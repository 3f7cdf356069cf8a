#pragma once
// The sample dictionary written into an Address.cas and loaded as the
// process-wide semantic string table (the program drops the table after each
// case, so every case that loads one gets a fresh table).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/sample_dictionary.h"
#include "testing/tempdir.h"

namespace sampletable {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;

// A written Address.cas in a folder of its own.
struct WrittenCas {
  explicit WrittenCas(const testkit::AddressCas& cas) : written(testkit::WriteAddressCas(cas)) {
    path = dir.WriteFile("Address.cas", written.bytes);
  }
  WrittenCas(const testkit::WrittenAddressCas& w, const std::vector<std::uint8_t>& bytes) : written(w) {
    path = dir.WriteFile("Address.cas", bytes);
  }

  // The id the writer gave a word (-1 for a word not in the table).
  std::int32_t Id(const char* word) const { return written.WordId(word); }

  testkit::TempDir dir;
  testkit::WrittenAddressCas written;
  std::string path;
};

inline FileHandling::CFileLocation LocationOf(const std::string& path) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

// Opens the string table inside the Address.cas at path.
inline ErrorHandling::CGenericError OpenStringTable(const std::string& path, DF::CStringTableFile& file) {
  ErrorHandling::CGenericError error;
  file.Open(error, LocationOf(path));
  return error;
}

// CreateSemanticStringTable over the Address.cas at path.
inline ErrorHandling::CGenericError CreateFrom(const std::string& path) {
  DF::CStringTableFile file(true, false);
  ErrorHandling::CGenericError error = OpenStringTable(path, file);
  if (error.IsError()) return error;
  P::CreateSemanticStringTable(file, error);
  return error;
}

// Loads the sample dictionary (or the given description) as the process-wide
// table; the written file stays for the test's lifetime.
inline const WrittenCas& LoadSample(const testkit::AddressCas& cas = testkit::SampleAddressCas()) {
  static std::unique_ptr<WrittenCas> written;
  written = std::make_unique<WrittenCas>(cas);
  const ErrorHandling::CGenericError error = CreateFrom(written->path);
  EXPECT_FALSE(error.IsError()) << error.message;
  EXPECT_NE(P::GetSemanticStringTable(), nullptr);
  return *written;
}

// The sample dictionary with two more entries, each found by its first word
// and naming its second word as the alias target: QUILL's key of form zero
// stands for MOSS and PIKE's for ROWAN, while their plain keys stand for
// themselves.
inline testkit::AddressCas SampleWithZeroFormsElsewhere() {
  constexpr std::uint16_t kRepresentative = 0x40;
  constexpr std::uint16_t kAliasTarget = 0x80;
  testkit::AddressCas cas = testkit::SampleAddressCas();
  cas.strings.semanticEntries.push_back({0, {{"QUILL", kRepresentative}, {"MOSS", kAliasTarget}}});
  cas.strings.semanticEntries.push_back({0, {{"PIKE", kRepresentative}, {"ROWAN", kAliasTarget}}});
  return cas;
}

inline P::CSemanticStringTable& Table() { return *P::GetSemanticStringTable(); }

// A looked-up token of a word.
inline P::CParseToken Token(const std::string& word) { return P::CParseToken(word); }

}  // namespace sampletable
