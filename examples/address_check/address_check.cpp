// A small host of libTolvane.so: it opens the library with dlopen, makes a
// settings object with the in-memory configuration over a data folder,
// creates the single-address object and checks each address it is given,
// or runs a file of records through the batch object. kUsage below tells
// how it is called.

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "batch_mode.h"
#include "data_products.h"
#include "field_names.h"
#include "sample_folder.h"
#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneSingle.h"

namespace {

// Sizes both the data set that PrepareDataFolder writes and the corpus that PrintSamples lists.
// Keep the two on one constant, or --samples could print addresses the written data set does not
// hold.
constexpr std::size_t kSampleStreets = 3000;
// The property number PrintVersion hands to GetStringProperty to get the engine's build text.
constexpr int kEngineBuildVersion = 212;

constexpr const char* kUsage =
    "usage: address_check [--data DIR] [--samples N] [ADDRESS...]\n"
    "       address_check [--data DIR] --batch IN OUT [--in-fields LIST] [--out-fields LIST]\n"
    "                     [--field-delimiter C] [--record-delimiter C] [--capacity N]\n"
    "       address_check [--data DIR] --version\n"
    "       address_check --help | -h\n";

// Printed straight after kUsage, hence the empty first line. It ends in a heading because main
// lets PrintFieldNames follow at once.
constexpr const char* kHelp =
    "\n"
    "Checks US addresses with libTolvane.so on the data set in DIR (default\n"
    "address_check_data, relative to the working folder or in full). When DIR\n"
    "is new or empty, the first check writes the sample data set into it (the\n"
    "streets of SPRINGFIELD IL 62701 and 62704, MADISON WI 53703 and MILWAUKEE\n"
    "WI 53202 with their ZIP+4, DPV, LACSLink, SuiteLink, eLOT and RDI data); a\n"
    "folder of your own is used with the files it holds, and nothing is\n"
    "written into it. A product whose files are missing or damaged is named on\n"
    "standard error and the answers are given without it.\n"
    "\n"
    "An address is its lines separated by '|' (\"151 MAIN ST|SPRINGFIELD IL\n"
    "62704\"); without addresses they are read from standard input, one per\n"
    "line. --samples N prints N addresses of the sample set.\n"
    "\n"
    "--batch runs the delimited records of IN through the batch object in\n"
    "blocks of the capacity (default 1000) into OUT. LIST is field names\n"
    "separated by commas (the defaults: in FLD_RECORD_ID,FLD_ADDRESSLINE1,\n"
    "FLD_ADDRESSLINE2,FLD_LASTLINE; out FLD_RECORD_ID,FLD_ADDRESSLINE1,\n"
    "FLD_ADDRESSLINE2,FLD_LASTLINE,FLD_ZIPCODE,FLD_DPC,FLD_CARRIER_ROUTE,\n"
    "FLD_ERRORCODE,FLD_DPV_INDICATOR). A delimiter is one character, \"tab\",\n"
    "\"lf\", \"cr\" or a byte value (defaults: tab and lf); with lf a CR ending\n"
    "a line is dropped. A refused record (a wrong number of fields, a control\n"
    "byte) is named on standard error by its line; the others are written.\n"
    "The last line on standard error counts the records by result code. Exit\n"
    "status: 0 all written, 1 some refused, 2 the batch could not run.\n"
    "FLD_LOT_NUMBER needs ELot.cas, FLD_IS_RESIDENCE RTS.hs9 and RTS.hs11,\n"
    "the FLD_GEOCODE_ fields Geocode.cas.\n"
    "\n"
    "--version prints the library's version and the dates of the data set's\n"
    "products in DIR (it writes nothing).\n"
    "\n"
    "The field names:\n";

struct CheckOptions {
  std::string data = "address_check_data";
  // -1 means the option was not given. 0 counts as given: main then prints no address and ends
  // without a check.
  long samples = -1;
  std::vector<std::string> addresses;
  bool batch = false;
  bool help = false;
  bool version = false;
  BatchOptions batchOptions;
};

// True for a folder as well as a file, since stat succeeds on both; PrintVersion relies on that to
// test the data folder itself.
bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Calls the getter passed as a member pointer, so one helper serves the text results that
// PrintResult reads. The pointer starts as null, so a getter that sets nothing does not leave
// TakeText an indeterminate value.
std::string ReadText(ITolvaneSingle& single, void (ITolvaneSingle::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (single.*get)(&value);
  return TakeText(value);
}

// "a|b|c" as the lines of an address block.
std::string AddressBlock(const std::string& address) {
  // "151 MAIN ST|SPRINGFIELD IL 62704" becomes two lines with CR LF between them and none at the
  // end. Empty parts are kept: "A||B" gives an empty middle line.
  std::string block;
  for (char c : address) {
    if (c == '|') {
      block += "\r\n";
    } else {
      block += c;
    }
  }
  return block;
}

// The options that take one value; false for a bad value.
bool ParseValueOption(const std::string& arg, const std::string& value, CheckOptions& options) {
  BatchOptions& batch = options.batchOptions;
  if (arg == "--data") {
    options.data = value;
  } else if (arg == "--samples" || arg == "--capacity") {
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // The whole value must be a number: "abc" leaves end at the start, "12x" leaves it on the x,
    // and both are refused like a negative number.
    if (end == value.c_str() || *end != '\0' || number < 0) return false;
    if (arg == "--samples") {
      options.samples = number;
    } else {
      // The upper bound also makes the cast to int lossless, and it refuses the largest long that
      // strtol returns for an overflowing value.
      if (number < 1 || number > 1000000) return false;
      batch.capacity = static_cast<int>(number);
    }
  } else if (arg == "--in-fields") {
    batch.inputFields = value;
  } else if (arg == "--out-fields") {
    batch.outputFields = value;
  } else if (arg == "--field-delimiter") {
    return ParseDelimiter(value, batch.fieldDelimiter);
  } else {
    // Reached for --record-delimiter, the one name of kValueOptions not tested above. A name added
    // to that list needs its own branch here, or its value would be taken as the record delimiter.
    return ParseDelimiter(value, batch.recordDelimiter);
  }
  return true;
}

bool ParseOptions(int argc, char** argv, CheckOptions& options) {
  static const std::string kValueOptions[] = {"--data",       "--samples",         "--capacity",
                                              "--in-fields",  "--out-fields",      "--field-delimiter",
                                              "--record-delimiter"};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesValue = std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) != std::end(kValueOptions);
    // The next argument is consumed as the value even when it starts with "--". An option standing
    // last has no value, fails this test and ends in the "--" branch below, which refuses it.
    if (takesValue && i + 1 < argc) {
      if (!ParseValueOption(arg, argv[++i], options)) return false;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--batch" && i + 2 < argc) {
      options.batch = true;
      options.batchOptions.input = argv[++i];
      options.batchOptions.output = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      // Unknown options end here, and so does --batch with fewer than two arguments after it. An
      // argument with a single dash, other than -h, passes on as an address.
      return false;
    } else {
      options.addresses.push_back(arg);
    }
  }
  // A batch takes its records from its input file, so addresses given beside --batch make the
  // command line invalid.
  return !options.batch || options.addresses.empty();
}

// Prints what is wrong with a field list of the batch and the field names;
// false then.
bool CheckFieldList(const char* option, const std::string& list) {
  const std::string problem = FieldListProblem(list);
  if (problem.empty()) return true;
  std::fprintf(stderr, "address_check: %s holds %s; the field names are:\n", option, problem.c_str());
  PrintFieldNames(stderr, 79, "  ");
  return false;
}

// Writes the sample data set where it may (see sample_folder.h); false, with
// a message, when the folder holds no Address.cas afterwards.
bool PrepareDataFolder(const std::string& folder) {
  // The test for Address.cas comes after the writing, so it covers a freshly written folder as
  // well as one the user supplied.
  if (SampleDataWanted(folder)) {
    std::fprintf(stderr, "writing the sample data set into %s\n", folder.c_str());
    WriteSampleData(folder, kSampleStreets);
  }
  if (FileExists(folder + "/Address.cas")) return true;
  // "; DIR lacks Address.cas, ..."
  std::fprintf(stderr, "%s; the sample data set is written only into a new or empty folder\n",
               MissingFilesNote(folder).substr(2).c_str());
  return false;
}

void PrintSamples(long count) {
  const testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(kSampleStreets, testkit::kSampleHighRiseEvery);
  for (long i = 0; i < count && static_cast<std::size_t>(i) < corpus.addresses.size(); ++i) {
    // Spreads the picks over the corpus instead of taking its first entries: with 10 addresses and
    // a count of 3 the indexes are 0, 3 and 6. The multiplication comes before the division, as i
    // / count alone would be 0 each time.
    const auto& address = corpus.addresses[static_cast<std::size_t>(i) * corpus.addresses.size() /
                                           static_cast<std::size_t>(count)];
    // Joins the parts with '|', the form AddressBlock splits, so the printed lines can be fed back
    // through standard input.
    std::string text = address.line1;
    if (!address.line2.empty()) text += "|" + address.line2;
    std::printf("%s|%s\n", text.c_str(), address.lastLine.c_str());
  }
}

void PrintResult(ITolvaneSingle& single, const std::string& address, int code) {
  std::printf("%s\n", address.c_str());
  // A negative code means the call itself failed, so no result is read. Other codes go on to the
  // getters, and the outcome for the address is the separate result code printed last.
  if (code < 0) {
    std::printf("  check failed: 0x%08X\n", static_cast<unsigned>(code));
    return;
  }
  std::printf("  line 1: %s\n", ReadText(single, &ITolvaneSingle::GetAddressLine1).c_str());
  std::printf("  line 2: %s\n", ReadText(single, &ITolvaneSingle::GetAddressLine2).c_str());
  std::printf("  last line: %s\n", ReadText(single, &ITolvaneSingle::GetLastLine).c_str());
  std::printf("  ZIP+4: %s\n", ReadText(single, &ITolvaneSingle::GetZipCode).c_str());
  std::printf("  delivery point and check digit: %s\n",
              ReadText(single, &ITolvaneSingle::GetDeliveryPointCode).c_str());
  std::printf("  carrier route: %s\n", ReadText(single, &ITolvaneSingle::GetCarrierRoute).c_str());
  char recordType = ' ';
  single.GetRecordType(&recordType);
  std::printf("  record type: %c\n", recordType);
  // The indicator is printed only when DPV is switched on; SwitchOnProducts may have had to leave
  // it off, and the line then says so.
  bool dpvOn = false;
  single.GetUseDPV(&dpvOn);
  char dpv = ' ';
  single.GetDPVIndicator(&dpv);
  if (dpvOn) {
    std::printf("  DPV: %c footnotes: %s\n", dpv, ReadText(single, &ITolvaneSingle::GetDPVFootnote).c_str());
  } else {
    std::printf("  DPV: off\n");
  }
  int result = -1;
  single.GetErrorCode(&result);
  IKvString* text = nullptr;
  single.GetResultText(false, &text);
  std::printf("  result: %d %s\n", result, TakeText(text).c_str());
}

void* OpenLibrary() {
  // RTLD_NOW resolves the library's functions here, so an unresolved one shows up as a failed open
  // instead of in the middle of a check. RTLD_LOCAL keeps its symbols out of the global scope, so
  // they are fetched with dlsym.
  void* library = ::dlopen(ADDRESS_CHECK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) std::fprintf(stderr, "cannot open %s: %s\n", ADDRESS_CHECK_LIBRARY, ::dlerror());
  return library;
}

// The library's version and the product dates of the data set.
int PrintVersion(const std::string& folder) {
  void* library = OpenLibrary();
  if (library == nullptr) return 2;
  // The compiler cannot check this cast, so the signature must match the exported function
  // exactly. When the name is not found the call is skipped and certifiedText stays null.
  auto certified = reinterpret_cast<int (*)(IKvString**)>(::dlsym(library, "GetCassCertifiedVersion"));
  IKvString* certifiedText = nullptr;
  if (certified != nullptr) certified(&certifiedText);
  std::unique_ptr<ITolvaneBatch> batch = CreateBatch(library, folder, "AddressCheckVersion");
  // The null test must come first, as PrepareTask is called through the pointer.
  if (!batch || batch->PrepareTask() != 0) {
    std::fprintf(stderr, "the engine could not be configured; see the log beside address_check\n");
    return 2;
  }
  IKvString* build = nullptr;
  batch->GetStringProperty(kEngineBuildVersion, &build);
  std::printf("%s: engine build %s, certified CASS version %s\n", ADDRESS_CHECK_LIBRARY, TakeText(build).c_str(),
              TakeText(certifiedText).c_str());
  // Tested after the version line, so a data folder that does not exist yet still gives the
  // engine's version and status 0.
  if (!FileExists(folder)) {
    std::printf("no data set in %s (the first check writes the sample data set there)\n", folder.c_str());
    return 0;
  }
  IKvString* date = nullptr;
  batch->GetDataFileDate(&date);
  const std::string zip4Date = TakeText(date);
  std::printf("data set in %s, ZIP+4 data dated %s:\n", folder.c_str(), zip4Date.empty() ? "(none)" : zip4Date.c_str());
  PrintProductDates(*batch, folder, stdout);
  return 0;
}

int RunChecks(const CheckOptions& options) {
  void* library = OpenLibrary();
  if (library == nullptr) return 2;
  // Branches off before the single-address object is made, because RunBatch creates and sets up
  // its own engine object. Its status, including 1 for refused records, becomes the exit status of
  // the program.
  if (options.batch) return RunBatch(library, options.data, options.batchOptions);
  std::unique_ptr<ITolvaneSingle> single = CreateSingle(library, options.data, "AddressCheck");
  if (!single) {
    std::fprintf(stderr, "the engine could not be configured; see the log beside address_check\n");
    return 2;
  }
  const int prepared = single->PrepareTask();
  if (prepared != 0) {
    // A failed PrepareTask is reported under the first entry of DataProducts, so the order of that
    // list matters here.
    std::fprintf(stderr, "%s\n", ProductRefusal(DataProducts().front(), options.data, prepared).c_str());
    return 2;
  }
  // Unlike a failed PrepareTask, a refused product does not end the run: each refusal is printed
  // before the first answer and the checks go on.
  for (const std::string& refusal : SwitchOnProducts(*single, options.data)) {
    std::fprintf(stderr, "%s; the answers are given without it\n", refusal.c_str());
  }
  auto check = [&single](const std::string& address) {
    // One object serves all the addresses, so the fields are cleared first to keep those of the
    // previous address out of this check.
    single->ClearFields();
    single->SetAddressBlock(AddressBlock(address).c_str());
    // CheckAddress is an argument and so runs before the body of PrintResult, whose getters then
    // read the results of this address.
    PrintResult(*single, address, single->CheckAddress());
  };
  if (!options.addresses.empty()) {
    for (const std::string& address : options.addresses) check(address);
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty()) check(line);
    }
  }
  // The lambda holds a reference to this pointer, so check must not be called after the reset.
  single.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CheckOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  if (options.help) {
    std::printf("%s%s", kUsage, kHelp);
    PrintFieldNames(stdout, 79, "  ");
    return 0;
  }
  // The lists are checked before any data folder is touched. The || stops at the first bad list,
  // so the field names are printed once at most.
  if (options.batch && (!CheckFieldList("--in-fields", options.batchOptions.inputFields) ||
                        !CheckFieldList("--out-fields", options.batchOptions.outputFields))) {
    return 2;
  }
  try {
    // Version and samples return before PrepareDataFolder, which is what keeps them from writing a
    // data set. Samples also take precedence over a batch or addresses given on the same command
    // line.
    if (options.version) return PrintVersion(options.data);
    if (options.samples >= 0) {
      PrintSamples(options.samples);
      return 0;
    }
    if (!PrepareDataFolder(options.data)) return 2;
    return RunChecks(options);
  } catch (const std::exception& e) {
    // Turns an exception from the work above into a message and status 2, the same status as a
    // refused command line.
    std::fprintf(stderr, "address_check: %s\n", e.what());
    return 2;
  }
}
