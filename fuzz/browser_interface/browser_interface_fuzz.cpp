// Arbitrary host calls through the browser object of libTolvane.so over the
// sample data set: nothing may crash, hang or raise out of the library.
//
// The input is a list of calls. Each call is one byte: its value modulo the
// number of calls picks the call; a call that takes text reads one length
// byte and that many bytes (cut at the input's end), a call that takes a
// number reads one byte. A result that shows an exception caught inside
// the library aborts. At most kBrowserFuzzMaxCalls calls run; every
// input starts from an empty query and a search that ends any walk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BrowserHostSupport.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"
#include "tolvane/ITolvaneBrowser.h"

namespace {

constexpr std::size_t kBrowserFuzzMaxCalls = 24;
// Steps of a walk or level read one after another.
constexpr int kBrowserFuzzMaxSteps = 64;

using browserhost::TextSetter;
using TextGetter = int (ITolvaneBrowser::*)(IKvString**);

const std::vector<TextSetter> kBrowserFuzzSetters = browserhost::TextSetters();
const int kBrowserFuzzSetterCount = static_cast<int>(kBrowserFuzzSetters.size());

const TextGetter kBrowserFuzzGetters[] = {
    &ITolvaneBrowser::GetFirmAsEntered,  &ITolvaneBrowser::GetUrbanization,   &ITolvaneBrowser::GetAddressLine1,
    &ITolvaneBrowser::GetAddressLine2,   &ITolvaneBrowser::GetCity,           &ITolvaneBrowser::GetState,
    &ITolvaneBrowser::GetZip,            &ITolvaneBrowser::GetLastLine,       &ITolvaneBrowser::GetPrimaryLow,
    &ITolvaneBrowser::GetPrimaryHigh,    &ITolvaneBrowser::GetPreDirectional, &ITolvaneBrowser::GetStreetName,
    &ITolvaneBrowser::GetPostDirectional, &ITolvaneBrowser::GetSuffix,        &ITolvaneBrowser::GetUnitDesignator,
    &ITolvaneBrowser::GetSecondaryLow,   &ITolvaneBrowser::GetSecondaryHigh,  &ITolvaneBrowser::GetQueryKeyText,
    &ITolvaneBrowser::GetAnswerNote,     &ITolvaneBrowser::GetCountyNumber,   &ITolvaneBrowser::GetCarrierRoute,
    &ITolvaneBrowser::GetCongressionalDistrict, &ITolvaneBrowser::GetRecordText, &ITolvaneBrowser::GetKeyListText,
    &ITolvaneBrowser::GetAnswerText,
};

// The calls after the setters.
enum BrowserFuzzCall {
  kSearch,
  kSearchNext,
  kSelectEntry,
  kBrowseFromZip,
  kNumberInRange,
  kResolveAll,
  kClearQuery,
  kExpand,
  kParsedComponents,
  kQueryFlag,
  kReadAll,
  kCallCount
};

// The sample data set written once and one browser with its data loaded.
struct BrowserFuzzData {
  BrowserFuzzData() : library(OSTREL_LIB_TOLVANE) {
    const std::string folder = dir.MakeDir("data");
    testkit::WriteSampleDataSet(folder, 20, false);
    auto createSettings = library.Function<ITolvaneSettings*()>("CreateTolvaneSettings");
    auto createBrowser = library.Function<ITolvaneBrowser*(ITolvaneSettings*)>("CreateTolvaneBrowser");
    ITolvaneSettings* settings = createSettings();
    settings->SetStringProperty(7294, folder.c_str());
    settings->SetBoolProperty(7322, true);
    settings->SetStringProperty(7323, dir.MakeDir("logs").c_str());
    settings->SetStringProperty(7301, "FATAL");
    browser.reset(createBrowser(settings));
    delete settings;
    if (browser && browser->Initialize() != 0) browser.reset();
  }

  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  testkit::LoadedLibrary library;
  std::unique_ptr<ITolvaneBrowser> browser;
};

BrowserFuzzData& BrowserFuzz() {
  static BrowserFuzzData data;
  return data;
}

struct BrowserFuzzInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool Done() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Text() {
    std::size_t length = Byte();
    if (length > size - at) length = size - at;
    std::string text(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return text;
  }
};

// Every out argument here is given and every text is present, so -1 (an
// exception caught at the boundary) or E_UNEXPECTED (one caught inside the
// task) means an exception escaped inside the library.
constexpr int kBrowserFuzzCaught = -1;
constexpr int kBrowserFuzzUnexpected = static_cast<int>(0x8000FFFFu);

int Checked(int result) {
  if (result == kBrowserFuzzCaught || result == kBrowserFuzzUnexpected) std::abort();
  return result;
}

void ReadAnswer(ITolvaneBrowser& browser, int zip) {
  for (TextGetter get : kBrowserFuzzGetters) {
    IKvString* text = nullptr;
    Checked((browser.*get)(&text));
    delete text;
  }
  int number = 0;
  bool flag = false;
  char letter = 0;
  Checked(browser.GetBrowseLevel(&number));
  Checked(browser.GetEntryCount(&number));
  Checked(browser.GetPrimaryParity(&number));
  Checked(browser.GetComparisonState(&number));
  Checked(browser.GetAnswerNumber(&number));
  Checked(browser.HasMoreResults(&flag));
  Checked(browser.GetRecordFlag(&flag));
  Checked(browser.GetRecordTypeLetter(&letter));
  IKvString* first = nullptr;
  IKvString* second = nullptr;
  Checked(browser.GetEntryTexts(zip, &first, &second));
  delete first;
  delete second;
}

void RunCall(ITolvaneBrowser& browser, BrowserFuzzInput& in) {
  const int pick = in.Byte() % (kBrowserFuzzSetterCount + kCallCount);
  if (pick < kBrowserFuzzSetterCount) {
    const std::string text = in.Text();
    Checked((browser.*kBrowserFuzzSetters[pick])(text.c_str()));
    return;
  }
  int count = 0;
  switch (pick - kBrowserFuzzSetterCount) {
    case kSearch: Checked(browser.Search()); break;
    case kSearchNext: Checked(browser.SearchNext(&count)); break;
    case kSelectEntry: Checked(browser.SelectEntry(static_cast<int>(static_cast<std::int8_t>(in.Byte())))); break;
    case kBrowseFromZip: Checked(browser.BrowseFromZip()); break;
    case kNumberInRange: {
      const std::string low = in.Text();
      const std::string high = in.Text();
      const int parity = in.Byte() % 5 - 1;
      const std::string number = in.Text();
      bool inside = false;
      Checked(browser.IsNumberInRange(low.c_str(), high.c_str(), parity, number.c_str(), &inside));
      break;
    }
    case kResolveAll:
      for (int i = 0; i < kBrowserFuzzMaxSteps && Checked(browser.ResolveCurrentItem()) == 0; ++i) {
      }
      break;
    case kClearQuery: Checked(browser.ClearQuery()); break;
    case kExpand: Checked(browser.ExpandCurrentLevel()); break;
    case kParsedComponents: Checked(browser.SetParsedComponents(in.Byte() & 1)); break;
    case kQueryFlag: Checked(browser.SetQueryFlag(in.Byte() & 1)); break;
    default: ReadAnswer(browser, in.Byte() * 400); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BrowserFuzzData& fuzz = BrowserFuzz();
  if (!fuzz.browser) return 0;
  ITolvaneBrowser& browser = *fuzz.browser;
  Checked(browser.ClearQuery());
  int count = 0;
  Checked(browser.SearchNext(&count));
  BrowserFuzzInput in{data, size};
  for (std::size_t calls = 0; calls < kBrowserFuzzMaxCalls && !in.Done(); ++calls) RunCall(browser, in);
  return 0;
}
