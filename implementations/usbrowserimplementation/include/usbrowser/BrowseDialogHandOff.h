#pragma once
// The hand-off between host threads and the browse dialog: the first Show
// makes a dialog and starts the thread that runs its modal loop, later ones
// hand the running dialog a new address; each waits until the dialog has
// taken the address. Close asks the dialog to end and waits until its
// thread has destroyed it.
//
// The dialog pointer is guarded: the dialog thread takes it out under the
// lock when the modal loop ends, so the host never reaches a destroyed
// dialog. Each dialog has its own closed signal. The destructor closes a
// running dialog and waits for its thread; when the dialog cannot be asked
// to close, or the destructor runs on the dialog's own thread, the thread
// is left to end by itself. Failures (no dialog, a thread
// that cannot start, a dialog that ends before it took the address) give
// E_FAIL with the error published as the thread's error information;
// nothing raises.

#include <memory>
#include <mutex>

#include "usbrowser/BrowseDialog.h"

namespace USImplementation {

class BrowseDialogHandOff {
 public:
  explicit BrowseDialogHandOff(BrowseDialogFactory factory);
  ~BrowseDialogHandOff();
  BrowseDialogHandOff(const BrowseDialogHandOff&) = delete;
  BrowseDialogHandOff& operator=(const BrowseDialogHandOff&) = delete;

  // Null texts count as empty. 0 once the dialog took the address, or E_FAIL.
  int Show(const char* addressLine1, const char* addressLine2, const char* lastLine) noexcept;
  // 0 once no dialog runs (at once when none did), or E_FAIL.
  int Close() noexcept;
  // Whether a dialog is held (its modal loop has not ended).
  bool HasDialog() const;

 private:
  struct Session;

  int Open(const BrowseRequest& request);
  int Hand(Session& session, const BrowseRequest& request);
  // Joins the thread of a dialog whose loop has ended.
  void Retire();

  BrowseDialogFactory factory_;
  mutable std::mutex mutex_;
  std::shared_ptr<Session> session_;
};

}  // namespace USImplementation
