// A host of libPlenzor.so that plays the shell opening a printer's
// properties: it loads the library, registers it, declares a printer when
// asked, finds the handler of the "Printers" class in the registry, makes
// the extension through its class object, initializes it with the printer's
// data object, lets it add its page to a sheet and prints every control of
// the page. Optionally it picks a model and a value as a user would, applies
// the sheet and prints what the printer stores.
//
//   plenzor_host [--printer NAME=DRIVER] [--open NAME] [--comctl 5.0|5.80|6.0]
//                [--pick MAKER/MODEL] [--value ROW] [--apply]

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/printers.h"
#include "platform/property_sheet.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/system_version.h"
#include "testing/environment.h"
#include "testing/shell_data_object.h"
#include "testing/window_driver.h"

namespace {

using namespace platform;

// Relative to the classes root. Each handler is a subkey of this key.
constexpr const char* kHandlersKey = "Printers\\shellex\\PropertySheetHandlers";
// The identifiers of the page's controls. They must equal those the library gives its controls, as
// the picks below find the controls by them.
constexpr int kManufacturers = 10000;
constexpr int kModels = 10001;
constexpr int kBypass = 1001;
constexpr int kValues = 11001;

// printer and driver are set together by --printer, so a printer that is present means that the
// driver is too; Run relies on this when it reads the driver.
struct Options {
  std::optional<std::string> printer, driver, open, pick;
  // The major version is in the high word and the minor one in the low word, so this is 6.0.
  std::uint32_t comctl = 0x00060000;
  // A negative row means that no value is to be chosen.
  int valueRow = -1;
  bool apply = false;
};

// An option that takes a value also consumes the next argument. When it stands last, hasValue is
// false, none of the branches fits and the whole call is refused, just as for an unknown option.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--apply") {
      o.apply = true;
    } else if (arg == "--printer" && hasValue) {
      const std::string spec = argv[++i];
      // The split is at the first '=', so the driver's name may hold more of them: "A=B=C" is
      // printer "A" with driver "B=C".
      const auto eq = spec.find('=');
      if (eq == std::string::npos) return false;
      o.printer = spec.substr(0, eq);
      o.driver = spec.substr(eq + 1);
    } else if (arg == "--open" && hasValue) {
      o.open = argv[++i];
    } else if (arg == "--comctl" && hasValue) {
      const std::string v = argv[++i];
      // The minor version is a number in hexadecimal: 80 is 0x50, which gives 0x00050050 for 5.80.
      // A text other than "5.0" and "5.80" counts as 6.0.
      o.comctl = v == "5.0" ? 0x00050000 : v == "5.80" ? 0x00050050 : 0x00060000;
    } else if (arg == "--pick" && hasValue) {
      o.pick = argv[++i];
    } else if (arg == "--value" && hasValue) {
      o.valueRow = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

// Writes a carriage return as the two characters \r, since a raw one would send a terminal back to
// the start of the line and overwrite what stands there.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

const char* KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::Button: return "button";
    case WindowKind::ListBox: return "list";
    case WindowKind::Static: return "text";
    default: return "window";
  }
}

// Lists the direct children of the page in their order, one line each. A button also shows its
// check state, and a list is followed by its entries, with '>' at the selected one and the entry's
// data in brackets.
void PrintPage(HWND page) {
  testkit::WindowDriver d(page);
  for (HWND c : page->Children()) {
    std::printf("%-6d %-6s %-8s \"%s\"", c->Id(), KindName(c->Kind()), c->IsEnabled() ? "enabled" : "disabled",
                Shown(c->Text()).c_str());
    if (c->Kind() == WindowKind::Button) std::printf(" %s", d.IsChecked(c->Id()) ? "checked" : "unchecked");
    std::printf("\n");
    if (c->Kind() != WindowKind::ListBox) continue;
    const std::vector<std::string> entries = d.Entries(c->Id());
    const int selected = d.Selection(c->Id());
    for (std::size_t i = 0; i < entries.size(); ++i)
      std::printf("         %c %s [%ld]\n", static_cast<int>(i) == selected ? '>' : ' ', entries[i].c_str(),
                  static_cast<long>(d.EntryData(c->Id(), static_cast<int>(i))));
  }
}

void PrintStored(const std::string& printerName) {
  HPRINTER printer = nullptr;
  PRINTER_DEFAULTSA use{nullptr, nullptr, PRINTER_ACCESS_USE};
  // Asks for the right to use the printer only, which is enough for reading. If it cannot be
  // opened, nothing is printed.
  if (!OpenPrinter(printerName.c_str(), &printer, &use)) return;
  for (const char* name : {"Printer Type", "BarWidthCompensation", "Compressed9LPI"}) {
    DWORD type = 0, needed = 0;
    // Cleared for each value, so a text shorter than the buffer ends in a NUL when it is printed
    // as a string.
    std::uint8_t data[256] = {};
    // Any failure counts as none, be it a value that was never stored or one that does not fit the
    // buffer.
    if (GetPrinterDataEx(printer, "Jevra Software", name, &type, data, sizeof data, &needed) != 0) {
      std::printf("stored %s: none\n", name);
    } else if (type == registry::REG_DWORD) {
      std::int32_t v = 0;
      // Copied out because the byte buffer has no alignment promised for an integer.
      std::memcpy(&v, data, 4);
      std::printf("stored %s: REG_DWORD %d\n", name, v);
    } else {
      std::printf("stored %s: REG_SZ \"%s\"\n", name, reinterpret_cast<const char*>(data));
    }
  }
  ClosePrinter(printer);
}

// The class the shell finds for printers: the handler's default value.
std::optional<CLSID> HandlerClass(std::string* description) {
  registry::Key handlers = nullptr;
  if (registry::OpenKey(registry::ClassesRoot(), kHandlersKey, registry::KEY_READ, &handlers) != 0) return std::nullopt;
  std::optional<CLSID> found;
  // Only the first subkey is looked at. Its name goes to description even when its class cannot be
  // read afterwards.
  if (registry::EnumKey(handlers, 0, description) == 0) {
    registry::Key handler = nullptr;
    std::string text;
    if (registry::OpenKey(handlers, *description, registry::KEY_READ, &handler) == 0 &&
        registry::QueryStringValue(handler, "", &text, 64) == 0)
      found = GuidFromString(text);
    registry::CloseKey(handler);
  }
  registry::CloseKey(handlers);
  return found;
}

// F is a function type, such as HRESULT(), so the result is a pointer to that function. It has to
// match the exported function, as dlsym cannot check it.
template <typename F>
F* Bind(void* library, const char* name) {
  return reinterpret_cast<F*>(dlsym(library, name));
}

// The steps build on each other: the printer is declared and the controls' version set before the
// library makes its page, and the library is registered before its handler is looked up. Ending
// without a page counts as a valid outcome and returns 0; a library that does not load, or no
// handler, returns 1.
int Run(const Options& o) {
  testkit::IsolatedSystem system;
  SetPrinterOverride(PrinterSet{});
  SetComctlVersion(o.comctl);
  if (o.printer) std::printf("declare %s: %u\n", o.printer->c_str(), RecordPrinter(*o.printer, *o.driver));

  void* library = dlopen(PLENZOR_HOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("cannot load the library: %s\n", dlerror());
    return 1;
  }
  auto* registerServer = Bind<HRESULT()>(library, "DllRegisterServer");
  auto* getClassObject = Bind<HRESULT(REFCLSID, REFIID, void**)>(library, "DllGetClassObject");
  // Has to run before HandlerClass, which looks for the handler in the registry.
  std::printf("DllRegisterServer: 0x%08X\n", static_cast<unsigned>(registerServer()));

  std::string description;
  const std::optional<CLSID> clsid = HandlerClass(&description);
  if (!clsid) {
    std::printf("no handler for printers\n");
    return 1;
  }
  std::printf("handler \"%s\" = %s\n", description.c_str(), GuidToString(*clsid).c_str());

  IClassFactory* factory = nullptr;
  std::printf("DllGetClassObject: 0x%08X\n",
              static_cast<unsigned>(getClassObject(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))));
  IShellExtInit* init = nullptr;
  std::printf("CreateInstance: 0x%08X\n",
              static_cast<unsigned>(factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init))));
  // The instance has a reference count of its own, so it stays alive when the factory is let go.
  factory->Release();

  // --open wins over the declared printer: with "--printer A=D --open B" the properties of B are
  // opened. With neither, the name is empty.
  const std::string name = o.open ? *o.open : o.printer ? *o.printer : "";
  testkit::BlockDataObject data(testkit::FriendlyNameBlock(name, true));
  const HRESULT initialized = init->Initialize(nullptr, &data, nullptr);
  std::printf("Initialize \"%s\": 0x%08X\n", name.c_str(), static_cast<unsigned>(initialized));
  // The shell asks an extension that failed to initialize for no pages.
  if (Failed(initialized)) {
    init->Release();
    std::printf("no page\n");
    return 0;
  }
  IShellPropSheetExt* pages = nullptr;
  // A successful QueryInterface adds a reference, so pages and init are each released below.
  init->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&pages));
  auto sheet = MakePropertySheet(name + " Properties");
  std::printf("AddPages: 0x%08X\n",
              static_cast<unsigned>(pages->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter())));
  // As the shell does: the extension goes right after adding its pages; the
  // page keeps what it needs.
  pages->Release();
  init->Release();
  // Show is tried only when the extension has added a page; both cases end as "no page".
  if (sheet->PageCount() == 0 || !sheet->Show()) {
    std::printf("no page\n");
    return 0;
  }
  HWND page = sheet->Page(0)->PageWindow();
  std::printf("page \"%s\"\n", sheet->Page(0)->Title().c_str());
  PrintPage(page);

  testkit::WindowDriver user(page);
  if (o.pick) {
    // Split at the first slash, so a model may contain slashes itself: "A/B/C" is maker "A" and
    // model "B/C".
    const auto slash = o.pick->find('/');
    user.Click(kBypass);
    // The maker is chosen first, and the model is not tried when the maker is not in the list.
    // Either failure is reported as "not offered".
    const bool picked = user.SelectEntry(kManufacturers, o.pick->substr(0, slash)) &&
                        user.SelectEntry(kModels, o.pick->substr(slash + 1));
    std::printf("pick %s: %s\n", o.pick->c_str(), picked ? "done" : "not offered");
  }
  if (o.valueRow >= 0) std::printf("value %d: %s\n", o.valueRow, user.ClickRow(kValues, o.valueRow) ? "done" : "no such row");
  // The page is printed a second time whenever a choice was asked for, even one that did not
  // succeed, so its effect can be compared with the first listing.
  if (o.pick || o.valueRow >= 0) {
    std::printf("changes told to the sheet: %d\n", sheet->ChangedCount(0));
    PrintPage(page);
  }
  if (o.apply) {
    std::printf("apply: %ld\n", static_cast<long>(sheet->Apply()));
    // Reads the values back through the printer's own data and not from the page, so it shows what
    // applying the sheet left there.
    PrintStored(name);
  }
  // Comes last, because page and user refer to the window of the sheet.
  sheet->Close();
  return 0;
}

constexpr const char* kUsage =
    "usage: plenzor_host [--printer NAME=DRIVER] [--open NAME] [--comctl 5.0|5.80|6.0] [--pick MAKER/MODEL]\n"
    "                    [--value ROW] [--apply]\n";
constexpr const char* kHelp =
    "\n"
    "Plays the shell opening a printer's properties with libPlenzor.so: registers\n"
    "the library, declares the printer NAME with the driver DRIVER (--printer),\n"
    "finds the handler of the \"Printers\" class in the registry, makes the\n"
    "extension through its class object, lets it add its page to a sheet for the\n"
    "printer (the one declared, or NAME of --open) and prints every control of\n"
    "the page. --pick chooses a maker and model and --value a row of the value\n"
    "list as a user would; --apply applies the sheet and prints what the printer\n"
    "then stores. --comctl sets the common controls' version the page sees.\n";

}  // namespace

// The options are read in full before anything is loaded or registered, so a wrong call returns 2
// without side effects.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  return Run(options);
}
