/*
 * Drives the property sheet extension the way the shell does: Initialize with a data object that
 * carries a printer's name, AddPages into a sheet, release of the extension, then showing or
 * closing the sheet. The first tests cover the parsing of that name from its raw block. The others
 * follow a reference-counted record that the extension and its page share and that keeps the
 * printer open until the last holder lets go. When the page takes its reference depends on the
 * common controls version, so several tests run with more than one. A LoadedModule has to exist
 * before an extension is made.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "failing_allocation.h"
#include "settings/printer_settings.h"
#include "shell_session.h"
#include "sheet/friendly_name.h"
#include "sheet/resources.h"

namespace {

using namespace platform;
using namespace plenzor_test;
using plenzor::TPlenzorPropSheetExt;

// Works on its own copy of the block and overwrites four bytes in it. The caller must keep at + 4
// within the block, as nothing here checks it.
std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> block, std::size_t at, std::uint32_t value) {
  std::memcpy(block.data() + at, &value, 4);
  return block;
}

// A block has a header whose first field is the offset of the name and whose flag at byte 16 tells
// wide from ANSI text. The name must begin and end, with its terminator, inside the size given.
TEST(FriendlyNameTest, TheNameIsReadOnlyInsideTheBlock) {
  const auto ansi = FriendlyNameBlock("Label Printer", false);
  const auto wide = FriendlyNameBlock("Étiquettes", true);
  std::vector<std::uint8_t> noEnd = ansi;
  // One byte is the whole ANSI terminator. A wide one takes two, so below it is removed once
  // completely and once by half; the half must not count as an end.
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
  // The offset 0xFFFFFFF0 catches a bounds check that adds in 32 bits: adding 16 to it wraps to 0
  // and would look like a place inside the block.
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
    // The text is compared only after success; what a failed read leaves in the string is not
    // fixed here.
    if (c.result == S_OK) {
      EXPECT_EQ(name, c.text) << c.name;
    }
  }
}

TEST(FriendlyNameTest, NtFourReadsWideWhateverTheFlagSays) {
  // The text is wide but the flag at byte 16 is cleared, so the block claims to be ANSI. Read by
  // bytes, the name ends at the zero upper half of the first letter, giving "T".
  const auto wide = WithField(FriendlyNameBlock("Tray", true), 16, 0);
  std::string name;
  ASSERT_EQ(plenzor::ReadFriendlyNameBlock(wide.data(), wide.size(), &name), S_OK);
  EXPECT_EQ(name, "T");
  SetPlatform(PlatformRecord{VER_PLATFORM_WIN32_NT, 4, 0, 1381});
  ASSERT_EQ(plenzor::ReadFriendlyNameBlock(wide.data(), wide.size(), &name), S_OK);
  // The platform record is not tied to this test, so the default one is put back for those that
  // follow.
  SetPlatform(PlatformRecord{});
  EXPECT_EQ(name, "Tray");
}

// An error from the data object is passed on unchanged, while a block that cannot be read becomes
// E_FAIL. The name of the new-printer object is compared with case: in other letters it counts as
// an ordinary printer name.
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
    // The object is asked once, even when it refuses, so there is no second attempt.
    EXPECT_EQ(data.requests, 1) << c.name;
  }
  std::string name;
  EXPECT_EQ(plenzor::GetPrinterFriendlyName(nullptr, &name), E_INVALIDARG);
}

// A user without administrator rights still gets a record, marked read only. After a failure the
// record exists too, but without a printer and with no active lists. An unknown printer leaves
// ReadOnly set, whereas the new-printer object leaves it false. A stored name that matches no row
// gives type 0 without failing.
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
    // The stored type has to be written before administrator access is refused below, since the
    // write needs that access. The handle is closed so that it does not count as one of the
    // extension's.
    if (c.storedType != nullptr) {
      HPRINTER printer = nullptr;
      PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
      ASSERT_TRUE(OpenPrinter(kPrinter, &printer, &admin));
      ASSERT_TRUE(plenzor::WritePrinterSetting(printer, plenzor::kPrinterTypeValue, std::string(c.storedType)));
      ClosePrinter(printer);
    }
    // Set on each turn, including to false, so that one case's refusal does not depend on the case
    // before it.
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
    // Zero means the test held the last reference, so Initialize kept none on the extension
    // itself.
    EXPECT_EQ(extension->Release(), 0u) << c.name;
  }
}

// A second Initialize replaces the record, and the first is given up even when no new one can be
// made. The extension is then left without a record, and AddPages answers E_UNEXPECTED.
TEST(PropSheetExtTest, ASecondInitializeLetsTheFirstRecordGo) {
  struct Case {
    const char* name;
    bool outOfMemory;  // no memory for the second record
    HRESULT result;
    const char* printer;  // the record held afterwards, or null
  };
  const Case cases[] = {
      {"a second printer", false, S_OK, "Second Printer"},
      {"no memory for its record", true, E_OUTOFMEMORY, nullptr},
  };
  for (const Case& c : cases) {
    LoadedModule module;
    RecordPrinter("Second Printer", "Another Driver");
    TPlenzorPropSheetExt* extension = NewExtension();
    BlockDataObject first(FriendlyNameBlock(kPrinter, false));
    BlockDataObject second(FriendlyNameBlock("Second Printer", false));
    ASSERT_EQ(extension->Initialize(nullptr, &first, nullptr), S_OK) << c.name;
    // Armed only after the first Initialize, because the next allocation of this size is the one
    // that fails, and that must be the second record's.
    if (c.outOfMemory) FailNextAllocationOf(sizeof(plenzor::TPlenzorPropSheetInfo));
    EXPECT_EQ(extension->Initialize(nullptr, &second, nullptr), c.result) << c.name;
    if (c.printer == nullptr) {
      EXPECT_EQ(extension->SheetInfo, nullptr) << c.name;
      auto sheet = MakePropertySheet("Sheet");
      EXPECT_EQ(extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter()), E_UNEXPECTED);
    } else {
      ASSERT_NE(extension->SheetInfo, nullptr) << c.name;
      EXPECT_EQ(extension->SheetInfo->FriendlyName, c.printer) << c.name;
      EXPECT_EQ(extension->SheetInfo->RefCount, 1) << c.name;
    }
    // One open printer, not two, shows that the first record closed its handle when it was
    // replaced.
    EXPECT_EQ(OpenPrinterCount(), c.printer == nullptr ? 0 : 1) << c.name;
    // The leak checker of the checked build fails the test if the first
    // record stays, the address checker if it goes twice.
    EXPECT_EQ(extension->Release(), 0u) << c.name;
    EXPECT_EQ(OpenPrinterCount(), 0) << c.name;
  }
}

// The shell's order: the extension goes right after AddPages; the sheet may
// close without ever being shown.
TEST(PropSheetExtTest, ThePageHoldsTheRecordAsTheCommonControlsCallIt) {
  struct Case {
    std::uint32_t comctl;
    bool premature;
    bool shown;
  };
  // Below 0x00050050 the page is expected to carry PSP_PREMATURE, from there on not. The counts
  // expected further down are the same for both.
  const Case cases[] = {
      {0x00060000, false, true}, {0x00050050, false, true}, {0x00050000, true, true},
      {0x00060000, false, false}, {0x00050000, true, false},
  };
  for (const Case& c : cases) {
    const std::string name = (std::ostringstream() << std::hex << c.comctl << (c.shown ? " shown" : " not shown")).str();
    LoadedModule module(c.comctl);
    TPlenzorPropSheetExt* extension = NewExtension();
    BlockDataObject data(FriendlyNameBlock(kPrinter, true));
    ASSERT_EQ(extension->Initialize(nullptr, &data, nullptr), S_OK) << name;
    // Kept separately because the extension is gone after its Release while the test still looks
    // at the record. The page's reference keeps it valid until the sheet closes.
    plenzor::TPlenzorPropSheetInfo* info = extension->SheetInfo;
    auto sheet = MakePropertySheet("Sheet");
    ASSERT_EQ(extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter()), S_OK) << name;
    EXPECT_EQ((sheet->Page(0)->Flags() & PSP_PREMATURE) != 0, c.premature) << name;
    EXPECT_EQ(sheet->Page(0)->Title(), "Dunmere");
    EXPECT_EQ(plenzor::PageRefCount(), 1u) << name;
    // One reference belongs to the extension and one to the page, so releasing the extension
    // leaves 1.
    EXPECT_EQ(info->RefCount, 2) << name;
    EXPECT_EQ(extension->Release(), 0u) << name;
    EXPECT_EQ(info->RefCount, 1) << name;
    if (c.shown) {
      ASSERT_TRUE(sheet->Show()) << name;
      EXPECT_EQ(info->RefCount, 1) << name;
      EXPECT_EQ(info->Window, sheet->Page(0)->PageWindow()) << name;
    }
    // The printer must still be open although the extension is gone, since the page works with it.
    EXPECT_EQ(OpenPrinterCount(), 1) << name;
    // Closing gives up the last reference, so from here on info must not be read; only the global
    // counts are checked.
    sheet->Close();
    EXPECT_EQ(plenzor::PageRefCount(), 0u) << name;
    EXPECT_EQ(OpenPrinterCount(), 0) << name;
  }
}

// The callback is a plain function and the page's lParam already carries the record, so the list
// reaches it through this pointer. It must be set before a page is created, as the callback writes
// through it without a check.
std::vector<std::string>* heardMessages = nullptr;

// Returning 0 leaves each message to the default dialog handling.
INT_PTR QuietPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The extension's page callback, noting each message with the count it leaves.
UINT HearPageCallback(HWND window, UINT message, PROPSHEETPAGE* page) {
  // The real callback runs first, so the count noted is the one after its work. Reading the record
  // after RELEASE is possible only because the test holds a reference of its own.
  const UINT answer = plenzor::PageCallback(window, message, page);
  const char* names[] = {"ADDREF", "RELEASE", "CREATE"};
  const auto* info = reinterpret_cast<const plenzor::TPlenzorPropSheetInfo*>(page->lParam);
  heardMessages->push_back(std::string(message < 3 ? names[message] : "?") + " " + std::to_string(info->RefCount));
  return answer;
}

TEST(PropSheetExtTest, ThePageCallbackHearsTheCommonControlsInOrder) {
  struct Case {
    std::uint32_t comctl;
    bool shown;
    std::vector<std::string> heard;  // with the record's count after each (the test holds one)
  };
  const Case cases[] = {
      {0x00060000, true, {"ADDREF 2", "CREATE 2", "RELEASE 1"}},
      {0x00050050, true, {"ADDREF 2", "CREATE 2", "RELEASE 1"}},
      {0x00060000, false, {"ADDREF 2", "RELEASE 1"}},
      // The reference AddPages takes for these is the record's second here.
      {0x00050000, true, {"CREATE 2", "RELEASE 1"}},
      {0x00050000, false, {"RELEASE 1"}},
  };
  for (const Case& c : cases) {
    LoadedModule module(c.comctl);
    std::vector<std::string> heard;
    heardMessages = &heard;
    auto* info = new plenzor::TPlenzorPropSheetInfo;
    // With the older controls no ADDREF arrives, so the page's reference is counted in advance: 1
    // for the test plus 1 for the page. With the newer ones the count starts at 1 and ADDREF makes
    // it 2. Either way RELEASE leaves 1.
    info->RefCount = c.comctl < 0x00050050 ? 2 : 1;
    PROPSHEETPAGE page;
    plenzor::InitPageTemplate(page);
    // Without this flag the common controls ignore pfnCallback and nothing would be heard.
    page.dwFlags |= PSP_USECALLBACK;
    page.pszTemplate = plenzor::kPageTemplateName;
    page.pfnDlgProc = &QuietPageProc;
    page.lParam = reinterpret_cast<LPARAM>(info);
    page.pfnCallback = &HearPageCallback;
    auto sheet = MakePropertySheet("Sheet");
    ASSERT_TRUE(sheet->AddPage(CreatePropertySheetPage(&page)));
    if (c.shown) {
      ASSERT_TRUE(sheet->Show());
    }
    sheet->Close();
    // Cleared before the list goes out of scope, so no pointer to it is left behind.
    heardMessages = nullptr;
    EXPECT_EQ(heard, c.heard) << std::hex << c.comctl << " " << c.shown;
    // Gives up the test's own reference, the last one left after RELEASE.
    plenzor::ReleaseSheetInfo(info);
  }
}

// Both versions are tried because the page's reference is taken in different ways, through ADDREF
// or by AddPages itself. When the sheet refuses the page, either one has to be undone: the record
// is back to the extension's single reference and no page is counted.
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

// A successful QueryInterface adds a reference, while the failed one adds none and sets the
// pointer to null. That is why the two releases at the end give 1 and then 0.
TEST(PropSheetExtTest, InterfacesAndTheUnusedCalls) {
  LoadedModule module;
  TPlenzorPropSheetExt* extension = NewExtension();
  void* object = nullptr;
  EXPECT_EQ(extension->QueryInterface(IID_IShellPropSheetExt, &object), S_OK);
  // The void pointer is cast to exactly the interface that was asked for; an object with several
  // interfaces can have a different address for each.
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
