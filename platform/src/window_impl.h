#pragma once
// The windows' own side, shared by the files of the window layer: each
// thread's message queue and the base of every window kind.

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace platform::window_internal {

class WindowImpl;
class MessageQueue;

// What a thread's loop has to do: posted messages in order, calls sent from
// other threads first.
struct PostedMessage {
  std::weak_ptr<WindowImpl> target;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<std::promise<void>> reached;  // an idle marker when set
};

struct SentCall {
  std::shared_ptr<WindowImpl> target;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  void (*fn)(void*) = nullptr;
  void* context = nullptr;
  std::promise<LRESULT> answer;
  std::shared_ptr<MessageQueue> sender;  // woken when the answer is there
};

class MessageQueue {
 public:
  void Post(PostedMessage m) {
    {
      std::lock_guard g(lock_);
      posted_.push_back(std::move(m));
    }
    wake_.notify_all();
  }
  // False when the target is destroyed already (the call is not queued).
  bool Send(const std::shared_ptr<SentCall>& call);
  // Runs one sent call and returns an empty message, or returns the next
  // posted message; waits while there is neither.
  PostedMessage Next();
  // As Next, but false at once when nothing is queued.
  bool TryNext(PostedMessage& message);
  // Waits for the answer to a call this thread sent, meanwhile running the
  // calls sent to this thread's own windows.
  LRESULT AwaitAnswer(std::future<LRESULT>& answer);
  // Answers every queued call to a destroyed window with 0.
  void DropCallsTo(const WindowImpl* target);
  // Takes a call out of the queue; false when it has been taken to run.
  bool Withdraw(const std::shared_ptr<SentCall>& call) {
    std::lock_guard g(lock_);
    auto it = std::find(sent_.begin(), sent_.end(), call);
    if (it == sent_.end()) return false;
    sent_.erase(it);
    return true;
  }
  HWND Focus() const {
    std::lock_guard g(lock_);
    return focus_;
  }
  HWND SwapFocus(HWND focus) {
    std::lock_guard g(lock_);
    return std::exchange(focus_, focus);
  }
  void ClearFocusIf(HWND w) {
    std::lock_guard g(lock_);
    if (focus_ == w) focus_ = nullptr;
  }
  std::mutex& Lock() const { return lock_; }

 private:
  void RunCall(const std::shared_ptr<SentCall>& call);
  static void Answer(const std::shared_ptr<SentCall>& call, LRESULT result);

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<PostedMessage> posted_;
  std::deque<std::shared_ptr<SentCall>> sent_;
  HWND focus_ = nullptr;
};

// The calling thread's queue.
std::shared_ptr<MessageQueue> CurrentQueue();
// Lists a top-level window as open, or takes it off the list.
void ListAsOpen(WindowImpl* window, bool open);
// Writes the failure a message handler raised to the standard error stream,
// naming the message; called inside the handler's catch block.
void ReportFailedHandler(UINT message);

class WindowImpl : public Window, public std::enable_shared_from_this<WindowImpl> {
 public:
  WindowImpl(WindowKind kind, int id, std::string text, RECT rect, UINT style, HWND parent)
      : kind_(kind), id_(id), text_(std::move(text)), rect_(rect), style_(style), parent_(parent),
        queue_(CurrentQueue()), owner_(std::this_thread::get_id()) {}
  ~WindowImpl() override {
    if (release_ != nullptr) release_(wrapper_);
  }

  WindowKind Kind() const override { return kind_; }
  int Id() const override { return id_; }
  std::string Text() const override {
    std::lock_guard g(lock_);
    return text_;
  }
  HWND Parent() const override { return parent_; }
  HWND Child(int id) const override {
    for (const auto& c : children_)
      if (c->Id() == id) return c.get();
    return nullptr;
  }
  std::vector<HWND> Children() const override {
    std::vector<HWND> out;
    for (const auto& c : children_) out.push_back(c.get());
    return out;
  }
  UINT Style() const override {
    std::lock_guard g(lock_);
    return style_;
  }
  bool IsEnabled() const override { return (Style() & WS_DISABLED) == 0; }
  bool IsVisible() const override { return (Style() & WS_VISIBLE) != 0; }
  bool IsDestroyed() const override {
    std::lock_guard g(queue_->Lock());
    return destroyed_;
  }
  RECT WindowRect() const override {
    std::lock_guard g(lock_);
    return rect_;
  }
  RECT ClientRect() const override {
    std::lock_guard g(lock_);
    const int border = (style_ & WS_BORDER) != 0 ? 2 * kBorderWidth : 0;
    return RECT{0, 0, std::max(0, rect_.Width() - border), std::max(0, rect_.Height() - border)};
  }
  HWND Focus() const override { return queue_->Focus(); }
  const void* Icon(WPARAM size) const override {
    std::lock_guard g(lock_);
    return size == ICON_BIG ? bigIcon_ : smallIcon_;
  }
  int Caret() const override {
    std::lock_guard g(lock_);
    return selEnd_;
  }
  bool IsOwnerThread() const override { return std::this_thread::get_id() == owner_; }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsOwnerThread()) return IsDestroyed() ? 0 : Dispatch(message, wParam, lParam);
    auto call = std::make_shared<SentCall>();
    call->target = shared_from_this();
    call->message = message;
    call->wParam = wParam;
    call->lParam = lParam;
    call->sender = CurrentQueue();
    auto answer = call->answer.get_future();
    if (!queue_->Send(call)) return 0;
    return call->sender->AwaitAnswer(answer);
  }
  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsDestroyed()) return false;
    queue_->Post(PostedMessage{weak_from_this(), message, wParam, lParam, nullptr});
    return true;
  }
  bool WaitIdle(int timeoutMs) override {
    if (IsDestroyed()) return true;
    if (IsOwnerThread()) return false;
    auto reached = std::make_shared<std::promise<void>>();
    auto done = reached->get_future();
    queue_->Post(PostedMessage{weak_from_this(), WM_NULL, 0, 0, reached});
    // A window destroyed meanwhile has nothing more to handle.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      if (IsDestroyed()) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
    }
    return true;
  }
  bool Invoke(void (*fn)(void*), void* context, int timeoutMs) override {
    if (IsOwnerThread()) {
      if (IsDestroyed()) return false;
      fn(context);
      return true;
    }
    auto call = std::make_shared<SentCall>();
    call->target = shared_from_this();
    call->fn = fn;
    call->context = context;
    auto answer = call->answer.get_future();
    if (!queue_->Send(call)) return false;
    if (answer.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
      // The context belongs to the caller: take the call back, or, when the
      // owner has started it, wait until it is done.
      if (!queue_->Withdraw(call)) answer.wait();
      return false;
    }
    return answer.get() != 0;
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetHandler(WindowHandler* handler) override { handler_ = handler; }
  WindowHandler* Handler() const override { return handler_; }
  void Enable(bool enable) override { SetStyleBit(WS_DISABLED, !enable); }
  void Show(bool show) override;
  void Move(const RECT& rect) override;
  void SetFocus() override;
  void Destroy() override;
  int RunModalLoop() override;
  void EndModal(int result) override {
    endModal_ = true;
    modalResult_ = result;
  }
  bool InModalLoop() const override { return inModal_; }
  void* WrapperSlot() const override { return wrapper_; }
  void SetWrapperSlot(void* wrapper, void (*release)(void*)) override {
    if (release_ != nullptr && wrapper_ != wrapper) release_(wrapper_);
    wrapper_ = wrapper;
    release_ = release;
  }
  std::intptr_t GetLong(int index) const override {
    std::lock_guard g(lock_);
    auto it = longs_.find(index);
    return it != longs_.end() ? it->second : 0;
  }
  std::intptr_t SetLong(int index, std::intptr_t value) override {
    std::lock_guard g(lock_);
    return std::exchange(longs_[index], value);
  }
  int RunPending() override;
  std::shared_ptr<Window> Shared() override { return shared_from_this(); }

  // The window procedure: the attached handler first, else the default. A
  // handler that fails is reported and answers 0; the loop goes on.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    auto keep = shared_from_this();
    try {
      return handler_ != nullptr ? handler_->WindowProc(message, wParam, lParam)
                                 : DefaultProc(message, wParam, lParam);
    } catch (...) {
      ReportFailedHandler(message);
      return 0;
    }
  }
  void AddChild(std::shared_ptr<WindowImpl> child) { children_.push_back(std::move(child)); }
  void MarkDestroyed() {
    std::lock_guard g(queue_->Lock());
    destroyed_ = true;
  }
  // Input reaches a window only while it and its parents are enabled and shown.
  bool DestroyedUnderQueueLock() const { return destroyed_; }
  bool TakesInput() const {
    for (const Window* w = this; w != nullptr; w = w->Parent())
      if (!w->IsEnabled() || !w->IsVisible()) return false;
    return true;
  }
  void NotifyParent(UINT code) {
    if (parent_ != nullptr) parent_->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id_), code), reinterpret_cast<LPARAM>(this));
  }
  LRESULT NotifyParent(NMHDR& header) {
    header.hwndFrom = this;
    header.idFrom = static_cast<std::uintptr_t>(id_);
    return parent_ != nullptr ? parent_->Send(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
  }

 protected:
  void SetStyleBit(UINT bit, bool on) {
    std::lock_guard g(lock_);
    style_ = on ? (style_ | bit) : (style_ & ~bit);
  }
  // Text of the window; true when it changed.
  bool StoreText(const std::string& text) {
    std::lock_guard g(lock_);
    if (text_ == text) return false;
    text_ = text;
    return true;
  }

  mutable std::mutex lock_;
  const WindowKind kind_;
  const int id_;
  std::string text_;
  RECT rect_;
  UINT style_;
  const HWND parent_;
  std::vector<std::shared_ptr<WindowImpl>> children_;
  const std::shared_ptr<MessageQueue> queue_;
  const std::thread::id owner_;
  WindowHandler* handler_ = nullptr;
  void* wrapper_ = nullptr;
  void (*release_)(void*) = nullptr;
  const void* smallIcon_ = nullptr;
  const void* bigIcon_ = nullptr;
  std::map<int, std::intptr_t> longs_;
  int selStart_ = 0;
  int selEnd_ = 0;
  bool destroyed_ = false;
  bool endModal_ = false;
  bool inModal_ = false;
  int modalResult_ = 0;
};

// Hands a posted message to its window as a message loop does: input to a
// window that takes none is dropped, pre-translation up the parents first.
void DeliverPosted(PostedMessage& message);

// The control a template item describes, and a report list with its header.
std::shared_ptr<WindowImpl> MakeControl(const DialogItemTemplate& item, HWND parent);
std::shared_ptr<WindowImpl> MakeListBox(int id, RECT rect, UINT style, HWND parent);
std::shared_ptr<WindowImpl> MakeListView(int id, const std::string& text, RECT rect, UINT style, HWND parent);
// A dialog frame without controls.
std::shared_ptr<WindowImpl> MakeDialogFrame(const std::string& caption, RECT rect, HWND parent);

}  // namespace platform::window_internal
