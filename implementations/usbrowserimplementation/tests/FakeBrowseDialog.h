#pragma once
// A scripted browse dialog for the hand-off tests: its modal loop runs on
// the thread that calls RunModal and takes posted requests and close
// requests from a queue. A journal shared with the test outlives every
// dialog and records what each did.

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "usbrowser/BrowseDialog.h"

namespace handofftest {

using USImplementation::BrowseDialogOptions;
using USImplementation::BrowseRequest;
using USImplementation::IBrowseDialog;

// How a dialog behaves.
enum class Script {
  Normal,           // takes its first address, then serves requests until closed
  EndsBeforeReady,  // its loop ends before it has taken the first address
  Throws,           // RunModal raises before anything else
  EndsOnRequest,    // the user closes it while a posted address waits
  CloseThrows,      // RequestClose raises and the loop goes on
};

struct Journal {
  std::mutex mutex;
  std::condition_variable changed;
  int created = 0;
  int destroyed = 0;
  int closeRequests = 0;
  // A dialog destroyed while its modal loop still ran.
  int destroyedWhileRunning = 0;
  std::vector<std::string> shown;
  std::vector<BrowseDialogOptions> options;
  // Time the destructor takes, to hold a dialog thread in its teardown.
  std::chrono::milliseconds teardown{0};

  void Note(const std::function<void()>& change) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      change();
    }
    changed.notify_all();
  }
  template <typename Ready>
  bool WaitFor(Ready ready) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), ready);
  }
  int Destroyed() {
    std::lock_guard<std::mutex> lock(mutex);
    return destroyed;
  }
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
  }
};

inline std::string Joined(const BrowseRequest& r) { return r.addressLine1 + "|" + r.addressLine2 + "|" + r.lastLine; }

class FakeBrowseDialog final : public IBrowseDialog {
 public:
  FakeBrowseDialog(std::shared_ptr<Journal> journal, Script script, const BrowseRequest& first)
      : journal_(std::move(journal)), script_(script), first_(first) {
    journal_->Note([&] { ++journal_->created; });
  }
  ~FakeBrowseDialog() override {
    std::this_thread::sleep_for(journal_->teardown);
    const bool running = Running();
    journal_->Note([&] {
      ++journal_->destroyed;
      if (running) ++journal_->destroyedWhileRunning;
    });
  }

  int RunModal(std::promise<int> ready) override {
    if (script_ == Script::Throws) throw std::runtime_error("The dialog window could not be made.");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = std::move(ready);
      running_ = true;
    }
    if (script_ != Script::EndsBeforeReady) {
      Show(first_);
      Fulfil();
      Loop();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    return 2;
  }

  void PostRequest(const BrowseRequest* request, std::promise<int> ready) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = std::move(ready);
    queue_.push_back(request);
    wake_.notify_all();
  }

  void RequestClose() override {
    journal_->Note([&] { ++journal_->closeRequests; });
    if (script_ == Script::CloseThrows) throw std::runtime_error("The dialog window did not answer.");
    UserCloses();
  }

  // Runs the action on the dialog's thread, as a handler of its loop would.
  void RunOnLoop(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.push_back(std::move(action));
    wake_.notify_all();
  }

  // The close box: the loop ends.
  void UserCloses() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(nullptr);
    wake_.notify_all();
  }

 private:
  bool Running() {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
  }
  void Show(const BrowseRequest& request) {
    journal_->Note([&] { journal_->shown.push_back(Joined(request)); });
  }
  void Fulfil() {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.set_value(1);
  }
  void Loop() {
    for (;;) {
      const BrowseRequest* request = nullptr;
      std::function<void()> action;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty() || !actions_.empty(); });
        if (!actions_.empty()) {
          action = std::move(actions_.front());
          actions_.pop_front();
        } else {
          request = queue_.front();
          queue_.pop_front();
        }
      }
      if (action) {
        action();
        continue;
      }
      if (request == nullptr || script_ == Script::EndsOnRequest) return;
      Show(*request);
      Fulfil();
    }
  }

  std::shared_ptr<Journal> journal_;
  Script script_;
  BrowseRequest first_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<const BrowseRequest*> queue_;
  std::deque<std::function<void()>> actions_;
  std::promise<int> ready_;
  bool running_ = false;
};

// A factory that makes dialogs with the scripts in turn (the last one
// repeats) and keeps a pointer to the newest, for the close box.
struct DialogMaker {
  explicit DialogMaker(std::vector<Script> scripts) : journal(std::make_shared<Journal>()), scripts_(std::move(scripts)) {}

  USImplementation::BrowseDialogFactory Factory() {
    return [this](const BrowseDialogOptions& options, const BrowseRequest& first) {
      const Script script = scripts_[std::min(made_, scripts_.size() - 1)];
      ++made_;
      journal->Note([&] { journal->options.push_back(options); });
      auto dialog = std::make_unique<FakeBrowseDialog>(journal, script, first);
      newest = dialog.get();
      return std::unique_ptr<IBrowseDialog>(std::move(dialog));
    };
  }

  std::shared_ptr<Journal> journal;
  FakeBrowseDialog* newest = nullptr;

 private:
  std::vector<Script> scripts_;
  std::size_t made_ = 0;
};

}  // namespace handofftest
