#pragma once
// What the browser host tests share: the library opened as a host opens
// it, the sample data set written into a folder, and a browser made from
// settings that point at it.

#include <memory>
#include <string>
#include <vector>

#include "SingleHostSupport.h"
#include "tolvane/ITolvaneBrowser.h"

namespace browserhost {

struct BrowserHostData {
  BrowserHostData() {
    folder = dir.MakeDir("data");
    set = testkit::WriteSampleDataSet(folder, 20, false);
    logs = dir.MakeDir("logs");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  std::string logs;
  testkit::SampleDataSet set;
};

struct BrowserHost : singlehost::SingleHost {
  BrowserHost() {
    createBrowser = library.Function<ITolvaneBrowser*(ITolvaneSettings*)>("CreateTolvaneBrowser");
  }

  std::unique_ptr<ITolvaneBrowser> Create(const std::string& paths, const std::string& logFolder) {
    ITolvaneSettings* settings = Settings(paths, logFolder);
    ITolvaneBrowser* browser = createBrowser(settings);
    delete settings;
    return std::unique_ptr<ITolvaneBrowser>(browser);
  }

  ITolvaneBrowser* (*createBrowser)(ITolvaneSettings*) = nullptr;
};

using TextSetter = int (ITolvaneBrowser::*)(const char*);

// Every text setter of the interface, from its table of positions.
inline std::vector<TextSetter> TextSetters() {
#define BROWSER_SETTER_DATE(name)
#define BROWSER_SETTER_RESERVED_INT_OUT(name)
#define BROWSER_SETTER_OPERATION(name)
#define BROWSER_SETTER_GET_TEXT(name)
#define BROWSER_SETTER_GET_FLAG(name)
#define BROWSER_SETTER_GET_CHAR(name)
#define BROWSER_SETTER_GET_INT(name)
#define BROWSER_SETTER_SET_TEXT(name) &ITolvaneBrowser::name,
#define BROWSER_SETTER_SET_FLAG(name)
#define BROWSER_SETTER_SET_INT(name)
#define BROWSER_SETTER_IN_RANGE(name)
#define BROWSER_SETTER_ENTRY_COUNT(name)
#define BROWSER_SETTER_ENTRY_TEXTS(name)
#define BROWSER_SETTER_SHOW_DIALOG(name)
#define BROWSER_SETTER(position, form, name) BROWSER_SETTER_##form(name)
  return {TOLVANE_BROWSER_OPERATIONS(BROWSER_SETTER)};
#undef BROWSER_SETTER
}

// Reads a text operation of the browser.
inline std::string Read(ITolvaneBrowser* browser, int (ITolvaneBrowser::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (browser->*get)(&value);
  return singlehost::Take(value);
}

template <typename T>
T Value(ITolvaneBrowser* browser, int (ITolvaneBrowser::*get)(T*), T initial = T()) {
  T value = initial;
  (browser->*get)(&value);
  return value;
}

}  // namespace browserhost
