#pragma once
// The browse dialog as the browser object drives it from a host thread. The
// dialog runs its modal loop on a thread of its own; the host only hands it
// addresses and asks it to close.

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace USImplementation {

// The three lines of an address handed to the dialog.
struct BrowseRequest {
  std::string addressLine1;
  std::string addressLine2;
  std::string lastLine;
};

// How the dialog shows itself. A host opens it with the Update and Cancel
// buttons hidden, Update never closing it, and the host's icon.
struct BrowseDialogOptions {
  bool showUpdate = false;
  bool showCancel = false;
  bool closeOnUpdate = false;
  bool openedByHost = true;
};

// RunModal runs on the dialog's own thread, while PostRequest and
// RequestClose are called from host threads during it: an implementation
// guards whatever these calls share with its modal loop.
class IBrowseDialog {
 public:
  virtual ~IBrowseDialog() = default;
  // Runs the modal loop on the calling thread until the dialog is closed;
  // ready is fulfilled with 1 once the dialog has searched its first
  // address. A promise the dialog still holds when it is destroyed breaks.
  virtual int RunModal(std::promise<int> ready) = 0;
  // Hands the dialog a new address (read before ready is fulfilled; the
  // caller keeps it alive until then). Replaces the promise held before.
  virtual void PostRequest(const BrowseRequest* request, std::promise<int> ready) = 0;
  // Asks the modal loop to end; returns at once. May raise, and the loop
  // then goes on.
  virtual void RequestClose() = 0;
};

// Makes a dialog with the options and its first address; null when no
// dialog can be made.
using BrowseDialogFactory =
    std::function<std::unique_ptr<IBrowseDialog>(const BrowseDialogOptions&, const BrowseRequest&)>;

}  // namespace USImplementation
