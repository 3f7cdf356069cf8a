// A small host of libMoravex.so: it opens the library with dlopen, creates
// the NCOALink object on a data folder (in-memory JSON configuration, log
// beside the data) and prints the ZIP+4 detail records of each key given
// on the command line or, without keys, read line by line from standard
// input.
//
//   moravex_host --write-sample <folder>   writes a small data set
//   moravex_host <data folder> [key ...]   prints the records of the keys
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "moravex/IMoravex.h"
#include "testing/ncoalink_files.h"

namespace {

// Takes over the text and frees it on return. A null text becomes an empty string; only trailing
// blanks are dropped, leading ones stay.
std::string Trimmed(std::unique_ptr<IKvString> text) {
  std::string s = text ? text->GetString() : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Prints one line per record. A text that is missing or all blanks leaves nothing after its '=',
// so the labels stay in place whatever the record holds.
void PrintRecord(const std::string& key, IKvReverse9Info& r) {
  std::cout << key << ": type=" << r.GetRecordType() << " primary=" << Trimmed(r.GetPrimaryLow()) << "-"
            << Trimmed(r.GetPrimaryHigh()) << "(" << r.GetPrimaryOddEven() << ")"
            << " pre=" << Trimmed(r.GetPreDirectional()) << " street=" << Trimmed(r.GetStreetName())
            << " suffix=" << Trimmed(r.GetSuffix()) << " post=" << Trimmed(r.GetPostDirectional())
            << " unit=" << Trimmed(r.GetUnitDesignator()) << " secondary=" << Trimmed(r.GetSecondaryLow()) << "-"
            << Trimmed(r.GetSecondaryHigh()) << "(" << r.GetSecondaryOddEven() << ")"
            << " route=" << Trimmed(r.GetCarrierRoute()) << " addon=" << r.GetAddonLow() << "-" << r.GetAddonHigh()
            << " city=" << Trimmed(r.GetCity()) << " state=" << Trimmed(r.GetState())
            << " urbanization=" << Trimmed(r.GetUrbanization()) << (r.IsHighRiseDefault() ? " high-rise-default" : "")
            << "\n";
}

// Three records of one ZIP+4, one of another, and the city, state and
// urbanization files that go with them.
void WriteSample(const std::string& folder) {
  // The base record: odd and building below are copies of it that change only what differs, so
  // they share its key, street, route, last line number and addon. A field added here reaches them
  // too.
  testkit::NcoaDetailRecord street;
  street.key = 981211234;
  street.recordType = 'S';
  street.primaryLow = "100";
  street.primaryHigh = "198";
  street.primaryOddEven = 'E';
  street.preDirectional = "NE";
  street.streetName = "PIKE";
  street.suffix = "ST";
  street.carrierRoute = "C012";
  // The same number heads the Z1001 line of cityStateLines below, which holds the city and state.
  street.lastLineNumber = "Z1001";
  street.addonLow = 1234;
  street.addonHigh = 1234;
  testkit::NcoaDetailRecord odd = street;
  odd.primaryLow = "101";
  odd.primaryHigh = "199";
  odd.primaryOddEven = 'O';
  testkit::NcoaDetailRecord building = street;
  building.recordType = 'H';
  building.primaryLow = "1200";
  building.primaryHigh = "1200";
  building.primaryOddEven = 'B';
  // The trailing blank is deliberate data: Trimmed drops it before printing.
  building.postDirectional = "W ";
  testkit::NcoaDetailRecord box;
  // The nine digits 006010001 as a number, without the leading zeros. The urbanization entry below
  // uses the full nine digits and the city entry the first five, 00601.
  box.key = 6010001;
  box.recordType = 'P';
  box.primaryLow = "1";
  box.primaryHigh = "99";
  box.primaryOddEven = 'B';
  box.streetName = "PO BOX";
  // cityStateLines has no entry under this number; the city of this record's ZIP stands in
  // zipCities instead.
  box.lastLineNumber = "Q9999";
  box.addonLow = 1;
  box.addonHigh = 1;
  testkit::NcoaDataSet set;
  set.records = testkit::NcoaRecordsFrom({street, odd, building, box});
  set.cityStateLines = {{"Z1001", "WA", "SEATTLE"}};
  set.zipCities = {{"00601", "PR", "ADJUNTAS"}};
  set.urbanizations = {{"006010001", "URB LOS CERROS"}};
  // Creates missing parent folders as well, and a folder that is already there is no error. A
  // failure throws and is reported by main.
  std::filesystem::create_directories(folder);
  testkit::WriteNcoaDataSet(folder, set);
}

// Returns the exit code: 1 when the library, its factories, the object or the data tables fail. A
// failed lookup of a single key is only printed, and the other keys still get their turn.
int Run(const std::string& folder, const std::vector<std::string>& keys) {
  // RTLD_NOW makes an unresolved function show up here and not at its first call. The handle is
  // not closed, since the objects made below still run code of the library when they are destroyed
  // on return.
  void* library = ::dlopen(MORAVEX_HOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::cerr << "cannot load " << MORAVEX_HOST_LIBRARY << ": " << ::dlerror() << "\n";
    return 1;
  }
  // dlsym finds the factories by their plain names and knows nothing of their types, so these
  // casts have to match the signatures in the library.
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createMoravex = reinterpret_cast<IMoravex* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateMoravex"));
  if (createSettings == nullptr || createMoravex == nullptr) {
    std::cerr << "the library lacks its factories\n";
    return 1;
  }
  // Declared before moravex and so destroyed after it: the settings stay valid for as long as the
  // object made from them.
  std::unique_ptr<ITolvaneSettings> settings(createSettings());
  settings->SetStringProperty(7294, folder.c_str());
  settings->SetStringProperty(7323, folder.c_str());
  settings->SetBoolProperty(7322, true);
  std::unique_ptr<IMoravex> moravex(createMoravex(settings.get()));
  if (!moravex) {
    std::cerr << "the NCOALink object could not be created\n";
    return 1;
  }
  if (const int code = moravex->LoadDataTables(); code != 0) {
    std::cerr << "loading the data tables failed: code " << std::hex << code << "\n";
    return 1;
  }
  // The list is used only after a code of 0. A key without records is not an error: it comes back
  // as an empty list and is reported as such.
  auto lookUp = [&moravex](const std::string& key) {
    std::unique_ptr<IKvReverse9List> list;
    if (const int code = moravex->GetReverse9List(key.c_str(), list); code != 0) {
      // std::hex stays set on the stream, so std::dec puts it back; otherwise the numbers of later
      // records would come out in hexadecimal.
      std::cout << key << ": lookup failed, code " << std::hex << code << std::dec << "\n";
      return;
    }
    if (list->GetCount() == 0) std::cout << key << ": no records\n";
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) PrintRecord(key, *list->GetItem(i));
  };
  if (keys.empty()) {
    // Keys are looked up as they arrive, so the answers to a pipe or a terminal appear line by
    // line until the input ends.
    for (std::string line; std::getline(std::cin, line);) lookUp(line);
  } else {
    for (const std::string& key : keys) lookUp(key);
  }
  return 0;
}

constexpr const char* kUsage =
    "usage: moravex_host --write-sample <folder>\n"
    "       moravex_host <data folder> [key ...]\n";
// Printed after kUsage for --help only; a wrong call gets kUsage alone, on standard error.
constexpr const char* kHelp =
    "\n"
    "Opens libMoravex.so on an NCOALink data folder (in-memory JSON\n"
    "configuration, the log beside the data) and prints the ZIP+4 detail\n"
    "records of each key given (a ZIP+4 as nine digits, leading zeros may be\n"
    "left out), or of the keys read from standard input, one per line.\n"
    "--write-sample writes a small data set: three records of 981211234 and one\n"
    "of 006010001, with their city, state and urbanization files.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  try {
    if (args.size() == 2 && args[0] == "--write-sample") {
      WriteSample(args[1]);
      std::cout << "wrote a sample data set into " << args[1] << "\n";
      return 0;
    }
    // Anything that begins with "--" and was not handled above ends here, including --write-sample
    // without a folder, so a mistyped option is not taken for a data folder.
    if (args.empty() || args[0].rfind("--", 0) == 0) {
      std::cerr << kUsage;
      return 2;
    }
    return Run(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const std::exception& e) {
    std::cerr << "moravex_host: " << e.what() << "\n";
    return 1;
  }
}
