// A host of libTolvane.so's address browser: it opens the library with
// dlopen, makes a browser over a data folder and prints what it browses.
//
//   browse [--data DIR] [--state S] [--city C] [--street NAME] [--depth N]
//   browse [--data DIR] --zip ZIP
//
// kHelp below tells what each form prints.

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneBrowser.h"

namespace {

constexpr std::size_t kSampleStreets = 40;
// The values GetBrowseLevel answers with. They grow with depth, which lets PrintAnswer test for
// "street or below" and Descend test that a step really went deeper.
constexpr int kStateLevel = 1;
constexpr int kCityLevel = 2;
constexpr int kStreetLevel = 4;
constexpr int kRangeLevel = 8;

constexpr const char* kUsage =
    "usage: browse [--data DIR] [--state S] [--city C] [--street NAME] [--depth N] | --zip ZIP\n";
constexpr const char* kHelp =
    "\n"
    "Browses the ZIP+4 data of DIR (default browse_data, relative to the working\n"
    "folder or in full; the sample data set is written there on the first run)\n"
    "with libTolvane.so's address browser.\n"
    "\n"
    "The first form searches the components given and prints the entries of\n"
    "each level (state, city, street, ZIP+4 ranges), then descends into the\n"
    "first entry that holds a level below it (an entry that holds none is\n"
    "named and passed over), at most N levels (default 4). A state the data\n"
    "set does not hold is named, and the exit status is then 1, as it is when\n"
    "no entry of a level holds a level below it.\n"
    "\n"
    "The second form walks every street of the ZIP Code and prints its ranges.\n";

// What the command line asked for. An empty string means "not given": an empty zip selects Browse,
// any other selects Walk, which reads no field but zip. The default depth of 4 is enough for one
// pass through all four levels.
struct BrowseOptions {
  std::string data = "browse_data";
  std::string state, city, street, zip;
  int depth = 4;
  bool help = false;
};

// Calls one text getter through a member pointer. The getter's status is dropped: a value it
// leaves null comes back as an empty string, so callers test for empty alone. The string object
// belongs to the caller here.
std::string Text(ITolvaneBrowser& browser, int (ITolvaneBrowser::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (browser.*get)(&value);
  if (value == nullptr) return std::string();
  std::string copy = value->GetString();
  // The text is copied before this line because it must outlive the object that handed it out.
  delete value;
  return copy;
}

// As Text, for numbers: a getter that writes nothing gives 0, which is none of the level values,
// so LevelName shows it as "?".
int Number(ITolvaneBrowser& browser, int (ITolvaneBrowser::*get)(int*)) {
  int value = 0;
  (browser.*get)(&value);
  return value;
}

const char* LevelName(int level) {
  switch (level) {
    case kStateLevel:
      return "state";
    case kCityLevel:
      return "city";
    case kStreetLevel:
      return "street";
    case kRangeLevel:
      return "range";
    default: return "?";
  }
}

// One answer on one line, in the form of its level; the answer's text
// without the level's name and the blanks around it.
std::string PrintAnswer(ITolvaneBrowser& browser) {
  const int level = Number(browser, &ITolvaneBrowser::GetBrowseLevel);
  std::string line;
  if (level == kRangeLevel) {
    const std::string high = Text(browser, &ITolvaneBrowser::GetPrimaryHigh);
    // A low of 101 and a high of 199 give "101-199 "; an empty high gives "101 " without the dash.
    line += Text(browser, &ITolvaneBrowser::GetPrimaryLow) + (high.empty() ? "" : "-" + high) + " ";
  }
  for (auto get : {&ITolvaneBrowser::GetPreDirectional, &ITolvaneBrowser::GetStreetName, &ITolvaneBrowser::GetSuffix,
                   &ITolvaneBrowser::GetPostDirectional}) {
    const std::string part = Text(browser, get);
    if (!part.empty()) line += part + " ";
  }
  line += Text(browser, &ITolvaneBrowser::GetCity) + " " + Text(browser, &ITolvaneBrowser::GetState);
  if (level >= kStreetLevel) line += " " + Text(browser, &ITolvaneBrowser::GetZip);
  if (level == kRangeLevel) line += " route " + Text(browser, &ITolvaneBrowser::GetCarrierRoute);
  std::cout << "  " << LevelName(level) << ": " << line << "\n";
  // Parts that are empty leave blanks behind: a state entry has the line " IL" when its city is
  // empty, so first is 1 and the text returned is "IL". Descend uses that text to name entries.
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The answer and every further entry of the current level; their texts.
std::vector<std::string> PrintLevel(ITolvaneBrowser& browser, int count) {
  std::cout << "level " << LevelName(Number(browser, &ITolvaneBrowser::GetBrowseLevel)) << ", " << count
            << " entries\n";
  std::vector<std::string> entries;
  // The first answer is already current when a level is reached, so it is printed before the first
  // ResolveCurrentItem. The position of a text in entries is the index Descend passes to
  // SelectEntry.
  do {
    entries.push_back(PrintAnswer(browser));
  } while (browser.ResolveCurrentItem() == 0);
  return entries;
}

// The search of the components given, and the descent along the entries
// chosen at each level before; false when a step fails.
bool SearchAlong(ITolvaneBrowser& browser, const BrowseOptions& options, const std::vector<int>& path, int& count) {
  // All three components are set on each call, empty ones too, so a repeated search starts from
  // the same input as the first.
  browser.SetState(options.state.c_str());
  browser.SetCity(options.city.c_str());
  browser.SetStreetName(options.street.c_str());
  if (browser.Search() != 0) return false;
  count = Number(browser, &ITolvaneBrowser::GetEntryCount);
  // Replays the descent: a path of {0, 2} selects entry 0 of the first level found, then entry 2
  // of the level below it. Each SearchNext overwrites count, so the caller ends with the count of
  // the last level reached; an empty path leaves that of the search itself.
  for (const int index : path) {
    browser.SelectEntry(index);
    if (browser.SearchNext(&count) != 0) return false;
  }
  return true;
}

// Descends from the level reached along path into the first of its
// entries that holds a level below it, naming those that hold none; false
// when none does.
bool Descend(ITolvaneBrowser& browser, const BrowseOptions& options, int level, const std::vector<std::string>& entries,
             std::vector<int>& path, int& count) {
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // The printing resolved every entry: each try after the first starts
    // over from the search.
    if (index > 0 && !SearchAlong(browser, options, path, count)) return false;
    browser.SelectEntry(static_cast<int>(index));
    // Success alone is not enough, the level must have risen too: from a city (2) an answer at
    // street level (4) counts, another one at level 2 does not.
    if (browser.SearchNext(&count) == 0 && Number(browser, &ITolvaneBrowser::GetBrowseLevel) > level) {
      // The path grows only by an entry that led deeper, so it stays a route SearchAlong can
      // replay. The browser is left on the new level with count set, ready for PrintLevel.
      path.push_back(static_cast<int>(index));
      return true;
    }
    std::cout << entries[index] << ": nothing below it in the data set\n";
  }
  return false;
}

// Alternates PrintLevel and Descend until the ranges or the depth limit are reached. Returns the
// exit status: 1 when the search fails, the state is not held or no entry leads further down.
int Browse(ITolvaneBrowser& browser, const BrowseOptions& options) {
  std::vector<int> path;
  int count = 0;
  if (!SearchAlong(browser, options, path, count)) {
    std::cout << "nothing found\n";
    return 1;
  }
  // With a state given, an answer that is still at state level is taken to mean that the state was
  // not matched.
  if (!options.state.empty() && Number(browser, &ITolvaneBrowser::GetBrowseLevel) == kStateLevel) {
    std::cerr << "browse: the data set holds no state " << options.state << "\n";
    return 1;
  }
  // depth counts the levels printed, not the level values: --depth 2 prints two levels and stops
  // before a second descent. The limit is tested after the printing, so 0 or a negative depth
  // still prints one level.
  for (int depth = 1;; ++depth) {
    // Once the level is printed no entry is left: the answer is empty.
    const int level = Number(browser, &ITolvaneBrowser::GetBrowseLevel);
    const std::vector<std::string> entries = PrintLevel(browser, count);
    if (level == kRangeLevel || depth >= options.depth) return 0;
    if (!Descend(browser, options, level, entries, path, count)) return 1;
  }
}

// BrowseFromZip leaves the first range as the current answer, hence the count is at least 1 once
// the walk has begun.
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

// Takes the arguments in pairs of name and value, so i moves by two. Help ends the parsing at once
// and what follows it is not looked at; in the place of a value, as in "--city --help", it is just
// the city's text.
bool ParseArguments(int argc, char** argv, BrowseOptions& options) {
  for (int i = 1; i < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    // A name without its value: for "browse --state" argc is 2 and i is 1, so the usage is shown
    // and main exits with 2.
    if (i + 1 == argc) return false;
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
      // Text that is no number gives 0, which Browse treats as a depth of one level.
      options.depth = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  return true;
}

// Address.cas alone decides: a folder that holds it is left as it is, whatever else it lacks. Only
// the last folder of the path is made, so its parent has to exist.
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
    std::cerr << kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  EnsureSampleData(options.data);
  // RTLD_NOW resolves the library's symbols here, so an unresolved function shows up as a null
  // handle with a reason from dlerror, not later in the middle of a browse.
  void* library = ::dlopen(BROWSE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::cerr << "cannot open the library: " << ::dlerror() << "\n";
    return 1;
  }
  // dlsym yields an untyped address, so the signatures written in these two casts must agree with
  // the library's functions; nothing checks them.
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createBrowser =
      reinterpret_cast<ITolvaneBrowser* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneBrowser"));
  if (createSettings == nullptr || createBrowser == nullptr) {
    std::cerr << "the library lacks the browser\n";
    return 1;
  }
  // The settings live only until the factory returns, so every property has to be set before
  // createBrowser is called. The data folder goes in under two property numbers.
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
  // The browser's code lies in the library, so it must be destroyed before dlclose; left to the
  // end of main, the unique_ptr would call into unmapped code. The early returns above leave the
  // library open for the same destructor.
  browser.reset();
  ::dlclose(library);
  return status;
}
