#include "usbrowser/BrowseDialogHandOff.h"

#include <condition_variable>
#include <exception>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "errorhandling/ComErrorRecord.h"
#include "generalcode/Logger.h"
#include "platform/errors.h"

namespace USImplementation {

namespace {

constexpr const char* kHandOffLogDomain = "USBrowser";

int FailHandOff(const std::string& text) noexcept {
  try {
    OSTREL_LOG(kHandOffLogDomain, Logging::LogWarn, "Browse dialog: " << text);
    ErrorHandling::PublishErrorText(text);
  } catch (...) {
  }
  return platform::E_FAIL;
}

template <typename Body>
int GuardHandOff(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::future_error&) {
    return FailHandOff("The browse dialog ended before it took the address.");
  } catch (const std::exception& e) {
    return FailHandOff(e.what());
  } catch (...) {
    return FailHandOff("The browse dialog failed.");
  }
}

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// One dialog: held until its modal loop ends, then destroyed by its own
// thread, which then raises the dialog's closed signal.
struct BrowseDialogHandOff::Session {
  std::mutex mutex;
  std::condition_variable closed;
  std::unique_ptr<IBrowseDialog> dialog;
  bool ended = false;
  std::thread thread;

  static void Run(const std::shared_ptr<Session>& self, IBrowseDialog* dialog, std::promise<int> ready) {
    try {
      dialog->RunModal(std::move(ready));
    } catch (const std::exception& e) {
      FailHandOff(e.what());
    } catch (...) {
      FailHandOff("The browse dialog's modal loop failed.");
    }
    std::unique_ptr<IBrowseDialog> done;
    {
      std::lock_guard<std::mutex> lock(self->mutex);
      done = std::move(self->dialog);
    }
    done.reset();
    {
      std::lock_guard<std::mutex> lock(self->mutex);
      self->ended = true;
    }
    self->closed.notify_all();
  }

  void WaitUntilEnded() {
    std::unique_lock<std::mutex> lock(mutex);
    closed.wait(lock, [this] { return ended; });
  }

  bool OnOwnThread() const { return thread.get_id() == std::this_thread::get_id(); }

  // Joins the thread, or lets it finish alone when this is that thread (it
  // holds its own session).
  void Join() {
    if (!thread.joinable()) return;
    if (OnOwnThread()) {
      thread.detach();
    } else {
      thread.join();
    }
  }

  void Detach() {
    if (thread.joinable()) thread.detach();
  }
};

BrowseDialogHandOff::BrowseDialogHandOff(BrowseDialogFactory factory) : factory_(std::move(factory)) {}

// A dialog that could not be asked to close is left to its own thread,
// which holds its session until the loop ends: the destructor never waits
// for a close that will not come.
BrowseDialogHandOff::~BrowseDialogHandOff() {
  if (Close() == 0) return;
  std::lock_guard<std::mutex> host(mutex_);
  if (session_) session_->Detach();
}

bool BrowseDialogHandOff::HasDialog() const {
  std::lock_guard<std::mutex> host(mutex_);
  if (!session_) return false;
  std::lock_guard<std::mutex> lock(session_->mutex);
  return session_->dialog != nullptr;
}

void BrowseDialogHandOff::Retire() {
  if (!session_) return;
  {
    std::lock_guard<std::mutex> lock(session_->mutex);
    if (!session_->ended) return;
  }
  session_->Join();
  session_.reset();
}

int BrowseDialogHandOff::Show(const char* addressLine1, const char* addressLine2, const char* lastLine) noexcept {
  return GuardHandOff([&] {
    const BrowseRequest request{TextOrEmpty(addressLine1), TextOrEmpty(addressLine2), TextOrEmpty(lastLine)};
    std::lock_guard<std::mutex> host(mutex_);
    Retire();
    if (session_) {
      const int handed = Hand(*session_, request);
      if (handed >= 0) return handed;
      // The dialog ended while the address was on its way: a new one opens.
      session_->WaitUntilEnded();
      Retire();
    }
    return Open(request);
  });
}

// 0 once the running dialog took the address; -1 when its loop had ended.
int BrowseDialogHandOff::Hand(Session& session, const BrowseRequest& request) {
  std::promise<int> ready;
  std::future<int> taken = ready.get_future();
  {
    std::lock_guard<std::mutex> lock(session.mutex);
    if (!session.dialog) return -1;
    session.dialog->PostRequest(&request, std::move(ready));
  }
  taken.get();
  return 0;
}

int BrowseDialogHandOff::Open(const BrowseRequest& request) {
  if (!factory_) throw std::runtime_error("No browse dialog is available.");
  auto session = std::make_shared<Session>();
  session->dialog = factory_(BrowseDialogOptions{}, request);
  if (!session->dialog) throw std::runtime_error("The browse dialog could not be made.");
  std::promise<int> ready;
  std::future<int> taken = ready.get_future();
  IBrowseDialog* dialog = session->dialog.get();
  session->thread = std::thread(&Session::Run, session, dialog, std::move(ready));
  session_ = std::move(session);
  taken.get();
  return 0;
}

int BrowseDialogHandOff::Close() noexcept {
  return GuardHandOff([&] {
    std::lock_guard<std::mutex> host(mutex_);
    if (!session_) return 0;
    {
      std::lock_guard<std::mutex> lock(session_->mutex);
      if (session_->dialog) session_->dialog->RequestClose();
    }
    // On the dialog's own thread the loop ends only after this returns.
    if (!session_->OnOwnThread()) session_->WaitUntilEnded();
    session_->Join();
    session_.reset();
    return 0;
  });
}

}  // namespace USImplementation
