#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/printer_settings.h"
#include "shell_session.h"
#include "sheet/friendly_name.h"

namespace {

using namespace platform;
using namespace plenzor_test;
using plenzor::TPlenzorPropSheetExt;

std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> block, std::size_t at, std::uint32_t value) {
  std::memcpy(block.data() + at, &value, 4);
  return block;
}

TEST(FriendlyNameTest, TheNameIsReadOnlyInsideTheBlock) {
  const auto ansi = FriendlyNameBlock("Label Printer", false);
  const auto wide = FriendlyNameBlock("Étiquettes", true);
  std::vector<std::uint8_t> noEnd = ansi;
  noEnd.pop_back();
  std::vector<std::uint8_t> wideNoEnd = wide;
  wideNoEnd.resize(wideNoEnd.size() - 2);
  std::vector<std::uint8_t> wideHalfEnd = wide;
  wideHalfEnd.pop_back();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    HRESULT result;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"ANSI text", ansi, S_OK, "Label Printer"},
      {"wide text", wide, S_OK, "Étiquettes"},
      {"an empty name", FriendlyNameBlock("", false), S_OK, ""},
      {"no block", {}, E_FAIL, ""},
      {"shorter than its header", std::vector<std::uint8_t>(19, 0), E_FAIL, ""},
      {"offset at the end", WithField(ansi, 0, static_cast<std::uint32_t>(ansi.size())), E_FAIL, ""},
      {"offset far outside", WithField(ansi, 0, 0xFFFFFFF0u), E_FAIL, ""},
      {"no NUL inside", noEnd, E_FAIL, ""},
      {"no wide NUL inside", wideNoEnd, E_FAIL, ""},
      {"half a wide NUL", wideHalfEnd, E_FAIL, ""},
      // The offset may point into the header: the name starts where it says.
      {"offset into the header", WithField(FriendlyNameBlock("x", false), 0, 4), S_OK, ""},
  };
  for (const Case& c : cases) {
    std::string name = "unchanged";
    EXPECT_EQ(plenzor::ReadFriendlyNameBlock(c.block.data(), c.block.size(), &name), c.result) << c.name;
    if (c.result == S_OK) {
      EXPECT_EQ(name, c.text) << c.name;
    }
  }
}

TEST(FriendlyNameTest, NtFourReadsWideWhateverTheFlagSays) {
  const auto wide = WithField(FriendlyNameBlock("Tray", true), 16, 0);
  std::string name;
  ASSERT_EQ(plenzor::ReadFriendlyNameBlock(wide.data(), wide.size(), &name), S_OK);
  EXPECT_EQ(name, "T");
  SetPlatform(PlatformRecord{VER_PLATFORM_WIN32_NT, 4, 0, 1381});
  ASSERT_EQ(plenzor::ReadFriendlyNameBlock(wide.data(), wide.size(), &name), S_OK);
  SetPlatform(PlatformRecord{});
  EXPECT_EQ(name, "Tray");
}

TEST(FriendlyNameTest, TheDataObjectsAnswerDecides) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    HRESULT failure;
    HRESULT result;
  };
  const std::vector<Case> cases = {
      {"a printer", FriendlyNameBlock("Label Printer", true), S_OK, S_OK},
      {"the new-printer object", FriendlyNameBlock("DovUvevu_NewObject", true), S_OK, E_FAIL},
      {"the new-printer object in other letters", FriendlyNameBlock("dovuvevu_newobject", false), S_OK, S_OK},
      {"no such format", {}, DV_E_FORMATETC, DV_E_FORMATETC},
      {"a short block", std::vector<std::uint8_t>(8, 0), S_OK, E_FAIL},
  };
  for (const Case& c : cases) {
    BlockDataObject data(c.block, c.failure);
    std::string name;
    EXPECT_EQ(plenzor::GetPrinterFriendlyName(&data, &name), c.result) << c.name;
    EXPECT_EQ(data.requests, 1) << c.name;
  }
  std::string name;
  EXPECT_EQ(plenzor::GetPrinterFriendlyName(nullptr, &name), E_INVALIDARG);
}

TEST(PropSheetExtTest, InitializeOpensThePrinterItNames) {
  struct Case {
    const char* name;
    std::string printer;
    bool adminRefused;
    const char* storedType;  // written before, or null
    HRESULT result;
    bool readOnly;
    std::uint8_t type;
    std::uint8_t lists;
  };
  const Case cases[] = {
      {"an administrator", kPrinter, false, nullptr, S_OK, false, 0, 3},
      {"a user", kPrinter, true, nullptr, S_OK, true, 0, 3},
      {"a stored model", kPrinter, false, "Rena", S_OK, false, 43, 3},
      {"an unknown stored model", kPrinter, false, "No Such Printer", S_OK, false, 0, 3},
      {"an unknown printer", "Nowhere", false, nullptr, E_FAIL, true, 0, 0},
      {"the new-printer object", "DovUvevu_NewObject", false, nullptr, E_FAIL, false, 0, 0},
  };
  for (const Case& c : cases) {
    LoadedModule module;
    if (c.storedType != nullptr) {
      HPRINTER printer = nullptr;
      PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
      ASSERT_TRUE(OpenPrinter(kPrinter, &printer, &admin));
      ASSERT_TRUE(plenzor::WritePrinterSetting(printer, plenzor::kPrinterTypeValue, std::string(c.storedType)));
      ClosePrinter(printer);
    }
    SetPrinterAdminRefused(c.adminRefused);
    TPlenzorPropSheetExt* extension = NewExtension();
    ASSERT_NE(extension, nullptr);
    BlockDataObject data(FriendlyNameBlock(c.printer, true));
    EXPECT_EQ(extension->Initialize(nullptr, &data, nullptr), c.result) << c.name;
    ASSERT_NE(extension->SheetInfo, nullptr) << c.name;
    EXPECT_EQ(extension->SheetInfo->ReadOnly, c.readOnly) << c.name;
    EXPECT_EQ(extension->SheetInfo->PrinterType, c.type) << c.name;
    EXPECT_EQ(extension->SheetInfo->ActiveLists, c.lists) << c.name;
    EXPECT_EQ(extension->SheetInfo->Printer != nullptr, c.result == S_OK) << c.name;
    EXPECT_EQ(extension->SheetInfo->RefCount, 1) << c.name;
    EXPECT_EQ(extension->Release(), 0u) << c.name;
  }
}

TEST(PropSheetExtTest, ASecondInitializeLetsTheFirstRecordGo) {
  LoadedModule module;
  RecordPrinter("Second Printer", "Another Driver");
  TPlenzorPropSheetExt* extension = NewExtension();
  BlockDataObject first(FriendlyNameBlock(kPrinter, false));
  BlockDataObject second(FriendlyNameBlock("Second Printer", false));
  ASSERT_EQ(extension->Initialize(nullptr, &first, nullptr), S_OK);
  ASSERT_EQ(extension->Initialize(nullptr, &second, nullptr), S_OK);
  EXPECT_EQ(extension->SheetInfo->FriendlyName, "Second Printer");
  EXPECT_EQ(extension->SheetInfo->RefCount, 1);
  // The leak checker of the checked build fails the test if the first record stays.
  extension->Release();
}

TEST(PropSheetExtTest, ThePageHoldsTheRecordAsTheCommonControlsCallIt) {
  struct Case {
    std::uint32_t comctl;
    bool premature;
    int afterAdd, afterShow;
  };
  const Case cases[] = {
      {0x00060000, false, 2, 2},
      {0x00050050, false, 2, 2},
      {0x00050000, true, 1, 2},
  };
  for (const Case& c : cases) {
    LoadedModule module(c.comctl);
    TPlenzorPropSheetExt* extension = NewExtension();
    BlockDataObject data(FriendlyNameBlock(kPrinter, true));
    ASSERT_EQ(extension->Initialize(nullptr, &data, nullptr), S_OK);
    plenzor::TPlenzorPropSheetInfo* info = extension->SheetInfo;
    auto sheet = MakePropertySheet("Sheet");
    ASSERT_EQ(extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter()), S_OK);
    EXPECT_EQ((sheet->Page(0)->Flags() & PSP_PREMATURE) != 0, c.premature) << std::hex << c.comctl;
    EXPECT_EQ(sheet->Page(0)->Title(), "Dunmere");
    EXPECT_EQ(plenzor::PageRefCount(), 1u);
    EXPECT_EQ(info->RefCount, c.afterAdd) << std::hex << c.comctl;
    ASSERT_TRUE(sheet->Show());
    EXPECT_EQ(info->RefCount, c.afterShow) << std::hex << c.comctl;
    EXPECT_EQ(info->Window, sheet->Page(0)->PageWindow());
    // The shell lets the extension go long before the sheet closes.
    extension->Release();
    EXPECT_EQ(info->RefCount, 1) << std::hex << c.comctl;
    sheet->Close();
    EXPECT_EQ(plenzor::PageRefCount(), 0u);
  }
}

TEST(PropSheetExtTest, ARefusedPageGivesBackWhatItTook) {
  for (std::uint32_t comctl : {0x00060000u, 0x00050000u}) {
    LoadedModule module(comctl);
    TPlenzorPropSheetExt* extension = NewExtension();
    BlockDataObject data(FriendlyNameBlock(kPrinter, true));
    ASSERT_EQ(extension->Initialize(nullptr, &data, nullptr), S_OK);
    auto sheet = MakePropertySheet("Sheet");
    sheet->RefusePages(true);
    EXPECT_EQ(extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter()), E_FAIL);
    EXPECT_EQ(extension->SheetInfo->RefCount, 1) << std::hex << comctl;
    EXPECT_EQ(plenzor::PageRefCount(), 0u);
    EXPECT_EQ(extension->Release(), 0u);
  }
}

TEST(PropSheetExtTest, InterfacesAndTheUnusedCalls) {
  LoadedModule module;
  TPlenzorPropSheetExt* extension = NewExtension();
  void* object = nullptr;
  EXPECT_EQ(extension->QueryInterface(IID_IShellPropSheetExt, &object), S_OK);
  EXPECT_EQ(static_cast<IShellPropSheetExt*>(object), static_cast<IShellPropSheetExt*>(extension));
  EXPECT_EQ(extension->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(extension->ReplacePage(0, nullptr, 0), E_NOTIMPL);
  // Pages before a record: the shell never asks so, and gets nothing.
  EXPECT_EQ(extension->AddPages(PropertySheet::AddPageCallback(), 0), E_UNEXPECTED);
  EXPECT_EQ(extension->Release(), 1u);
  EXPECT_EQ(extension->Release(), 0u);
}

}  // namespace
