// Loads the module for a host whose executable has a name from the input and
// an INI file of arbitrary bytes beside it, then works what a host and the
// settings hand it:
// - the class object for an identifier and an interface (the extension's
//   class or any other), an instance of it, registration and its removal:
//   only the extension's class with IUnknown or IClassFactory gives a factory,
//   which makes extensions for IUnknown, IShellExtInit and
//   IShellPropSheetExt only, never aggregated; the library's entry points,
//   opened as a host opens the library, answer alike (registration, which
//   depends on no input, is worked once);
// - the INI file read through the module's reader: a value is the default or
//   lies within the file's bytes;
// - the product key below "SOFTWARE\Jevra Software" for a product name and a
//   key path from the input: a key made can be opened again, and a portal is
//   listed exactly when its key exists;
// - the path and word helpers on a text from the input, whose pieces put
//   together give the text again.
// Anything else stops the run.
//
// Input: one byte of choices, then the texts each as one byte of length and
// that many bytes (fewer when the input ends): the executable's name, the
// class identifier, two interface identifiers, the product name, the key
// path, the portal's product key, three INI sections and keys, a path; the
// rest is the INI file.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_setup.h"
#include "platform/com.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "plenzor/modules/file_utils.h"
#include "plenzor/modules/path_pieces.h"
#include "plenzor/modules/path_utils.h"
#include "plenzor/modules/product_key.h"
#include "plenzor/modules/shared_services.h"
#include "plenzor/modules/words.h"
#include "server/com_server.h"
#include "server/extension_factory.h"
#include "server/module_load.h"
#include "testing/environment.h"
#include "testing/fuzz_blocks.h"

namespace {

namespace reg = platform::registry;
using platform::IID;

using fuzzing::Check;

// An identifier from the text's first 16 bytes, or one of the known ones
// when the text is one byte long.
IID Identifier(const std::string& text) {
  static const IID kKnown[] = {plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IUnknown,
                               platform::IID_IClassFactory,       platform::IID_IShellExtInit,
                               platform::IID_IShellPropSheetExt,  platform::IID_IDataObject};
  if (text.size() == 1) return kKnown[static_cast<std::uint8_t>(text[0]) % std::size(kKnown)];
  std::uint8_t bytes[16] = {};
  std::memcpy(bytes, text.data(), text.size() < 16 ? text.size() : 16);
  IID id;
  std::memcpy(&id.data1, bytes, 4);
  std::memcpy(&id.data2, bytes + 4, 2);
  std::memcpy(&id.data3, bytes + 6, 2);
  std::memcpy(id.data4, bytes + 8, 8);
  return id;
}

// A file name made of the text's letters, digits, dots, blanks and dashes.
std::string FileNameOf(const std::string& text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ' ' || c == '-') name += c;
  }
  return name == "." || name == ".." || name.empty() ? "host" : name;
}

void WorkTheClassObject(const IID& classId, const IID& factoryIid, const IID& objectIid) {
  void* object = reinterpret_cast<void*>(1);
  const platform::HRESULT got = plenzor::GetClassObject(classId, factoryIid, &object);
  const bool ours = classId == plenzor::CLSID_PlenzorPropSheetExt;
  const bool factoryIface = factoryIid == platform::IID_IUnknown || factoryIid == platform::IID_IClassFactory;
  if (!ours || !factoryIface) {
    Check(object == nullptr);
    Check(got == (ours ? platform::E_NOINTERFACE : platform::CLASS_E_CLASSNOTAVAILABLE));
    return;
  }
  Check(got == platform::S_OK && object != nullptr);
  auto* factory = static_cast<platform::IClassFactory*>(object);
  void* instance = reinterpret_cast<void*>(1);
  Check(factory->CreateInstance(factory, objectIid, &instance) == platform::CLASS_E_NOAGGREGATION);
  Check(instance == nullptr);
  const platform::HRESULT made = factory->CreateInstance(nullptr, objectIid, &instance);
  const bool known = objectIid == platform::IID_IUnknown || objectIid == platform::IID_IShellExtInit ||
                     objectIid == platform::IID_IShellPropSheetExt;
  Check(made == (known ? platform::S_OK : platform::E_NOINTERFACE));
  Check((instance != nullptr) == known);
  if (instance != nullptr) static_cast<platform::IUnknown*>(instance)->Release();
  Check(factory->LockServer(1) == platform::S_OK);
  factory->Release();
}

// The library as a host opens it: the module it prepared for this process
// answers through its four entry points.
void WorkTheEntryPoints(const IID& classId, const IID& factoryIid) {
  static const testkit::LoadedLibrary library(OSTREL_LIB_PLENZOR);
  using GetClassObjectFn = platform::HRESULT(platform::REFCLSID, platform::REFIID, void**);
  using ServerFn = platform::HRESULT();
  static auto* const getClassObject = library.Function<GetClassObjectFn>("DllGetClassObject");
  void* object = reinterpret_cast<void*>(1);
  const platform::HRESULT got = getClassObject(classId, factoryIid, &object);
  void* own = nullptr;
  Check(got == plenzor::GetClassObject(classId, factoryIid, &own));
  Check((object != nullptr) == (own != nullptr));
  if (object != nullptr) static_cast<platform::IUnknown*>(object)->Release();
  if (own != nullptr) static_cast<platform::IUnknown*>(own)->Release();
  Check(library.Function<ServerFn>("DllCanUnloadNow")() == platform::S_FALSE);
  // Registration depends on no input: once per process.
  static const bool registered = library.Function<ServerFn>("DllRegisterServer")() == platform::S_OK &&
                                 library.Function<ServerFn>("DllUnregisterServer")() == platform::S_OK;
  Check(registered);
}

void WorkTheRegistration() {
  Check(plenzor::RegisterServer() == platform::S_OK);
  const std::string classKey = "CLSID\\" + platform::GuidToString(plenzor::CLSID_PlenzorPropSheetExt);
  reg::Key key = nullptr;
  Check(reg::OpenKey(reg::ClassesRoot(), classKey + "\\InprocServer32", reg::KEY_QUERY_VALUE, &key) == 0);
  std::string server;
  Check(reg::QueryStringValue(key, "", &server, 4096) == 0);
  reg::CloseKey(key);
  Check(server == plenzor::ComServer().ServerFileName());
  Check(plenzor::UnregisterServer() == platform::S_OK);
  Check(reg::OpenKey(reg::ClassesRoot(), classKey, reg::KEY_QUERY_VALUE, &key) != 0);
}

void ReadTheIni(const std::string& iniBytes, const std::string& section, const std::string& key) {
  const plenzor::shared::TJevraMoveUpdateIniFile* ini = plenzor::shared::MoveUpdateIni();
  Check(ini != nullptr);
  const std::string value = ini->ReadString(section, key, "(default)");
  Check(value.size() < 4096);
  Check(value == "(default)" || iniBytes.find(value) != std::string::npos);
}

std::string gProductName;
std::string ProductNameHook() { return gProductName; }

void WorkTheProductKey(const std::string& path, const std::string& portalKey, std::uint8_t choices) {
  plenzor::shared::SetProductNameHook(&ProductNameHook);
  const bool productFolder = (choices & 2) != 0;
  const bool adminRedirect = (choices & 4) != 0;
  reg::Key root = reg::CurrentUser();
  std::string composed = path;
  plenzor::shared::BuildProductKeyPath(root, composed, productFolder, adminRedirect);
  Check(composed.starts_with("SOFTWARE\\Jevra Software"));
  Check(composed.ends_with(path));
  reg::Key key = nullptr;
  if (plenzor::shared::OpenProductKey(reg::CurrentUser(), path, reg::KEY_ALL_ACCESS, productFolder, adminRedirect,
                                      &key)) {
    reg::CloseKey(key);
    Check(plenzor::shared::OpenProductKey(reg::CurrentUser(), path, reg::KEY_QUERY_VALUE, productFolder,
                                          adminRedirect, &key));
    reg::CloseKey(key);
  }
  const plenzor::shared::TJevraPortalServiceInfo portal{0, "Service", "Portal", portalKey, ""};
  const std::size_t before = plenzor::shared::PortalServices()->size();
  const bool exists = plenzor::shared::PortalKeyExists(portal);
  plenzor::shared::RegisterPortalService(portal, false);
  const auto& portals = *plenzor::shared::PortalServices();
  bool listed = false;
  for (const auto& known : portals) listed = listed || known.ProductKey == portalKey;
  Check(listed == (exists || portalKey == "Tallowmere"));
  Check(portals.size() == before + (exists && portalKey != "Tallowmere" ? 1 : 0));
  plenzor::shared::SetProductNameHook(nullptr);
}

void WorkThePath(const std::string& path) {
  using namespace plenzor::shared;
  Check(ExtractFilePath(path) + ExtractFileName(path) == path);
  Check(ChangeFileExt(path, ExtractFileExt(path)) == path);
  Check(path.starts_with(ExtractFileDrive(path)));
  Check(path.starts_with(ExtractDir(path, false)));
  const std::string trailed = AddTrailingDelimiter(path, true);
  Check(trailed.empty() ? path.empty() : IsPathDelimiter(trailed.back()));
  Check(PathUtilsInstance() != nullptr);
  (void)PathUtilsInstance()->LongPathName(path);
  (void)DirectoryExists(path);
  (void)FileUtilsClass().FileLastWriteTime(path);
  const int words = WordCount(path, " \\/.");
  for (int n = 1; n <= words; ++n) Check(!ExtractWord(n, path, " \\/.").empty());
  Check(ExtractWord(words + 1, path, " \\/.").empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  static const testkit::PrivateTemp temp;
  std::filesystem::remove_all(system.registryDir());
  testkit::FuzzInput input(data, size);
  const std::uint8_t choices = input.Unsigned();
  const std::string exeName = FileNameOf(input.CountedText());
  const IID classId = Identifier(input.CountedText());
  const IID factoryIid = Identifier(input.CountedText());
  const IID objectIid = Identifier(input.CountedText());
  gProductName = input.CountedText();
  const std::string keyPath = input.CountedText();
  const std::string portalKey = input.CountedText();
  std::string sections[3], keys[3];
  for (int i = 0; i < 3; ++i) {
    sections[i] = input.CountedText();
    keys[i] = input.CountedText();
  }
  const std::string path = input.CountedText();
  const std::string iniBytes = input.Rest();

  const std::string folder = system.root().Join("host");
  std::filesystem::remove_all(folder);
  const std::string exe = folder + "/" + exeName;
  const std::string ini = system.root().WriteFile("host/" + plenzor::shared::ChangeFileExt(exeName, ".ini"), iniBytes);
  plenzor::LoadPlenzorModule(system.root().Join("lib/libPlenzor.so"), (choices & 1) ? exe : folder + "\\" + exeName);
  Check(plenzor::shared::AppFolder() == folder + "/" || plenzor::shared::AppFolder() == folder + "\\");
  Check(platform::ProfilePath(plenzor::shared::MoveUpdateIni()->FileName()) == platform::ProfilePath(ini));

  WorkTheClassObject(classId, factoryIid, objectIid);
  WorkTheEntryPoints(classId, factoryIid);
  static const bool registered = (WorkTheRegistration(), true);
  (void)registered;
  for (int i = 0; i < 3; ++i) ReadTheIni(iniBytes, sections[i], keys[i]);
  WorkTheProductKey(keyPath, portalKey, choices);
  WorkThePath(path);
  const std::string made = plenzor::shared::FileUtilsClass().CreateTempFile("", "");
  if (!made.empty()) std::filesystem::remove(platform::NativePath(made));
  plenzor::UnloadPlenzorModule();
  return 0;
}
