/*
 * Drives the printer property page as a user would and checks its controls, the change messages to
 * the sheet and the settings stored for the printer. A case loads the module, stores a model if it
 * has one, sets whether administering is refused, and only then opens the page, because the page
 * shows what it finds on opening. Clicks go through WindowDriver, Apply writes to the printer, and
 * ReadStored fetches the result. The case tables run once for each entry of kComctlVersions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "settings/printer_settings.h"
#include "shell_session.h"
#include "sheet/resources.h"

namespace {

using namespace platform;
using namespace plenzor;
using namespace plenzor_test;
using Strings = std::vector<std::string>;

// Stores a model for the printer before the shell opens its properties.
void StoreType(const char* typeName) {
  HPRINTER printer = nullptr;
  // Writing a setting needs the administer right, so this helper has to run before
  // SetPrinterAdminRefused(true).
  PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  ASSERT_TRUE(OpenPrinter(kPrinter, &printer, &admin));
  ASSERT_TRUE(WritePrinterSetting(printer, kPrinterTypeValue, std::string(typeName)));
  ClosePrinter(printer);
}

// What the printer holds now, each setting as text ("-" when absent).
struct Stored {
  // Kept as text so that an absent value ("-") differs from a stored 0, false or empty string.
  std::string type, barWidth, compressed;
  friend bool operator==(const Stored&, const Stored&) = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s) {
  return out << "{" << s.type << ", " << s.barWidth << ", " << s.compressed << "}";
}

Stored ReadStored() {
  HPRINTER printer = nullptr;
  // Asks for the use right only, so reading still works in the cases where administering is
  // refused.
  PRINTER_DEFAULTSA use{nullptr, nullptr, PRINTER_ACCESS_USE};
  // The empty strings returned here match no expected result, since an absent setting reads as
  // "-"; a printer that does not open therefore fails the comparison.
  if (!OpenPrinter(kPrinter, &printer, &use)) return {};
  auto text = [printer](const char* name, TValueKind kind) {
    TSettingValue v;
    if (!ReadPrinterSetting(printer, name, kind, &v)) return std::string("-");
    // The variant holds the kind that was asked for; a string is what remains after bool and
    // integer have been ruled out.
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "true" : "false");
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
  };
  Stored s{text(kPrinterTypeValue, TValueKind::String), text(kBarWidthCompensationValue, TValueKind::Integer),
           text(kCompressed9LpiValue, TValueKind::Boolean)};
  ClosePrinter(printer);
  return s;
}

// Every control of the page as a user sees it.
struct PageState {
  bool driverMode, bypassMode;
  bool listsEnabled;  // manufacturers, models and their labels
  std::string manufacturer, model;  // selected entries ("" = none)
  std::string type, emulation, cpi, lpi;
  Strings configs;
  bool configsEnabled;
  Strings values;
  // Row index in the value list, -1 when no row is selected, as when the list is empty.
  int valueSelection;
  bool valuesEnabled;
};

std::string SelectedText(const testkit::WindowDriver& d, int list) {
  // A negative index means no selection and becomes the empty string, which the expected states
  // use for "none".
  const int at = d.Selection(list);
  return at < 0 ? std::string() : d.Entries(list)[static_cast<std::size_t>(at)];
}

// Uses EXPECT throughout so that one run reports every control that is wrong; the name tells which
// case and which common controls version it was.
void ExpectPage(const testkit::WindowDriver& d, const PageState& s, const std::string& name) {
  EXPECT_EQ(d.IsChecked(kDriverModeButton), s.driverMode) << name;
  EXPECT_EQ(d.IsChecked(kBypassModeButton), s.bypassMode) << name;
  // The two labels are enabled and disabled together with their lists, so the four share one
  // expected flag.
  for (int id : {kManufacturerLabel, kManufacturerList, kModelLabel, kModelList})
    EXPECT_EQ(d.IsEnabled(id), s.listsEnabled) << name << " " << id;
  EXPECT_EQ(SelectedText(d, kManufacturerList), s.manufacturer) << name;
  EXPECT_EQ(SelectedText(d, kModelList), s.model) << name;
  EXPECT_EQ(d.Text(kTypeText), s.type) << name;
  EXPECT_EQ(d.Text(kEmulationText), s.emulation) << name;
  EXPECT_EQ(d.Text(kCpiText), s.cpi) << name;
  EXPECT_EQ(d.Text(kLpiText), s.lpi) << name;
  EXPECT_EQ(d.Entries(kConfigList), s.configs) << name;
  EXPECT_EQ(d.IsEnabled(kConfigList), s.configsEnabled) << name;
  EXPECT_EQ(d.Entries(kValueList), s.values) << name;
  EXPECT_EQ(d.Selection(kValueList), s.valueSelection) << name;
  EXPECT_EQ(d.IsEnabled(kValueList), s.valuesEnabled) << name;
}

// Common controls before 5.80 (premature pages, no PSPCB_ADDREF) and after.
constexpr std::uint32_t kComctlVersions[] = {0x00050000u, 0x00060000u};

std::string CaseName(const char* name, std::uint32_t comctl) {
  return std::string(name) + (comctl == 0x00050000u ? " (5.0)" : " (6.0)");
}

// The row number is the stored number plus one: row 0 stores -1 and row 2 stores 1. Row 1 is the
// one selected when nothing is stored.
const Strings kBarWidthValues{"Narrower", "Off (recommended)", "Wider"};

TEST(ConfigPageTest, APageOpensShowingTheStoredModel) {
  struct Case {
    const char* name;
    const char* stored;  // null: nothing stored
    bool adminRefused;
    PageState state;
  };
  // A stored name that matches no row opens in driver mode, just as if nothing were stored.
  // Without the administer right the maker and model lists show no selection, yet the type,
  // emulation and pitch texts still describe the stored model.
  const Case cases[] = {
      {"nothing stored", nullptr, false,
       {true, false, false, "", "", kDriver, "", "1 to 20", "1 to 12", {"Bar width compensation"}, true,
        kBarWidthValues, 1, true}},
      {"row 5", "CIE 1000 (DLP Emulation)", false,
       {false, true, true, "Citizen America", "1000", "Citizen America 1000", "DLP",
        "10,  11.67,  12.08,  13.33,  15,  \r16.67", "6,  8", {}, false, {}, -1, false}},
      {"row 53", "Mannesmann Tally 6045", false,
       {false, true, true, "Tally", "T6045", "Tally T6045", "MT660",
        "5,  6,  6.67,  8.33,  8.57,  10,  12,  13.33,  15,  \r16.67,  17.14,  20", "1.5,  2,  3,  4,  5,  6,  8,  9,  10,  12",
        {}, false, {}, -1, false}},
      {"row 50", "Mannesmann Tally 2060", false,
       {false, true, true, "Tally", "T2060", "Tally T2060", "MT660", "5,  6,  7.5,  8.6,  10,  12,  15,  \r17.1,  20",
        "2,  3,  4,  6,  8,  9,  12", {"Use compressed font at 9 LPI"}, true, {"Off", "On (recommended)"}, 1, true}},
      {"row 26 with its own names", "hp pcl", false,
       {false, true, true, "HP", "(All PCL Compatible)", "HP PCL", "HP PCL", "1 to 20", "1 to 12", {}, false, {}, -1,
        false}},
      {"a stored name of no row", "Not A Printer", false,
       {true, false, false, "", "", kDriver, "", "1 to 20", "1 to 12", {"Bar width compensation"}, true,
        kBarWidthValues, 1, true}},
      {"a user in driver mode", nullptr, true,
       {true, false, false, "", "", kDriver, "", "1 to 20", "1 to 12", {"Bar width compensation"}, true,
        kBarWidthValues, 1, false}},
      {"a user with row 50", "Mannesmann Tally 2060", true,
       {false, true, false, "", "", "Tally T2060", "MT660", "5,  6,  7.5,  8.6,  10,  12,  15,  \r17.1,  20",
        "2,  3,  4,  6,  8,  9,  12", {"Use compressed font at 9 LPI"}, true, {"Off", "On (recommended)"}, 1, false}},
  };
  for (std::uint32_t comctl : kComctlVersions) {
    for (const Case& c : cases) {
      const std::string name = CaseName(c.name, comctl);
      LoadedModule module(comctl);
      if (c.stored != nullptr) StoreType(c.stored);
      // Comes after StoreType, which needs the administer right, and before ShownPage, which finds
      // out on opening whether it has that right.
      SetPrinterAdminRefused(c.adminRefused);
      ShownPage shown;
      ASSERT_NE(shown.page, nullptr) << name;
      ExpectPage(shown.Driver(), c.state, name);
      // The mode buttons must be out of reach for a user who may not administer the printer.
      EXPECT_EQ(shown.Driver().IsEnabled(kDriverModeButton), !c.adminRefused) << name;
      // Filling the controls on opening must not count as a change, or the sheet would offer Apply
      // before the user has done anything.
      EXPECT_EQ(shown.sheet->ChangedCount(0), 0) << name;
    }
  }
}

TEST(ConfigPageTest, TheManufacturerListHoldsEachMakerOnceSorted) {
  LoadedModule module;
  ShownPage shown;
  const Strings makers = shown.Driver().Entries(kManufacturerList);
  ASSERT_FALSE(makers.empty());
  EXPECT_EQ(makers.front(), "Astrojet");
  // Tally has several models, T6045 and T2060 among them, so adding a maker for every model would
  // list it more than once.
  EXPECT_EQ(std::count(makers.begin(), makers.end(), "Tally"), 1);
  EXPECT_EQ(std::count(makers.begin(), makers.end(), "Genicom"), 1);
  // The order ignores ASCII case, so a plain string comparison would be the wrong check here.
  EXPECT_TRUE(std::is_sorted(makers.begin(), makers.end(),
                             [](const std::string& a, const std::string& b) { return CompareNoCaseAscii(a, b) < 0; }));
}

// A user's steps on a page and what they leave.
struct Steps {
  const char* name;
  const char* stored;
  std::function<void(testkit::WindowDriver&)> act;
  std::string manufacturer, model;
  // The PrinterType expected after the steps: 0 in driver mode, otherwise the number of the model,
  // such as 44 for Envelope Imager and 45 for DA-590.
  std::uint8_t type;
  int changed;  // PSM_CHANGED messages the sheet received
  bool user = false;  // without the right to administer the printer
};

// A message is due for each step that alters the setting in force, not for each click. Picking
// DA-590 twice therefore counts 1, while going to DA-590 and back to the stored Envelope Imager
// counts 2, although the page ends where it began.
TEST(ConfigPageTest, UserStepsChangeTheTypeAndTellTheSheet) {
  const Steps cases[] = {
      {"driver mode and back restores the model", "Rena Envelope Imager",
       [](testkit::WindowDriver& d) { d.Click(kDriverModeButton), d.Click(kBypassModeButton); }, "Rena",
       "Envelope Imager", 44, 2},
      {"to driver mode", "Rena Envelope Imager", [](testkit::WindowDriver& d) { d.Click(kDriverModeButton); }, "", "", 0,
       1},
      {"the mode in force again", "Rena Envelope Imager", [](testkit::WindowDriver& d) { d.Click(kBypassModeButton); },
       "Rena", "Envelope Imager", 44, 0},
      {"a maker remembers its third model", nullptr,
       [](testkit::WindowDriver& d) {
         // Each of these five steps changes the type, hence 5 messages. The last one returns to
         // Genicom and must land on the third model picked before (row 2, type 20).
         d.Click(kBypassModeButton);
         d.SelectEntry(kManufacturerList, "Genicom");
         d.ClickRow(kModelList, 2);
         d.SelectEntry(kManufacturerList, "Rena");
         d.SelectEntry(kManufacturerList, "Genicom");
       },
       "Genicom", "4000 Series (Firmware)", 20, 5},
      {"the same model twice", "Rena Envelope Imager",
       [](testkit::WindowDriver& d) { d.SelectEntry(kModelList, "DA-590"), d.SelectEntry(kModelList, "DA-590"); },
       "Rena", "DA-590", 45, 1},
      {"away and back to the stored model", "Rena Envelope Imager",
       [](testkit::WindowDriver& d) { d.SelectEntry(kModelList, "DA-590"), d.SelectEntry(kModelList, "Envelope Imager"); },
       "Rena", "Envelope Imager", 44, 2},
      {"a value", nullptr, [](testkit::WindowDriver& d) { d.ClickRow(kValueList, 2); }, "", "", 0, 1},
      {"the value in force", nullptr, [](testkit::WindowDriver& d) { d.ClickRow(kValueList, 1); }, "", "", 0, 0},
      {"a user clicks", "Rena Envelope Imager",
       [](testkit::WindowDriver& d) {
         // Neither step may take effect for a user without the administer right: the type stays 44
         // and the sheet hears nothing.
         d.Click(kDriverModeButton);
         d.SelectEntry(kModelList, "DA-590");
       },
       "", "", 44, 0, true},
  };
  for (std::uint32_t comctl : kComctlVersions) {
    for (const Steps& c : cases) {
      const std::string name = CaseName(c.name, comctl);
      LoadedModule module(comctl);
      if (c.stored != nullptr) StoreType(c.stored);
      SetPrinterAdminRefused(c.user);
      ShownPage shown;
      ASSERT_NE(shown.page, nullptr) << name;
      // The driver is taken once and used for both the steps and the checks, so they act on the
      // same page.
      testkit::WindowDriver d = shown.Driver();
      c.act(d);
      EXPECT_EQ(SelectedText(d, kManufacturerList), c.manufacturer) << name;
      EXPECT_EQ(SelectedText(d, kModelList), c.model) << name;
      EXPECT_EQ(shown.info->PrinterType, c.type) << name;
      EXPECT_EQ(shown.sheet->ChangedCount(0), c.changed) << name;
    }
  }
}

TEST(ConfigPageTest, ApplyStoresWhatChanged) {
  // Nothing stored at all, also expected after a return to driver mode: that removes the stored
  // type instead of writing a name for it.
  const Stored nothing{"-", "-", "-"};
  struct Case {
    const char* name;
    const char* stored;
    std::function<void(testkit::WindowDriver&)> act;
    Stored after;
    bool user = false;  // without the right to administer the printer
  };
  // Settings are written one by one. Changing the bar width leaves the type absent, and changing
  // the compressed font keeps the stored model name as it was.
  const Case cases[] = {
      {"no change", nullptr, [](testkit::WindowDriver&) {}, nothing},
      {"no change to a stored model", "Rena", [](testkit::WindowDriver&) {}, {"Rena", "-", "-"}},
      {"a model", nullptr,
       [](testkit::WindowDriver& d) {
         d.Click(kBypassModeButton);
         // The lists and the stored text use different names: Tally and T6045 on the page are
         // stored as "Mannesmann Tally 6045".
         d.SelectEntry(kManufacturerList, "Tally");
         d.SelectEntry(kModelList, "T6045");
       },
       {"Mannesmann Tally 6045", "-", "-"}},
      {"a model with an underscore", nullptr,
       [](testkit::WindowDriver& d) {
         d.Click(kBypassModeButton);
         // The maker is shown with a space but stored with an underscore, as "Mannesmann_Tally
         // MT691".
         d.SelectEntry(kManufacturerList, "Mannesmann Tally");
         d.SelectEntry(kModelList, "MT691");
       },
       {"Mannesmann_Tally MT691", "-", "-"}},
      {"back to the driver", "Rena", [](testkit::WindowDriver& d) { d.Click(kDriverModeButton); }, nothing},
      {"narrower bars", nullptr, [](testkit::WindowDriver& d) { d.ClickRow(kValueList, 0); }, {"-", "-1", "-"}},
      {"no compressed font", "Mannesmann Tally 2060", [](testkit::WindowDriver& d) { d.ClickRow(kValueList, 0); },
       {"Mannesmann Tally 2060", "-", "false"}},
      {"a user's clicks", "Mannesmann Tally 2060",
       [](testkit::WindowDriver& d) { d.ClickRow(kValueList, 0), d.Click(kDriverModeButton); },
       {"Mannesmann Tally 2060", "-", "-"}, true},
  };
  for (std::uint32_t comctl : kComctlVersions) {
    for (const Case& c : cases) {
      const std::string name = CaseName(c.name, comctl);
      LoadedModule module(comctl);
      if (c.stored != nullptr) StoreType(c.stored);
      SetPrinterAdminRefused(c.user);
      ShownPage shown;
      ASSERT_NE(shown.page, nullptr) << name;
      testkit::WindowDriver d = shown.Driver();
      c.act(d);
      // Apply succeeds in every case, also with no change and for a user whose clicks had no
      // effect; what counts is what the printer holds afterwards.
      EXPECT_EQ(shown.sheet->Apply(), PSNRET_NOERROR) << name;
      EXPECT_EQ(ReadStored(), c.after) << name;
    }
  }
}

// Two settings are changed and their writes refused. Apply must keep the page open, show one
// message owned by the page and keep the changes marked, so that a second Apply can store them.
TEST(ConfigPageTest, AFailedWriteKeepsThePageAndSaysWhy) {
  for (std::uint32_t comctl : kComctlVersions) {
    const std::string name = CaseName("a refused write", comctl);
    LoadedModule module(comctl);
    std::vector<std::string> shownTexts;
    std::vector<HWND> owners;
    // The handler stands in for the message box and refers to the two vectors of this iteration,
    // so the previous handler is put back before they go out of scope.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const std::string& text, const std::string& caption, std::uint32_t) {
      shownTexts.push_back(caption + ": " + text);
      owners.push_back(MessageBoxOwner());
      return IDOK;
    });
    ShownPage shown;
    ASSERT_NE(shown.page, nullptr) << name;
    testkit::WindowDriver d = shown.Driver();
    // These two steps leave a bar width of 1 and the type "Universal" waiting to be written.
    d.ClickRow(kValueList, 2);
    d.Click(kBypassModeButton);
    // Refuses just the keys with "Printers" in their path, which covers the printer's settings.
    registry::SetWriteRefusal([](std::string_view path) { return path.find("Printers") != std::string_view::npos; });
    EXPECT_EQ(shown.sheet->Apply(), PSNRET_INVALID_NOCHANGEPAGE) << name;
    EXPECT_TRUE(shown.sheet->IsChanged()) << name;
    // One message for the failed Apply, not one for each of the two waiting settings.
    ASSERT_EQ(shownTexts.size(), 1u) << name;
    EXPECT_EQ(shownTexts[0], "Dunmere: " + SystemErrorMessage(ERROR_ACCESS_DENIED)) << name;
    EXPECT_EQ(owners, std::vector<HWND>{shown.page}) << name;
    // The mark has to survive the failure, as the next Apply goes by it.
    EXPECT_TRUE(shown.info->TypeChanged) << name;
    registry::SetWriteRefusal(nullptr);
    // The next try writes what is still marked.
    EXPECT_EQ(shown.sheet->Apply(), PSNRET_NOERROR) << name;
    EXPECT_EQ(ReadStored(), (Stored{"Universal", "1", "-"})) << name;
    // Still the single message from the first try; the successful one shows none.
    EXPECT_EQ(shownTexts.size(), 1u) << name;
    SetMessageBoxHandler(previous);
  }
}

TEST(ConfigPageTest, TheAboutBoxShowsTheModulesVersion) {
  LoadedModule module;
  ShownPage shown;
  // Holds copies of what the box shows, since the handler gets the box only for the length of its
  // call and the checks come later.
  struct Seen {
    std::string caption, description, version;
    int icon = 0;
    RECT rect;
  } seen;
  // Must be installed before the click on the About button, which opens the box and so runs the
  // handler.
  SetModalDialogHandler([&seen](Window& about) {
    testkit::WindowDriver d(&about);
    seen = Seen{d.Caption(), d.Text(kAboutDescription), d.Text(kAboutVersion),
                IconResourceId(reinterpret_cast<HICON>(SendMessage(d.Control(kAboutIcon), STM_GETICON, 0, 0))),
                about.WindowRect()};
  });
  testkit::WindowDriver page = shown.Driver();
  page.Click(kAboutButton);
  SetModalDialogHandler(nullptr);
  EXPECT_EQ(seen.caption, "About Jevra Software Printer Property Sheet");
  EXPECT_EQ(seen.description, "Jevra Software Printer Property Sheet");
#ifdef PLENZOR_DEBUG_BUILD
  EXPECT_EQ(seen.version, "Version 1.0.0.0 (Debug)");
#else
  EXPECT_EQ(seen.version, "Version 1.0.0.0");
#endif
  // The caption and description repeat the class description, while the version text carries a
  // suffix in debug builds only.
  EXPECT_EQ(seen.icon, kMainIconId);
  // Centred over the page (488 x 552 pixels), the box being 488 x 112.
  EXPECT_EQ(seen.rect, (RECT{0, 220, 488, 332}));
}

TEST(ConfigPageTest, DisabledListsAreGrey) {
  LoadedModule module;
  ShownPage shown;
  // Receives the background colour that the page sets while it answers, so it shows the result of
  // the latest call only.
  DeviceContext dc;
  const auto answer = [&](int id) {
    // Sends what a list box sends its parent before painting: the device context in WPARAM and its
    // own window in LPARAM. The answer is the brush to paint with.
    return SendMessage(shown.page, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(&dc),
                       reinterpret_cast<LPARAM>(GetDlgItem(shown.page, id)));
  };
  // With nothing stored the page opens in driver mode, where the configuration list is enabled and
  // the maker list is not. The first keeps a white background and gets no brush of its own; the
  // second gets the button face brush and colour.
  EXPECT_EQ(answer(kConfigList), 0);
  EXPECT_EQ(dc.background, 0x00FFFFFFu);
  EXPECT_EQ(answer(kManufacturerList), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(dc.background, GetSysColor(COLOR_BTNFACE));
}

}  // namespace
