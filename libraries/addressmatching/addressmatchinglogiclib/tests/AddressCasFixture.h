#pragma once
// An Address.cas written from a data set into a folder of its own, with its
// string table loaded as the process's word table. The file stays while the
// fixture lives, for the readers a test opens on it (City-State, ZIP+4).

#include <gtest/gtest.h>

#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/tempdir.h"

namespace address_cas_fixture {

class AddressCasFile {
 public:
  // Writes the data set (again, if called twice) and loads its string
  // table; fails with the reader's message, or when no table is loaded.
  ::testing::AssertionResult Load(const testkit::AddressCas& cas) {
    location_.SetFullPath(platform::NarrowToWide(dir_.WriteFile("Address.cas", testkit::WriteAddressCas(cas).bytes)));
    AddressMatching::DataFiles::CStringTableFile file(true, false);
    ErrorHandling::CGenericError error;
    file.Open(error, location_);
    if (!error.IsError()) AddressMatching::Parsing::CreateSemanticStringTable(file, error);
    if (error.IsError()) return ::testing::AssertionFailure() << error.what();
    if (AddressMatching::Parsing::GetSemanticStringTable() == nullptr) {
      return ::testing::AssertionFailure() << "no word table loaded";
    }
    return ::testing::AssertionSuccess();
  }

  const FileHandling::CFileLocation& Location() const { return location_; }

 private:
  testkit::TempDir dir_;
  FileHandling::CFileLocation location_;
};

}  // namespace address_cas_fixture
