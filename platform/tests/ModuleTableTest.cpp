/*
 * Tests the table that stands behind LoadLibrary and GetProcAddress. A module is registered under
 * a name with its entries, loaded by that name to get a handle, and asked for functions through
 * the handle. The table is shared by the process, so the first test takes its module out again at
 * the end. Failures are told by a null result and the code in GetLastError.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/modules.h"
#include "platform/spooler.h"

namespace {

// Two functions with different results tell which registration an entry came from.
int ModuleEntrySeven() { return 7; }
int ModuleEntryEight() { return 8; }

TEST(ModuleTableTest, RegisteredModulesAreFoundByNameIgnoringCaseAndFolder) {
  platform::RegisterModule("testmod.dll", {platform::EntryOf("Seven", &ModuleEntrySeven)});
  platform::HMODULE module = platform::LoadLibrary("C:\\Windows\\System32\\TESTMOD.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(platform::GetLastError(), 0u);
  auto seven = platform::GetProcAddressAs<int (*)()>(module, "Seven");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven(), 7);
  // Entry names are exact.
  EXPECT_EQ(platform::GetProcAddress(module, "seven"), nullptr);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_PROC_NOT_FOUND);

  // A new registration replaces the entries behind handles already given.
  platform::RegisterModule("TestMod.dll", {platform::EntryOf("Eight", &ModuleEntryEight)});
  // The handle was given out before the second registration, whose name differs in case, yet it
  // shows the new entries and has lost the old one.
  EXPECT_EQ(platform::GetProcAddress(module, "Seven"), nullptr);
  EXPECT_EQ(platform::GetProcAddressAs<int (*)()>(module, "Eight")(), 8);
  EXPECT_TRUE(platform::FreeLibrary(module));

  platform::UnregisterModule("testmod.dll");
  EXPECT_EQ(platform::LoadLibrary("testmod.dll"), nullptr);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_MOD_NOT_FOUND);
  // A handle that outlives its module finds no entries.
  EXPECT_EQ(platform::GetProcAddress(module, "Eight"), nullptr);
}

TEST(ModuleTableTest, UnknownLibrariesAndNullModulesFail) {
  // The full file name is needed, so "winspool" fails where "WINSPOOL.DRV" loads once it is
  // registered.
  const char* names[] = {"zlib.dll", "kernel32.dll", "", "winspool"};
  for (const char* name : names) {
    EXPECT_EQ(platform::LoadLibrary(name), nullptr) << name;
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_MOD_NOT_FOUND) << name;
  }
  EXPECT_EQ(platform::GetProcAddress(nullptr, "x"), nullptr);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
  EXPECT_FALSE(platform::FreeLibrary(nullptr));
}

TEST(ModuleTableTest, TheSpoolerModuleCarriesItsEightEntries) {
  // The spooler module must be registered before it can be loaded.
  platform::RegisterSpoolerModule();
  platform::HMODULE spooler = platform::LoadLibrary("WINSPOOL.DRV");
  ASSERT_NE(spooler, nullptr);
  // The names looked up end in A, while the functions behind them do not. Comparing addresses
  // shows that each name leads to the right function, without calling it.
  const std::pair<const char*, platform::FARPROC> entries[] = {
      {"DeletePrinterDataA", reinterpret_cast<platform::FARPROC>(&platform::DeletePrinterData)},
      {"DeletePrinterDataExA", reinterpret_cast<platform::FARPROC>(&platform::DeletePrinterDataEx)},
      {"DeletePrinterKeyA", reinterpret_cast<platform::FARPROC>(&platform::DeletePrinterKey)},
      {"EnumPrinterDataExA", reinterpret_cast<platform::FARPROC>(&platform::EnumPrinterDataEx)},
      {"GetDefaultPrinterA", reinterpret_cast<platform::FARPROC>(&platform::GetDefaultPrinter)},
      {"GetPrinterDataExA", reinterpret_cast<platform::FARPROC>(&platform::GetPrinterDataEx)},
      {"SetDefaultPrinterA", reinterpret_cast<platform::FARPROC>(&platform::SetDefaultPrinter)},
      {"SetPrinterDataExA", reinterpret_cast<platform::FARPROC>(&platform::SetPrinterDataEx)},
  };
  for (const auto& [name, address] : entries) EXPECT_EQ(platform::GetProcAddress(spooler, name), address) << name;
  // Entries that are linked, not looked up, are not in the module.
  EXPECT_EQ(platform::GetProcAddress(spooler, "OpenPrinterA"), nullptr);
  platform::FreeLibrary(spooler);
}

}  // namespace
