// Random scripts worked on the "Address Browser" dialog over the sample data
// set, as a person and a host would: text typed into the four search fields
// or at the focus, keys, clicks on the buttons, on any row and on any column
// header, double-clicks, resizes and new host requests. Nothing may crash or
// hang: the dialog must show itself, take every host request, and close.
//
// The input is a list of actions. Each action is one byte: its value modulo
// the number of actions picks the action; an action that takes text reads
// one length byte and that many bytes (cut at the input's end), one that
// takes a number reads one byte. At most kDialogFuzzMaxActions actions run
// on a dialog of its own per input; the input's first byte chooses the
// host's or the standalone settings.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "browsedialog/AddressBrowsingDlg.h"
#include "fuzz_setup.h"
#include "generalcode/ConfigurationBuilder.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"
#include "testing/window_driver.h"

namespace {

using namespace AddressBrowsing::BrowsingDialog;
using namespace platform;

using IBrowseDialogPtr = std::unique_ptr<USImplementation::IBrowseDialog>;

constexpr std::size_t kDialogFuzzMaxActions = 24;
// Longer waits than these mean the dialog hangs.
constexpr auto kDialogFuzzWait = std::chrono::seconds(20);

const int kFuzzEdits[] = {kIdCityStZip, kIdStreet, kIdPrimary, kIdSecondary};
const int kFuzzButtons[] = {kIdFind, kIdClear, kIdUpdate, kIdCancel};
const int kFuzzLists[] = {kIdLocationList, kIdRangeList};
const WPARAM kFuzzKeys[] = {VK_UP,   VK_DOWN, VK_RETURN, VK_TAB,  VK_HOME, VK_END,
                            VK_LEFT, VK_RIGHT, VK_DELETE, VK_BACK, VK_ESCAPE};

enum DialogFuzzAction {
  kReplace,
  kType,
  kKey,
  kClickButton,
  kClickRow,
  kDoubleClickRow,
  kClickHeader,
  kClickList,
  kResize,
  kHostRequest,
  kActionCount,
};

// The sample data set and the engine's configuration, made once.
struct DialogFuzzData {
  DialogFuzzData() {
    folder = dir.MakeDir("data");
    testkit::WriteSampleDataSet(folder, 20, false);
    Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BrowseDialogFuzz");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
};

using ScriptReader = fuzzing::ByteReader;

[[noreturn]] void Hang(const char* what) {
  std::fprintf(stderr, "browse dialog: %s did not end\n", what);
  std::abort();
}

void WaitOrAbort(std::future<int>& future, const char* what) {
  if (future.wait_for(kDialogFuzzWait) != std::future_status::ready) Hang(what);
  try {
    future.get();
  } catch (const std::future_error&) {
    // A dialog that ended first breaks the promise: the wait still ends.
  }
}

// A host request as the browser object hands it: the texts live until the
// dialog has taken them.
void HostRequest(IBrowseDialogPtr& dialog, ScriptReader& script) {
  const USImplementation::BrowseRequest request{script.CountedText(), script.CountedText(), script.CountedText()};
  std::promise<int> ready;
  std::future<int> taken = ready.get_future();
  dialog->PostRequest(&request, std::move(ready));
  WaitOrAbort(taken, "a host request");
}

void RunAction(testkit::WindowDriver& d, IBrowseDialogPtr& dialog, ScriptReader& script) {
  switch (script.Byte() % kActionCount) {
    case kReplace: {
      const int edit = kFuzzEdits[script.Byte() % std::size(kFuzzEdits)];
      d.Replace(edit, script.CountedText());
      break;
    }
    case kType: d.Type(script.CountedText()); break;
    case kKey: d.Key(kFuzzKeys[script.Byte() % std::size(kFuzzKeys)]); break;
    case kClickButton: d.Click(kFuzzButtons[script.Byte() % std::size(kFuzzButtons)]); break;
    case kClickRow: {
      const int list = kFuzzLists[script.Byte() % 2];
      d.ClickRow(list, script.Byte() % 64);
      break;
    }
    case kDoubleClickRow: {
      const int list = kFuzzLists[script.Byte() % 2];
      d.DoubleClickRow(list, script.Byte() % 64);
      break;
    }
    case kClickHeader: {
      const int list = kFuzzLists[script.Byte() % 2];
      d.ClickHeader(list, script.Byte() % 8);
      break;
    }
    case kClickList: d.Click(kFuzzLists[script.Byte() % 2]); break;
    case kResize: {
      const int cx = script.Byte() * 8;
      const int cy = script.Byte() * 8;
      d.Resize(cx, cy);
      break;
    }
    case kHostRequest: HostRequest(dialog, script); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DialogFuzzData fuzzData;
  ScriptReader script(data, size);
  const bool host = (script.Byte() & 1) == 0;
  const USImplementation::BrowseDialogOptions options =
      host ? USImplementation::BrowseDialogOptions{} : USImplementation::BrowseDialogOptions{true, true, true, false};
  const USImplementation::BrowseRequest first{script.CountedText(), script.CountedText(), script.CountedText()};
  IBrowseDialogPtr dialog = MakeAddressBrowsingDialog(options, first);
  if (!dialog) std::abort();

  std::promise<int> ready;
  std::future<int> shown = ready.get_future();
  std::promise<int> closedSignal;
  std::future<int> closed = closedSignal.get_future();
  std::thread loop([&dialog, ready = std::move(ready), closedSignal = std::move(closedSignal)]() mutable {
    closedSignal.set_value(dialog->RunModal(std::move(ready)));
  });
  WaitOrAbort(shown, "showing the dialog");

  testkit::WindowDriver d = testkit::WindowDriver::Find("Address Browser", 10000);
  if (!d.Found()) std::abort();
  d.SetReadLimit(static_cast<int>(std::chrono::milliseconds(kDialogFuzzWait).count()));
  for (std::size_t i = 0; i < kDialogFuzzMaxActions && !script.AtEnd() && !d.Dialog()->IsDestroyed(); ++i)
    RunAction(d, dialog, script);
  if (d.TimedOut()) Hang("a driver action");

  dialog->RequestClose();
  WaitOrAbort(closed, "closing the dialog");
  loop.join();
  return 0;
}
