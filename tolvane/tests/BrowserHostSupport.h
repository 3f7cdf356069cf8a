#pragma once
// What the browser host tests share: the library opened as a host opens
// it, the sample data set written into a folder, and a browser made from
// settings that point at it.

#include <memory>
#include <string>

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
