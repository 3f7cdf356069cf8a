#pragma once
// What the record library's tests share: a fixture that gives each case an
// empty data-file registry, no shared file images, the LACSLink set chosen
// on the test's thread and a LACSLink folder of its own (a temporary folder
// with its trailing separator), and leaves them so again.

#include <gtest/gtest.h>

#include <string>

#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "platform/memory_status.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

// LACSLink file numbers and names.
constexpr std::uint32_t kX11Number = 9;
constexpr std::uint32_t kLcdNumber = 16;
constexpr std::uint32_t kUrbanizationNumber = 30;
constexpr std::uint32_t kStreetNameNumber = 36;
constexpr std::uint32_t kLlkHslNumber = 51;
constexpr std::uint32_t kHintNumber = 12;
constexpr std::uint32_t kLeftRightNumber = 15;
constexpr std::uint32_t kReverse9Number = 24;

inline void ResetRecordLibrary() {
  ncla::ClearDataFileRegistry();
  ncla::ClearFileImages();
  ncla::ClearForcedMemoryImages();
  SetLacsLinkFolder("");
  platform::ClearAvailablePhysicalMemory();
}

class LacsLinkFilesTest : public ::testing::Test {
 protected:
  LacsLinkFilesTest() {
    ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
  }
  ~LacsLinkFilesTest() override { ResetRecordLibrary(); }

  // Writes a file of the LACSLink set by its name.
  std::string Write(const std::string& name, const std::string& bytes) const { return folder.WriteFile(name, bytes); }

  testkit::TempDir folder;
};

}  // namespace tarnwicktest
