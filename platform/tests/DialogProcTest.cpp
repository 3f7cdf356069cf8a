/*
 * Drives the window layer through dialogs, list boxes, buttons and property sheets, without a real
 * user. One dialog template and one dialog procedure serve nearly everything: the procedure writes
 * the messages it handles into procLog, and the tests compare that log and the control states with
 * what they expect. Property sheet pages use the same template by its registered name and add a
 * second log, filled by the page callback. Both logs are global, so a test has to clear them
 * before the part it measures. The last test puts a page from a separately loaded module into a
 * sheet made here.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_procs.h"
#include "platform/property_sheet.h"
#include "platform/system_version.h"
#include "testing/window_driver.h"

namespace {

using namespace platform;
using Strings = std::vector<std::string>;

constexpr int kDriver = 100;
constexpr int kBypass = 101;
constexpr int kCheck = 102;
constexpr int kSortedList = 200;
constexpr int kPlainList = 201;
constexpr int kSilentList = 202;
constexpr int kLabel = 300;
// 1 is the number of IDOK, and this is the default button that closes a modal dialog when nobody
// else does.
constexpr int kOkButton = 1;
constexpr int kOther = 400;

// WS_GROUP decides which radio buttons belong together: Driver opens a group, Bypass joins it, and
// Check opens the next. The silent list differs from the plain one in lacking LBS_NOTIFY. The
// label holds a "%s" to show that texts are not run through a formatter. Places and sizes are in
// dialog units, which the placement test turns into pixels.
const DialogItemTemplate kProcItems[] = {
    {kDriver, WindowKind::Button, "Driver", 4, 4, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kBypass, WindowKind::Button, "Bypass", 4, 16, 80, 10, BS_AUTORADIOBUTTON},
    {kCheck, WindowKind::Button, "Check", 4, 28, 80, 10, BS_AUTOCHECKBOX | WS_GROUP},
    {kSortedList, WindowKind::ListBox, "", 4, 40, 60, 40, LBS_SORT | LBS_NOTIFY | WS_BORDER},
    {kPlainList, WindowKind::ListBox, "", 70, 40, 60, 40, LBS_NOTIFY | WS_BORDER},
    {kSilentList, WindowKind::ListBox, "", 136, 40, 60, 40, WS_BORDER},
    {kLabel, WindowKind::Static, "Label %s", 4, 84, 60, 8, 0},
    {kOther, WindowKind::Button, "Other", 70, 90, 50, 14, BS_PUSHBUTTON},
    {kOkButton, WindowKind::Button, "OK", 130, 90, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
// The name at the end is what property sheet pages ask for; dialogs made directly pass the address
// of this template instead.
const DialogTemplate kProcTemplate{0, "Proc dialog", "MS Shell Dlg", 8, 200, 110, kProcItems,
                                   static_cast<int>(std::size(kProcItems)), "PROCDIALOG"};

// What the procedure saw, for the test to read.
Strings procLog;

// Returning TRUE means the message was taken, FALSE leaves it to the dialog's own handling. The
// value returned is not the answer the sender sees for a notification; that goes through
// DWLP_MSGRESULT.
INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      procLog.push_back("init " + std::to_string(lParam));
      // The creation parameter is kept in the window, where it later serves as the answer to
      // PSN_APPLY. Tests choose that answer through the parameter or by overwriting this slot.
      SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
      return TRUE;
    case WM_COMMAND:
      procLog.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      // The button's id becomes the result of a modal dialog, so a test can tell which button
      // closed it.
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == kOther) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Notification codes are unsigned but count down from zero, so the cast makes them readable
      // as small negative numbers.
      procLog.push_back("notify " + std::to_string(static_cast<int>(header->code)));
      if (header->code == PSN_APPLY) {
        // The slot has to be filled before TRUE is returned, since TRUE makes the sender's answer
        // come from it.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, GetWindowLongPtr(dialog, GWLP_USERDATA));
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Keeps a dialog open for the length of a scope. The log is cleared before the window is made, so
// it starts with the "init" entry; tests that compare whole logs must count that entry or clear it
// first.
struct ModelessDialog {
  explicit ModelessDialog(LPARAM init = 7) {
    procLog.clear();
    window = CreateDialogParam(&kProcTemplate, nullptr, &TestDialogProc, init);
  }
  ~ModelessDialog() { DestroyWindow(window); }
  HWND window;
};

// The text travels as a pointer inside LPARAM. Sending is synchronous, so the pointer is valid
// while the message is handled.
void Fill(HWND dialog, int id, const Strings& texts) {
  for (const auto& t : texts) SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

TEST(ListBoxTest, EntriesKeepTheirOrderOrSortIgnoringCase) {
  ModelessDialog d;
  testkit::WindowDriver driver(d.window);
  const Strings added{"beta", "Alpha", "gamma", "ALPHA", "Beta"};
  Fill(d.window, kSortedList, added);
  Fill(d.window, kPlainList, added);
  // Equal texts stay in the order they came.
  EXPECT_EQ(driver.Entries(kSortedList), (Strings{"Alpha", "ALPHA", "beta", "Beta", "gamma"}));
  EXPECT_EQ(driver.Entries(kPlainList), added);
  // Adding entries selects nothing.
  EXPECT_EQ(driver.Selection(kSortedList), -1);
}

TEST(ListBoxTest, ExactFindIgnoresCaseAndWrapsFromTheStart) {
  ModelessDialog d;
  Fill(d.window, kPlainList, {"Rena", "Pitney Bowes", "rena", "Ren"});
  // The search begins behind the entry "after" and wraps round to it. From 2, "Rena" finds nothing
  // at entry 3, "Ren", and goes on to entry 0. -1 begins at the first entry, and so does 99, which
  // is past the end.
  struct Case {
    int after;
    const char* text;
    LRESULT exact;
    LRESULT prefix;
  };
  // An empty text is a prefix of whatever comes first, but equals no entry here. "Renault" is
  // longer than the entries it resembles, so neither search takes it. With "ren" the prefix search
  // stops at "Rena", while the exact one goes on to entry 3.
  const Case cases[] = {
      {-1, "RENA", 0, 0},        {0, "rena", 2, 2},   {2, "Rena", 0, 0},  {-1, "Re", LB_ERR, 0},
      {-1, "pitney bowes", 1, 1}, {-1, "Pitney", LB_ERR, 1}, {-1, "", LB_ERR, 0}, {-1, "Renault", LB_ERR, LB_ERR},
      {99, "ren", 3, 0},
  };
  for (const Case& c : cases) {
    const auto text = reinterpret_cast<LPARAM>(c.text);
    EXPECT_EQ(SendDlgItemMessage(d.window, kPlainList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(c.after), text), c.exact)
        << c.after << " " << c.text;
    EXPECT_EQ(SendDlgItemMessage(d.window, kPlainList, LB_FINDSTRING, static_cast<WPARAM>(c.after), text), c.prefix)
        << c.after << " " << c.text;
  }
}

// Each case acts on a fresh dialog, either by message, as program code would, or through the
// driver, as a user would. Then both the selection and the commands that reached the procedure are
// compared.
TEST(ListBoxTest, OnlyTheUsersChoiceIsReported) {
  struct Case {
    const char* name;
    int list;
    std::function<void(testkit::WindowDriver&, HWND)> act;
    int selection;
    Strings log;
  };
  // 1 is LBN_SELCHANGE, carried in the high word of the command.
  const std::string change = "command " + std::to_string(kPlainList) + " 1";
  // A click on the entry already selected is reported again, so that case expects two commands, as
  // does a click followed by the arrow key. Changes made by message expect none.
  const Case cases[] = {
      {"selected from code", kPlainList,
       [](testkit::WindowDriver&, HWND w) { SendDlgItemMessage(w, kPlainList, LB_SETCURSEL, 1, 0); }, 1, {}},
      {"cleared from code", kPlainList,
       [](testkit::WindowDriver&, HWND w) { SendDlgItemMessage(w, kPlainList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); },
       -1, {}},
      {"a click", kPlainList, [](testkit::WindowDriver& dr, HWND) { dr.ClickRow(kPlainList, 2); }, 2, {change}},
      {"a click on the selected entry", kPlainList,
       [](testkit::WindowDriver& dr, HWND) { dr.ClickRow(kPlainList, 2), dr.ClickRow(kPlainList, 2); }, 2,
       {change, change}},
      {"arrow down after a click", kPlainList,
       [](testkit::WindowDriver& dr, HWND) { dr.ClickRow(kPlainList, 0), dr.Key(VK_DOWN); }, 1, {change, change}},
      {"a click below the entries", kPlainList,
       [](testkit::WindowDriver&, HWND w) {
         // The list is 40 units high, or 80 pixels, so y = 70 is inside it but below its three
         // entries. Post only queues the press; RunPending has it handled before the results are
         // read.
         HWND list = GetDlgItem(w, kPlainList);
         list->Post(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 70));
         list->RunPending();
       },
       -1, {}},
      {"a list that does not notify", kSilentList, [](testkit::WindowDriver& dr, HWND) { dr.ClickRow(kSilentList, 1); },
       1, {}},
      {"a disabled list", kPlainList,
       [](testkit::WindowDriver& dr, HWND w) {
         // A disabled list must ignore the click, so neither selection nor log may change.
         EnableWindow(GetDlgItem(w, kPlainList), FALSE);
         dr.ClickRow(kPlainList, 1);
       },
       -1, {}},
  };
  for (const Case& c : cases) {
    ModelessDialog d;
    testkit::WindowDriver driver(d.window);
    Fill(d.window, kPlainList, {"a", "b", "c"});
    Fill(d.window, kSilentList, {"a", "b", "c"});
    // Drops the "init" entry, leaving just what the action causes.
    procLog.clear();
    c.act(driver, d.window);
    EXPECT_EQ(driver.Selection(c.list), c.selection) << c.name;
    EXPECT_EQ(procLog, c.log) << c.name;
  }
}

TEST(ListBoxTest, EntriesCarryValuesAndDeletingMovesTheSelection) {
  ModelessDialog d;
  testkit::WindowDriver driver(d.window);
  Fill(d.window, kPlainList, {"a", "b", "c"});
  // The values 10, 11 and 12 tell the entries apart once their indices shift.
  for (int i = 0; i < 3; ++i) SendDlgItemMessage(d.window, kPlainList, LB_SETITEMDATA, static_cast<WPARAM>(i), 10 + i);
  SendDlgItemMessage(d.window, kPlainList, LB_SETCURSEL, 2, 0);
  // The answer is the number of entries left. The selection was on entry 2 and follows it to index
  // 1, and its value 12 comes along.
  EXPECT_EQ(SendDlgItemMessage(d.window, kPlainList, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(driver.Selection(kPlainList), 1);
  EXPECT_EQ(driver.EntryData(kPlainList, 1), 12);
  EXPECT_EQ(SendDlgItemMessage(d.window, kPlainList, LB_GETITEMDATA, 5, 0), LB_ERR);
  // A bad index is refused with LB_ERR, yet the selection that stood at 1 is lost as well.
  EXPECT_EQ(SendDlgItemMessage(d.window, kPlainList, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(driver.Selection(kPlainList), -1);
  SendDlgItemMessage(d.window, kPlainList, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(driver.RowCount(kPlainList), 0);
}

TEST(ButtonTest, AutomaticButtonsCheckAsTheirGroupsAllow) {
  struct Case {
    const char* name;
    std::vector<int> clicks;
    bool driver, bypass, check;
  };
  // Within a group checking one radio button clears the other, and clicking a checked one leaves
  // it checked. The check box flips, so two clicks end where they began.
  const Case cases[] = {
      {"nothing", {}, false, false, false},
      {"driver", {kDriver}, true, false, false},
      {"driver then bypass", {kDriver, kBypass}, false, true, false},
      {"bypass twice", {kBypass, kBypass}, false, true, false},
      // The check box starts a group of its own: it leaves the radios alone.
      {"bypass then the check box", {kBypass, kCheck}, false, true, true},
      {"the check box twice", {kCheck, kCheck}, false, false, false},
  };
  for (const Case& c : cases) {
    ModelessDialog d;
    testkit::WindowDriver driver(d.window);
    for (int id : c.clicks) driver.Click(id);
    EXPECT_EQ(driver.IsChecked(kDriver), c.driver) << c.name;
    EXPECT_EQ(driver.IsChecked(kBypass), c.bypass) << c.name;
    EXPECT_EQ(driver.IsChecked(kCheck), c.check) << c.name;
    // One command for each click, even one that changes nothing, plus the "init" entry.
    EXPECT_EQ(procLog.size(), c.clicks.size() + 1) << c.name;
  }
  // Checking from code tells nobody.
  ModelessDialog d;
  CheckDlgButton(d.window, kBypass, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d.window, kBypass), BST_CHECKED);
  EXPECT_EQ(procLog, Strings{"init 7"});
}

TEST(DialogProcTest, AnswersOfTakenMessagesComeFromTheResultSlot) {
  // The parameter 2 ends up in the user data, and from there in the result slot.
  ModelessDialog d(2);
  PSHNOTIFY apply;
  apply.hdr.code = PSN_APPLY;
  // The sender gets 2, the value in the slot, not the TRUE the procedure returned.
  EXPECT_EQ(SendMessage(d.window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)), 2);
  // A message left to the dialog gets the dialog's own answer.
  const char* text = "New caption";
  // The procedure returns FALSE for WM_SETTEXT, so the built-in handling sets the caption and its
  // own TRUE comes through.
  EXPECT_EQ(SendMessage(d.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), TRUE);
  EXPECT_EQ(GetWindowString(d.window), "New caption");
  EXPECT_EQ(GetWindowString(nullptr), "");
  EXPECT_EQ(GetDlgItemString(d.window, kLabel), "Label %s");
  // The search goes by the current caption, not the one in the template.
  EXPECT_EQ(FindOpenWindow("New caption", 0).get(), d.window);
}

// The handler stands in for the user while DialogBoxParam runs. If there is none, or it returns
// with the dialog still open, the default button is pressed, so the call comes back in either
// case.
TEST(DialogProcTest, ModalDialogsRunTheHandlerOrTheirDefaultButton) {
  struct Case {
    const char* name;
    ModalDialogHandler handler;
    INT_PTR result;
  };
  const Case cases[] = {
      {"no handler", nullptr, kOkButton},
      {"a handler that clicks", [](Window& w) { testkit::WindowDriver(&w).Click(kOther); }, kOther},
      {"a handler that only reads", [](Window& w) { EXPECT_EQ(testkit::WindowDriver(&w).Caption(), "Proc dialog"); },
       kOkButton},
  };
  // Making the owner writes "init 7" into the log, which is why the loop clears it before the
  // dialog that is expected to log "init 5" first.
  ModelessDialog owner;
  for (const Case& c : cases) {
    procLog.clear();
    SetModalDialogHandler(c.handler);
    EXPECT_EQ(DialogBoxParam(&kProcTemplate, owner.window, &TestDialogProc, 5), c.result) << c.name;
    EXPECT_EQ(procLog.front(), "init 5") << c.name;
  }
  // The handler stays set until it is replaced, so it is taken away again for the dialogs that
  // follow.
  SetModalDialogHandler(nullptr);
  // A missing template gives -1, which no button id here can be mistaken for.
  EXPECT_EQ(DialogBoxParam(nullptr, nullptr, &TestDialogProc, 0), -1);
}

TEST(DialogProcTest, PlacementIsOnTheFixedScreen) {
  ModelessDialog d;
  RECT r;
  ASSERT_TRUE(GetWindowRect(GetDlgItem(d.window, kOkButton), &r));
  // One dialog unit is two pixels: the button at 130, 90 with size 50 by 14 spans 260 to 360 and
  // 180 to 208.
  EXPECT_EQ(r, (RECT{260, 180, 360, 208}));
  // SWP_NOSIZE makes the two zeros count for nothing. The button moves along with its dialog: 260
  // + 900 = 1160 and 180 - 5 = 175.
  SetWindowPos(d.window, nullptr, 900, -5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(GetWindowRect(GetDlgItem(d.window, kOkButton), &r));
  EXPECT_EQ(r, (RECT{1160, 175, 1260, 203}));
  // The dialog, 400 by 220 pixels, sticks out at the right and at the top. Repositioning moves it
  // just far enough to fit, to the right edge and to y = 0.
  SendMessage(d.window, DM_REPOSITION, 0, 0);
  ASSERT_TRUE(GetWindowRect(d.window, &r));
  EXPECT_EQ(r, (RECT{kScreenWidth - 400, 0, kScreenWidth, 220}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenHeight);
}

// A page whose callback writes what it hears.
Strings callbackLog;

// Logs the message number, with a "p" for premature pages: 0 is PSPCB_ADDREF, 1 is PSPCB_RELEASE
// and 2 is PSPCB_CREATE. The nonzero result lets the page be created.
UINT PageCallbackForTest(HWND, UINT message, PROPSHEETPAGE* page) {
  callbackLog.push_back(std::to_string(message) + ((page->dwFlags & PSP_PREMATURE) != 0 ? "p" : ""));
  return 1;
}

// The added flags make the callback, the parent count and the title take effect; without its flag
// a field is ignored. A test that does not care about the count passes null for it.
PROPSHEETPAGE PageDescription(UINT flags, UINT* parentCount, LPARAM param = 0) {
  PROPSHEETPAGE page;
  page.dwSize = sizeof page;
  page.dwFlags = flags | PSP_USECALLBACK | PSP_USEREFPARENT | PSP_USETITLE;
  page.hInstance = ThisModuleInstance();
  page.pszTemplate = "PROCDIALOG";
  page.pszTitle = "Page";
  page.pfnDlgProc = &TestDialogProc;
  page.pfnCallback = &PageCallbackForTest;
  page.pcRefParent = parentCount;
  page.lParam = param;
  return page;
}

// Pages find their template by name, so it has to be registered before a page is made. The version
// is put back because one test changes it.
class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDialogTemplate(&kProcTemplate); }
  // The high half is the major version and the low half the minor one, so this is 6.0, and
  // 0x00050050 is 5.80.
  void TearDown() override { SetComctlVersion(0x00060000); }
};

TEST_F(PropertySheetTest, PageCallbacksFollowTheCommonControlsVersion) {
  struct Case {
    std::uint32_t version;
    std::vector<UINT> flags;  // of each page
    // Snapshots of one growing log, which is not cleared between the stages, so each list repeats
    // the one before it.
    Strings made, shown, closed;
  };
  // From 5.80 on a page hears 0 when it is made; 5.0 leaves that out. Showing creates the window
  // of the first page only, so two pages bring a single 2. Closing releases every page, including
  // those that never had a window.
  const Case cases[] = {
      {0x00060000, {0}, {"0"}, {"0", "2"}, {"0", "2", "1"}},
      {0x00050050, {0, 0}, {"0", "0"}, {"0", "0", "2"}, {"0", "0", "2", "1", "1"}},
      {0x00050000, {PSP_PREMATURE}, {}, {"2p"}, {"2p", "1p"}},
      // Premature pages get their windows with the first; others wait.
      {0x00050000, {0, 0, PSP_PREMATURE}, {}, {"2", "2p"}, {"2", "2p", "1", "1", "1p"}},
  };
  for (const Case& c : cases) {
    SetComctlVersion(c.version);
    callbackLog.clear();
    // Declared before the sheet, so that it outlives the pages that count in it.
    UINT parentCount = 0;
    auto sheet = MakePropertySheet("Sheet");
    for (UINT f : c.flags) {
      PROPSHEETPAGE description = PageDescription(f, &parentCount);
      // Adds the page the way a shell extension does, through a plain function pointer and an
      // opaque parameter that leads back to the sheet.
      ASSERT_TRUE(PropertySheet::AddPageCallback()(CreatePropertySheetPage(&description), sheet->AddPageParameter()));
    }
    EXPECT_EQ(parentCount, c.flags.size());
    EXPECT_EQ(callbackLog, c.made) << std::hex << c.version;
    ASSERT_TRUE(sheet->Show());
    EXPECT_EQ(callbackLog, c.shown) << std::hex << c.version;
    // The title given by the description replaces the template's caption, "Proc dialog".
    EXPECT_EQ(sheet->Page(0)->Title(), "Page");
    sheet->Close();
    EXPECT_EQ(callbackLog, c.closed) << std::hex << c.version;
    // Each page took one count when it was made and gives it back on closing.
    EXPECT_EQ(parentCount, 0u);
  }
}

TEST_F(PropertySheetTest, ARefusedPageIsDestroyedByItsMaker) {
  callbackLog.clear();
  auto sheet = MakePropertySheet("Sheet");
  sheet->RefusePages(true);
  PROPSHEETPAGE description = PageDescription(0, nullptr);
  HPROPSHEETPAGE page = CreatePropertySheetPage(&description);
  ASSERT_NE(page, nullptr);
  // Only an accepted page passes to the sheet. After FALSE it still belongs to its maker, who must
  // destroy it or it leaks.
  EXPECT_FALSE(PropertySheet::AddPageCallback()(page, sheet->AddPageParameter()));
  EXPECT_TRUE(DestroyPropertySheetPage(page));
  // Added and released, but with no 2 in between, since the page never got a window.
  EXPECT_EQ(callbackLog, (Strings{"0", "1"}));
  // A sheet without pages does not show.
  EXPECT_FALSE(sheet->Show());
}

TEST_F(PropertySheetTest, ThePageTemplateComesFromTheNamedModule) {
  // Its address serves as a handle that differs from this module's.
  const int otherModule = 0;
  struct Case {
    const char* name;
    HINSTANCE module;
    const char* templateName;
    bool made;
  };
  const Case cases[] = {
      {"this module's template", ThisModuleInstance(), "PROCDIALOG", true},
      {"an unknown name", ThisModuleInstance(), "NOSUCHDIALOG", false},
      {"no module", nullptr, "PROCDIALOG", false},
      {"another module", &otherModule, "PROCDIALOG", false},
  };
  for (const Case& c : cases) {
    callbackLog.clear();
    PROPSHEETPAGE description = PageDescription(0, nullptr);
    description.hInstance = c.module;
    description.pszTemplate = c.templateName;
    HPROPSHEETPAGE page = CreatePropertySheetPage(&description);
    EXPECT_EQ(page != nullptr, c.made) << c.name;
    if (page != nullptr) DestroyPropertySheetPage(page);
    // A page that was made and destroyed leaves two entries, one for each end of its life. When
    // the template is not found the callback hears nothing.
    EXPECT_EQ(callbackLog.size(), c.made ? 2u : 0u) << c.name;
  }
}

TEST_F(PropertySheetTest, ChangesAreKeptUntilAnApplySucceeds) {
  struct Case {
    LPARAM answer;  // what the page answers to PSN_APPLY
    LONG_PTR applied;
    bool changedAfter;
  };
  // The page's answer comes back from Apply as it is, and any answer here other than
  // PSNRET_NOERROR leaves the change pending.
  const Case cases[] = {{PSNRET_NOERROR, PSNRET_NOERROR, false},
                        {PSNRET_INVALID_NOCHANGEPAGE, PSNRET_INVALID_NOCHANGEPAGE, true},
                        {PSNRET_INVALID, PSNRET_INVALID, true}};
  for (const Case& c : cases) {
    auto sheet = MakePropertySheet("Sheet");
    PROPSHEETPAGE description = PageDescription(0, nullptr);
    ASSERT_TRUE(sheet->AddPage(CreatePropertySheetPage(&description)));
    ASSERT_TRUE(sheet->Show());
    HWND page = sheet->Page(0)->PageWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), sheet->SheetWindow());
    EXPECT_EQ(sheet->IsChanged(), false);
    // Overwrites what the page stored at creation, so the dialog procedure now answers PSN_APPLY
    // with the value of this case.
    SetWindowLongPtr(page, GWLP_USERDATA, c.answer);
    // A page reports a change to its parent, the sheet, and names itself in WPARAM. Sent twice, it
    // raises the count to 2, while IsChanged stays a plain yes or no.
    SendMessage(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    SendMessage(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    EXPECT_EQ(sheet->ChangedCount(0), 2);
    EXPECT_TRUE(sheet->IsChanged());
    EXPECT_EQ(sheet->Apply(), c.applied);
    EXPECT_EQ(sheet->IsChanged(), c.changedAfter);
  }
}

// A page made by a module's copy of the window layer, in a sheet of this
// copy: the sheet makes, works, applies and closes it through its virtual
// operations only.
TEST_F(PropertySheetTest, ASheetWorksAPageOfAnotherCopy) {
  // RTLD_LOCAL keeps the module's symbols from being used to resolve those of libraries loaded
  // later, and RTLD_NOW makes an unresolved function fail here instead of in mid-test.
  void* module = dlopen(OSTREL_LIB_PLATFORM_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // dlsym returns a bare pointer, so these signatures must match the module's exports exactly; the
  // compiler cannot check them.
  auto addPage = reinterpret_cast<BOOL (*)(LPFNADDPROPSHEETPAGE, LPARAM)>(dlsym(module, "AddModulePage"));
  auto references = reinterpret_cast<int (*)()>(dlsym(module, "ModulePageReferences"));
  auto moduleInstance = reinterpret_cast<HINSTANCE (*)()>(dlsym(module, "ModuleInstance"));
  ASSERT_NE(addPage, nullptr);
  ASSERT_NE(moduleInstance, nullptr);
  // This copy holds none of the module's templates, whoever names them.
  EXPECT_NE(moduleInstance(), ThisModuleInstance());
  for (HINSTANCE named : {moduleInstance(), ThisModuleInstance()}) {
    PROPSHEETPAGE description = PageDescription(0, nullptr);
    description.hInstance = named;
    description.pszTemplate = "MODULEPAGE";
    EXPECT_EQ(CreatePropertySheetPage(&description), nullptr);
  }
  auto sheet = MakePropertySheet("Host Sheet");
  // The module makes the page with its own code and hands it to this copy's callback, just as for
  // a page made here.
  ASSERT_TRUE(addPage(PropertySheet::AddPageCallback(), sheet->AddPageParameter()));
  EXPECT_EQ(references(), 1);
  ASSERT_TRUE(sheet->Show());
  EXPECT_EQ(sheet->Page(0)->Title(), "Module Page");
  testkit::WindowDriver page(sheet->Page(0)->PageWindow());
  // Until control 30 is checked the page refuses to apply. The click checks it and reports one
  // change, after which the same call succeeds and clears the change.
  EXPECT_EQ(sheet->Apply(), PSNRET_INVALID_NOCHANGEPAGE);
  ASSERT_TRUE(page.Click(30));
  EXPECT_TRUE(page.IsChecked(30));
  EXPECT_EQ(sheet->ChangedCount(0), 1);
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);
  EXPECT_FALSE(sheet->IsChanged());
  sheet->Close();
  // The page's code lives in the module, so the page has to be gone, as the zero shows, before
  // dlclose may unmap that code.
  EXPECT_EQ(references(), 0);
  dlclose(module);
}

}  // namespace
