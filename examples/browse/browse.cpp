// A host of libTolvane.so's address browser: it opens the library with
// dlopen, makes a browser over a data folder and prints what it browses.
//
//   browse [--data DIR] [--state S] [--city C] [--street NAME] [--depth N]
//   browse [--data DIR] --zip ZIP
//
// The first form searches the typed components and prints the entries of
// each level, descending into the first entry of each level (at most N
// levels, default 4) until the ZIP+4 ranges. The second walks every street
// of the ZIP Code and prints its ranges. DIR (default "browse_data")
// receives the sample data set on the first run and the log files.

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneBrowser.h"

namespace {

constexpr std::size_t kSampleStreets = 40;

struct BrowseOptions {
  std::string data = "browse_data";
  std::string state, city, street, zip;
  int depth = 4;
};

std::string Text(ITolvaneBrowser& browser, int (ITolvaneBrowser::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (browser.*get)(&value);
  if (value == nullptr) return std::string();
  std::string copy = value->GetString();
  delete value;
  return copy;
}

int Number(ITolvaneBrowser& browser, int (ITolvaneBrowser::*get)(int*)) {
  int value = 0;
  (browser.*get)(&value);
  return value;
}

const char* LevelName(int level) {
  switch (level) {
    case 1: return "state";
    case 2: return "city";
    case 4: return "street";
    case 8: return "range";
    default: return "?";
  }
}

// One answer on one line, in the form of its level.
void PrintAnswer(ITolvaneBrowser& browser) {
  const int level = Number(browser, &ITolvaneBrowser::GetBrowseLevel);
  std::string line = std::string("  ") + LevelName(level) + ": ";
  if (level == 8) {
    const std::string high = Text(browser, &ITolvaneBrowser::GetPrimaryHigh);
    line += Text(browser, &ITolvaneBrowser::GetPrimaryLow) + (high.empty() ? "" : "-" + high) + " ";
  }
  for (auto get : {&ITolvaneBrowser::GetPreDirectional, &ITolvaneBrowser::GetStreetName, &ITolvaneBrowser::GetSuffix,
                   &ITolvaneBrowser::GetPostDirectional}) {
    const std::string part = Text(browser, get);
    if (!part.empty()) line += part + " ";
  }
  line += Text(browser, &ITolvaneBrowser::GetCity) + " " + Text(browser, &ITolvaneBrowser::GetState);
  if (level >= 4) line += " " + Text(browser, &ITolvaneBrowser::GetZip);
  if (level == 8) line += " route " + Text(browser, &ITolvaneBrowser::GetCarrierRoute);
  std::cout << line << "\n";
}

// The answer and every further entry of the current level.
int PrintLevel(ITolvaneBrowser& browser, int count) {
  std::cout << "level " << LevelName(Number(browser, &ITolvaneBrowser::GetBrowseLevel)) << ", " << count
            << " entries\n";
  int printed = 0;
  do {
    PrintAnswer(browser);
    ++printed;
  } while (browser.ResolveCurrentItem() == 0);
  return printed;
}

int Browse(ITolvaneBrowser& browser, const BrowseOptions& options) {
  browser.SetState(options.state.c_str());
  browser.SetCity(options.city.c_str());
  browser.SetStreetName(options.street.c_str());
  if (browser.Search() != 0) {
    std::cout << "nothing found\n";
    return 1;
  }
  int count = Number(browser, &ITolvaneBrowser::GetEntryCount);
  for (int depth = 1;; ++depth) {
    // Once the level is printed no entry is left: the answer is empty.
    const int level = Number(browser, &ITolvaneBrowser::GetBrowseLevel);
    PrintLevel(browser, count);
    if (level == 8 || depth >= options.depth) return 0;
    browser.SelectEntry(0);
    if (browser.SearchNext(&count) != 0) return 1;
  }
}

int Walk(ITolvaneBrowser& browser, const BrowseOptions& options) {
  browser.SetZip(options.zip.c_str());
  if (browser.BrowseFromZip() != 0) {
    std::cout << "no walk from " << options.zip << "\n";
    return 1;
  }
  std::cout << "walk of " << options.zip << "\n";
  int ranges = 0;
  do {
    PrintAnswer(browser);
    ++ranges;
  } while (browser.ResolveCurrentItem() == 0);
  std::cout << ranges << " ranges\n";
  return 0;
}

bool ParseArguments(int argc, char** argv, BrowseOptions& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--data") {
      options.data = value;
    } else if (arg == "--state") {
      options.state = value;
    } else if (arg == "--city") {
      options.city = value;
    } else if (arg == "--street") {
      options.street = value;
    } else if (arg == "--zip") {
      options.zip = value;
    } else if (arg == "--depth") {
      options.depth = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

void EnsureSampleData(const std::string& folder) {
  struct stat info {};
  if (::stat((folder + "/Address.cas").c_str(), &info) == 0) return;
  ::mkdir(folder.c_str(), 0755);
  testkit::WriteSampleDataSet(folder, kSampleStreets, false);
}

}  // namespace

int main(int argc, char** argv) {
  BrowseOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << "usage: browse [--data DIR] [--state S] [--city C] [--street NAME] [--depth N] | --zip ZIP\n";
    return 2;
  }
  EnsureSampleData(options.data);
  void* library = ::dlopen(BROWSE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::cerr << "cannot open the library: " << ::dlerror() << "\n";
    return 1;
  }
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createBrowser =
      reinterpret_cast<ITolvaneBrowser* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneBrowser"));
  if (createSettings == nullptr || createBrowser == nullptr) {
    std::cerr << "the library lacks the browser\n";
    return 1;
  }
  ITolvaneSettings* settings = createSettings();
  settings->SetStringProperty(7294, options.data.c_str());
  settings->SetBoolProperty(7322, true);
  settings->SetStringProperty(7323, options.data.c_str());
  settings->SetStringProperty(7300, "Browse");
  std::unique_ptr<ITolvaneBrowser> browser(createBrowser(settings));
  delete settings;
  if (!browser) {
    std::cerr << "the browser could not be made (see the log in " << options.data << ")\n";
    return 1;
  }
  const int loaded = browser->Initialize();
  if (loaded != 0) {
    std::cerr << "the data could not be loaded: " << loaded << "\n";
    return 1;
  }
  const int status = options.zip.empty() ? Browse(*browser, options) : Walk(*browser, options);
  browser.reset();
  ::dlclose(library);
  return status;
}
