// A small host of libTolvane.so: it opens the library with dlopen, makes a
// settings object with the in-memory configuration over a data folder,
// creates the single-address object and checks each address it is given.
//
//   address_check [--data DIR] [--samples N] [ADDRESS...]
//   address_check [--data DIR] --batch IN OUT [--in-fields LIST] [--out-fields LIST]
//                 [--field-delimiter C] [--record-delimiter C] [--capacity N]
//
// An address is its lines separated by '|' ("151 MAIN ST|SPRINGFIELD IL
// 62704"); without addresses on the command line they are read from
// standard input, one per line. DIR (default "address_check_data", relative
// to the working folder or full) receives the log files and, when it is new
// or empty, the sample data set; a folder of the user's is used with the
// files it holds and nothing is written over them. DPV is used when it holds
// DPV.cas. --samples N prints N addresses of the sample set.
//
// --batch runs the delimited records of IN through the batch object in
// blocks of the capacity (default 1000) and writes the output records to
// OUT. LIST is field names separated by commas; the delimiters are one
// character, "tab", "lf", "cr" or a byte value (defaults: tab and lf). A
// refused record is named on standard error by its line, the others are
// written, and the exit status is then 1. FLD_LOT_NUMBER can be asked for
// when DIR holds ELot.cas, FLD_IS_RESIDENCE when it holds RTS.hs9 and
// RTS.hs11; without them the field is named with the files it needs.

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "batch_mode.h"
#include "sample_folder.h"
#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneSingle.h"

namespace {

constexpr std::size_t kSampleStreets = 3000;

struct CheckOptions {
  std::string data = "address_check_data";
  long samples = -1;
  std::vector<std::string> addresses;
  bool batch = false;
  BatchOptions batchOptions;
};

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string ReadText(ITolvaneSingle& single, void (ITolvaneSingle::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (single.*get)(&value);
  return TakeText(value);
}

// "a|b|c" as the lines of an address block.
std::string AddressBlock(const std::string& address) {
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
    if (end == value.c_str() || *end != '\0' || number < 0) return false;
    if (arg == "--samples") {
      options.samples = number;
    } else {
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
    if (takesValue && i + 1 < argc) {
      if (!ParseValueOption(arg, argv[++i], options)) return false;
    } else if (arg == "--batch" && i + 2 < argc) {
      options.batch = true;
      options.batchOptions.input = argv[++i];
      options.batchOptions.output = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      options.addresses.push_back(arg);
    }
  }
  return !options.batch || options.addresses.empty();
}

// Writes the sample data set where it may (see sample_folder.h); false, with
// a message, when the folder holds no Address.cas afterwards.
bool PrepareDataFolder(const std::string& folder) {
  if (SampleDataWanted(folder)) {
    std::fprintf(stderr, "writing the sample data set into %s\n", folder.c_str());
    WriteSampleData(folder, kSampleStreets);
  }
  if (FileExists(folder + "/Address.cas")) return true;
  std::fprintf(stderr,
               "%s holds no Address.cas; the sample data set is written only into a new or empty folder\n",
               folder.c_str());
  return false;
}

void PrintSamples(long count) {
  const testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(kSampleStreets, testkit::kSampleHighRiseEvery);
  for (long i = 0; i < count && static_cast<std::size_t>(i) < corpus.addresses.size(); ++i) {
    const auto& address = corpus.addresses[static_cast<std::size_t>(i) * corpus.addresses.size() /
                                           static_cast<std::size_t>(count)];
    std::string text = address.line1;
    if (!address.line2.empty()) text += "|" + address.line2;
    std::printf("%s|%s\n", text.c_str(), address.lastLine.c_str());
  }
}

void PrintResult(ITolvaneSingle& single, const std::string& address, int code) {
  std::printf("%s\n", address.c_str());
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
  char dpv = ' ';
  single.GetDPVIndicator(&dpv);
  std::printf("  DPV: %c footnotes: %s\n", dpv, ReadText(single, &ITolvaneSingle::GetDPVFootnote).c_str());
  int result = -1;
  single.GetErrorCode(&result);
  IKvString* text = nullptr;
  single.GetResultText(false, &text);
  std::printf("  result: %d %s\n", result, TakeText(text).c_str());
}

int RunChecks(const CheckOptions& options) {
  void* library = ::dlopen(ADDRESS_CHECK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot open %s: %s\n", ADDRESS_CHECK_LIBRARY, ::dlerror());
    return 2;
  }
  if (options.batch) return RunBatch(library, options.data, options.batchOptions);
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createSingle =
      reinterpret_cast<ITolvaneSingle* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneSingle"));
  if (createSettings == nullptr || createSingle == nullptr) {
    std::fprintf(stderr, "the library lacks its factories\n");
    return 2;
  }
  ITolvaneSettings* settings = createSettings();
  ConfigureSettings(*settings, options.data, "AddressCheck");
  std::unique_ptr<ITolvaneSingle> single(createSingle(settings));
  delete settings;
  if (!single) {
    std::fprintf(stderr, "the engine could not be configured; see the log in %s\n", options.data.c_str());
    return 2;
  }
  single->SetUseDPV(FileExists(options.data + "/DPV.cas"));
  const int prepared = single->PrepareTask();
  if (prepared != 0) {
    std::fprintf(stderr, "the data in %s could not be opened: 0x%08X%s\n", options.data.c_str(),
                 static_cast<unsigned>(prepared), MissingFilesNote(options.data).c_str());
    return 2;
  }
  auto check = [&single](const std::string& address) {
    single->ClearFields();
    single->SetAddressBlock(AddressBlock(address).c_str());
    PrintResult(*single, address, single->CheckAddress());
  };
  if (!options.addresses.empty()) {
    for (const std::string& address : options.addresses) check(address);
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty()) check(line);
    }
  }
  single.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CheckOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: address_check [--data DIR] [--samples N] [ADDRESS...]\n"
                 "       address_check [--data DIR] --batch IN OUT [--in-fields LIST] [--out-fields LIST]\n"
                 "                     [--field-delimiter C] [--record-delimiter C] [--capacity N]\n");
    return 2;
  }
  try {
    if (options.samples >= 0) {
      PrintSamples(options.samples);
      return 0;
    }
    if (!PrepareDataFolder(options.data)) return 2;
    return RunChecks(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "address_check: %s\n", e.what());
    return 2;
  }
}
