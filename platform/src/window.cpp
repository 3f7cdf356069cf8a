#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform {

namespace {

class WindowImpl;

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
  // Runs sent calls until a posted message is there; returns it.
  PostedMessage Next();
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

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<PostedMessage> posted_;
  std::deque<std::shared_ptr<SentCall>> sent_;
  HWND focus_ = nullptr;
};

std::shared_ptr<MessageQueue> CurrentQueue() {
  thread_local std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
  return queue;
}

// Open top-level windows of this copy, and the registries of other copies
// that were added.
struct OpenWindowList final : WindowRegistry {
  std::vector<std::shared_ptr<Window>> Open() const override {
    std::lock_guard g(lock);
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& w : windows)
      if (auto s = w.lock()) out.push_back(std::move(s));
    return out;
  }

  mutable std::mutex lock;
  std::condition_variable changed;
  std::vector<std::weak_ptr<Window>> windows;
  std::vector<WindowRegistry*> others;
};

OpenWindowList& TheOpenWindows() {
  static OpenWindowList list;
  return list;
}

struct Resources {
  std::mutex lock;
  std::map<int, const DialogTemplate*> templates;
  std::set<int> icons;
};

Resources& TheResources() {
  static Resources r;
  return r;
}

// Icon handles point at their resource number in a table that lives as long
// as the process.
struct IconTable {
  std::mutex lock;
  std::map<int, std::unique_ptr<int>> handles;
};

IconTable& TheIcons() {
  static IconTable t;
  return t;
}

bool IsMouseMessage(UINT m) { return m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK; }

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
    auto answer = call->answer.get_future();
    if (!queue_->Send(call)) return 0;
    return answer.get();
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

  // The window procedure: the attached handler first, else the default.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    auto keep = shared_from_this();
    return handler_ != nullptr ? handler_->WindowProc(message, wParam, lParam) : DefaultProc(message, wParam, lParam);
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
  int selStart_ = 0;
  int selEnd_ = 0;
  bool destroyed_ = false;
  bool endModal_ = false;
  bool inModal_ = false;
  int modalResult_ = 0;
};

bool MessageQueue::Send(const std::shared_ptr<SentCall>& call) {
  {
    std::lock_guard g(lock_);
    if (call->target->DestroyedUnderQueueLock()) return false;
    sent_.push_back(call);
  }
  wake_.notify_all();
  return true;
}


void MessageQueue::RunCall(const std::shared_ptr<SentCall>& call) {
  LRESULT result = 0;
  try {
    if (!call->target->IsDestroyed()) {
      if (call->fn != nullptr) {
        call->fn(call->context);
        result = 1;
      } else {
        result = call->target->Dispatch(call->message, call->wParam, call->lParam);
      }
    }
  } catch (...) {
    // The sender gets 0; the failure goes on through the owner's loop.
    call->answer.set_value(0);
    throw;
  }
  call->answer.set_value(result);
}

PostedMessage MessageQueue::Next() {
  std::unique_lock g(lock_);
  for (;;) {
    if (!sent_.empty()) {
      auto call = std::move(sent_.front());
      sent_.pop_front();
      g.unlock();
      RunCall(call);
      g.lock();
      continue;
    }
    if (!posted_.empty()) {
      PostedMessage m = std::move(posted_.front());
      posted_.pop_front();
      return m;
    }
    wake_.wait(g);
  }
}

void MessageQueue::DropCallsTo(const WindowImpl* target) {
  std::deque<std::shared_ptr<SentCall>> dropped;
  {
    std::lock_guard g(lock_);
    auto it = std::stable_partition(sent_.begin(), sent_.end(),
                                    [target](const std::shared_ptr<SentCall>& c) { return c->target.get() != target; });
    dropped.assign(std::make_move_iterator(it), std::make_move_iterator(sent_.end()));
    sent_.erase(it, sent_.end());
  }
  for (auto& c : dropped) c->answer.set_value(0);
}

LRESULT WindowImpl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      StoreText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      const std::string text = Text();
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text().size());
    case WM_SETICON: {
      std::lock_guard g(lock_);
      const void*& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
      return reinterpret_cast<LRESULT>(std::exchange(slot, reinterpret_cast<const void*>(lParam)));
    }
    case WM_CLOSE:
      Destroy();
      return 0;
    case WM_LBUTTONDOWN:
      if (IsEnabled()) SetFocus();
      return 0;
    default:
      return 0;
  }
}

void WindowImpl::Show(bool show) {
  SetStyleBit(WS_VISIBLE, show);
  if (parent_ != nullptr) return;
  OpenWindowList& list = TheOpenWindows();
  {
    std::lock_guard g(list.lock);
    auto& ws = list.windows;
    ws.erase(std::remove_if(ws.begin(), ws.end(),
                            [this](const std::weak_ptr<Window>& w) {
                              auto s = w.lock();
                              return !s || s.get() == this;
                            }),
             ws.end());
    if (show) ws.push_back(weak_from_this());
  }
  list.changed.notify_all();
}

void WindowImpl::Move(const RECT& rect) {
  bool resized = false;
  {
    std::lock_guard g(lock_);
    resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    rect_ = rect;
  }
  if (resized && kind_ == WindowKind::Dialog) {
    const RECT client = ClientRect();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<unsigned>(client.Width()), static_cast<unsigned>(client.Height())));
  }
}

void WindowImpl::SetFocus() {
  if (IsDestroyed()) return;
  HWND previous = queue_->SwapFocus(this);
  if (previous == this) return;
  if (previous != nullptr) previous->Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(this), 0);
  Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

void WindowImpl::Destroy() {
  if (IsDestroyed()) return;
  auto keep = shared_from_this();
  Dispatch(WM_DESTROY, 0, 0);
  for (auto& c : children_) c->Destroy();
  Dispatch(WM_NCDESTROY, 0, 0);
  handler_ = nullptr;
  queue_->ClearFocusIf(this);
  MarkDestroyed();
  queue_->DropCallsTo(this);
  if (parent_ == nullptr) Show(false);
  endModal_ = true;
}

int WindowImpl::RunModalLoop() {
  auto keep = shared_from_this();
  inModal_ = true;
  if (!endModal_) Show(true);
  while (!endModal_ && !IsDestroyed()) {
    PostedMessage m = queue_->Next();
    if (m.reached) {
      m.reached->set_value();
      continue;
    }
    auto target = m.target.lock();
    if (!target || target->IsDestroyed()) continue;
    if (IsMouseMessage(m.message) && !target->TakesInput()) continue;
    MSG msg{target.get(), m.message, m.wParam, m.lParam};
    bool taken = false;
    for (HWND w = target.get(); w != nullptr && !taken; w = w->Parent()) {
      WindowHandler* h = w->Handler();
      if (h != nullptr && h->PreTranslateMessage(&msg)) taken = true;
    }
    if (!taken) target->Dispatch(msg.message, msg.wParam, msg.lParam);
  }
  inModal_ = false;
  return modalResult_;
}

// ---- controls ------------------------------------------------------------

class DialogImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CLOSE:
        // The dialog manager turns closing into the Cancel command.
        Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDCANCEL), BN_CLICKED), 0);
        return 0;
      case WM_INITDIALOG:
        return TRUE;
      case WM_LBUTTONDOWN:
        return 0;
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }
};

class StaticImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) return 0;
    return WindowImpl::DefaultProc(message, wParam, lParam);
  }
};

class ButtonImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
        SetFocus();
        pressed_ = true;
        return 0;
      case WM_LBUTTONUP:
        if (std::exchange(pressed_, false)) NotifyParent(BN_CLICKED);
        return 0;
      case BM_CLICK:
        if (IsEnabled()) NotifyParent(BN_CLICKED);
        return 0;
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  bool pressed_ = false;
};

// A single-line edit: text, a caret with a selection, typing and the editing keys.
class EditImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SETTEXT:
        // Setting the text it already has changes nothing and reports nothing.
        if (!StoreText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "")) return TRUE;
        SetSelection(0, 0);
        NotifyParent(EN_CHANGE);
        return TRUE;
      case WM_SETFOCUS: {
        // The caret stands after the last character when the focus comes in.
        const int end = static_cast<int>(Text().size());
        SetSelection(end, end);
        NotifyParent(EN_SETFOCUS);
        return 0;
      }
      case WM_KILLFOCUS:
        NotifyParent(EN_KILLFOCUS);
        return 0;
      case EM_SETSEL: {
        const int length = static_cast<int>(Text().size());
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        if (start < 0) {
          std::lock_guard g(lock_);
          selStart_ = selEnd_;
          return 0;
        }
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
        SetSelection(start, end);
        return 0;
      }
      case EM_GETSEL: {
        std::lock_guard g(lock_);
        return static_cast<LRESULT>(MAKELPARAM(static_cast<unsigned>(std::min(selStart_, selEnd_)),
                                               static_cast<unsigned>(std::max(selStart_, selEnd_))));
      }
      case WM_CHAR:
        return OnChar(static_cast<unsigned char>(wParam & 0xFF));
      case WM_KEYDOWN:
        return OnKey(wParam);
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  void SetSelection(int start, int end) {
    std::lock_guard g(lock_);
    selStart_ = start;
    selEnd_ = end;
  }
  // Replaces the selection (or, when it is empty, `before` characters before
  // the caret and `after` after it) by `insert`; reports a change.
  void Edit(const std::string& insert, int before, int after) {
    bool changed = false;
    {
      std::lock_guard g(lock_);
      int from = std::min(selStart_, selEnd_);
      int to = std::max(selStart_, selEnd_);
      if (from == to) {
        from = std::max(0, from - before);
        to = std::min(static_cast<int>(text_.size()), to + after);
      }
      std::string next = text_;
      next.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), insert);
      changed = next != text_;
      text_ = std::move(next);
      selStart_ = selEnd_ = from + static_cast<int>(insert.size());
    }
    if (changed) NotifyParent(EN_CHANGE);
  }
  LRESULT OnChar(unsigned char ch) {
    if (ch == static_cast<unsigned char>(VK_BACK)) {
      Edit("", 1, 0);
    } else if (ch >= 0x20 && ch != 0x7F) {
      Edit(std::string(1, static_cast<char>(ch)), 0, 0);
    }
    return 0;
  }
  LRESULT OnKey(WPARAM key) {
    const int length = static_cast<int>(Text().size());
    int caret = Caret();
    switch (key) {
      case VK_END: caret = length; break;
      case VK_HOME: caret = 0; break;
      case VK_LEFT: caret = std::max(0, caret - 1); break;
      case VK_RIGHT: caret = std::min(length, caret + 1); break;
      case VK_DELETE: Edit("", 0, 1); return 0;
      case VK_BACK: Edit("", 1, 0); return 0;
      default: return 0;
    }
    SetSelection(caret, caret);
    return 0;
  }
};

class ListViewImpl;

// The header of a report list: child 0 of the list; a click on an item
// reports HDN_ITEMCLICK to the list.
class HeaderImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int pressedColumn_ = -1;
};

struct ListColumn {
  std::string text;
  int width = 0;
};

// An owner-data report list with single selection: it keeps the item count,
// the selection, the focused item and the top row; texts come from the
// parent through LVN_GETDISPINFO.
class ListViewImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  HWND HeaderWindow() const { return Child(0); }
  int ColumnCount() const {
    std::lock_guard g(lock_);
    return static_cast<int>(columns_.size());
  }
  // Index of the column at x in list client coordinates, or -1.
  int ColumnAt(int x) const {
    std::lock_guard g(lock_);
    int left = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (x >= left && x < left + columns_[i].width) return static_cast<int>(i);
      left += columns_[i].width;
    }
    return -1;
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case LVM_INSERTCOLUMNA: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
      case LVM_DELETECOLUMN: {
        std::lock_guard g(lock_);
        if (wParam >= columns_.size()) return FALSE;
        columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(wParam));
        return TRUE;
      }
      case LVM_GETCOLUMNA: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
      case LVM_GETCOLUMNWIDTH: {
        std::lock_guard g(lock_);
        return wParam < columns_.size() ? columns_[wParam].width : 0;
      }
      case LVM_GETHEADER: return reinterpret_cast<LRESULT>(HeaderWindow());
      case LVM_SETITEMCOUNT: {
        std::lock_guard g(lock_);
        count_ = static_cast<int>(std::max<std::intptr_t>(0, static_cast<std::intptr_t>(wParam)));
        if (selected_ >= count_) selected_ = -1;
        if (focused_ >= count_) focused_ = -1;
        top_ = std::max(0, std::min(top_, count_ - 1));
        return TRUE;
      }
      case LVM_DELETEALLITEMS: {
        std::lock_guard g(lock_);
        count_ = 0;
        selected_ = focused_ = -1;
        top_ = 0;
        return TRUE;
      }
      case LVM_GETITEMCOUNT: {
        std::lock_guard g(lock_);
        return count_;
      }
      case LVM_GETNEXTITEM: return NextItem(static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<UINT>(lParam));
      case LVM_SETITEMSTATE: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr) return FALSE;
        return SetState(static_cast<int>(static_cast<std::intptr_t>(wParam)), item->state, item->stateMask);
      }
      case LVM_GETITEMSTATE: return static_cast<LRESULT>(StateOf(static_cast<int>(wParam)) & static_cast<UINT>(lParam));
      case LVM_GETITEMRECT: return ItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
      case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr) return -1;
        info->iItem = HitTest(info->pt);
        info->flags = info->iItem >= 0 ? static_cast<UINT>(LVHT_ONITEM) : 0u;
        return info->iItem;
      }
      case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wParam), lParam != 0);
      case LVM_GETTOPINDEX: {
        std::lock_guard g(lock_);
        return top_;
      }
      case LVM_GETCOUNTPERPAGE: return RowsPerPage();
      case LVM_GETITEMTEXTA: return ItemText(static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        std::lock_guard g(lock_);
        const UINT mask = wParam == 0 ? ~0u : static_cast<UINT>(wParam);
        return static_cast<LRESULT>(std::exchange(exStyle_, (exStyle_ & ~mask) | (static_cast<UINT>(lParam) & mask)));
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE: {
        std::lock_guard g(lock_);
        return static_cast<LRESULT>(exStyle_);
      }
      case WM_LBUTTONDOWN: {
        SetFocus();
        const int row = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (row >= 0) {
          SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          EnsureVisible(row, false);
        } else {
          SetState(-1, 0, LVIS_SELECTED);
        }
        return 0;
      }
      case WM_LBUTTONDBLCLK: {
        NMHDR header;
        header.code = NM_DBLCLK;
        NotifyParent(header);
        return 0;
      }
      case WM_KEYDOWN: return OnKey(wParam);
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  LRESULT InsertColumn(int index, const LVCOLUMNA* column) {
    if (column == nullptr) return -1;
    std::lock_guard g(lock_);
    index = std::clamp(index, 0, static_cast<int>(columns_.size()));
    columns_.insert(columns_.begin() + index,
                    ListColumn{(column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr ? column->pszText : "",
                               (column->mask & LVCF_WIDTH) != 0 ? column->cx : 0});
    return index;
  }
  LRESULT GetColumn(int index, LVCOLUMNA* column) {
    std::lock_guard g(lock_);
    if (column == nullptr || index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
    column->cx = columns_[static_cast<std::size_t>(index)].width;
    char* out = const_cast<char*>(column->pszText);
    if ((column->mask & LVCF_TEXT) != 0 && out != nullptr && column->cchTextMax > 0) {
      const std::string& text = columns_[static_cast<std::size_t>(index)].text;
      const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(column->cchTextMax - 1));
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
    }
    return TRUE;
  }
  LRESULT NextItem(int start, UINT flags) {
    std::lock_guard g(lock_);
    if ((flags & LVNI_SELECTED) != 0) return selected_ > start ? selected_ : -1;
    return start + 1 < count_ ? start + 1 : -1;
  }
  UINT StateOf(int row) const {
    std::lock_guard g(lock_);
    UINT state = 0;
    if (row >= 0 && row == selected_) state |= LVIS_SELECTED;
    if (row >= 0 && row == focused_) state |= LVIS_FOCUSED;
    return state;
  }
  // Sets the state bits in mask of one row (-1: every row); with one
  // selection at most, selecting a row deselects the other. Each row whose
  // state changed is reported with LVN_ITEMCHANGED, the deselected first.
  LRESULT SetState(int row, UINT state, UINT mask) {
    struct Change {
      int row;
      UINT before;
      UINT after;
    };
    std::vector<Change> changes;
    {
      std::lock_guard g(lock_);
      if (row >= count_ || row < -1) return FALSE;
      auto stateOf = [this](int r) {
        return (r == selected_ ? LVIS_SELECTED : 0u) | (r == focused_ ? LVIS_FOCUSED : 0u);
      };
      std::set<int> touched{selected_, focused_};
      if (row >= 0) touched.insert(row);
      std::map<int, UINT> before;
      for (int r : touched)
        if (r >= 0) before[r] = stateOf(r);
      if ((mask & LVIS_SELECTED) != 0) {
        if ((state & LVIS_SELECTED) != 0 && row >= 0) selected_ = row;
        else if ((state & LVIS_SELECTED) == 0 && (row == -1 || row == selected_)) selected_ = -1;
      }
      if ((mask & LVIS_FOCUSED) != 0) {
        if ((state & LVIS_FOCUSED) != 0 && row >= 0) focused_ = row;
        else if ((state & LVIS_FOCUSED) == 0 && (row == -1 || row == focused_)) focused_ = -1;
      }
      for (const auto& [r, was] : before)
        if (stateOf(r) != was) changes.push_back(Change{r, was, stateOf(r)});
      std::stable_partition(changes.begin(), changes.end(), [](const Change& c) { return (c.after & LVIS_SELECTED) == 0; });
    }
    for (const Change& c : changes) {
      NMLISTVIEW nm;
      nm.hdr.code = LVN_ITEMCHANGED;
      nm.iItem = c.row;
      nm.uChanged = LVIF_STATE;
      nm.uOldState = c.before;
      nm.uNewState = c.after;
      NotifyParent(nm.hdr);
    }
    return TRUE;
  }
  int RowsPerPage() const {
    const RECT client = ClientRect();
    return std::max(0, (client.Height() - kListHeaderHeight) / kListRowHeight);
  }
  LRESULT ItemRect(int row, RECT* rect) {
    std::lock_guard g(lock_);
    if (rect == nullptr || row < 0 || row >= count_) return FALSE;
    int width = 0;
    for (const auto& c : columns_) width += c.width;
    rect->left = 0;
    rect->right = width;
    rect->top = kListHeaderHeight + (row - top_) * kListRowHeight;
    rect->bottom = rect->top + kListRowHeight;
    return TRUE;
  }
  int HitTest(POINT pt) const {
    const RECT client = ClientRect();
    std::lock_guard g(lock_);
    if (pt.x < 0 || pt.x >= client.Width() || pt.y < kListHeaderHeight || pt.y >= client.Height()) return -1;
    const int row = top_ + (pt.y - kListHeaderHeight) / kListRowHeight;
    return row < count_ ? row : -1;
  }
  LRESULT EnsureVisible(int row, bool partialOk) {
    const int perPage = RowsPerPage();
    const RECT client = ClientRect();
    const bool partRow = (client.Height() - kListHeaderHeight) % kListRowHeight != 0;
    std::lock_guard g(lock_);
    if (row < 0 || row >= count_) return FALSE;
    const int page = std::max(1, perPage);
    if (row < top_) {
      top_ = row;
    } else if (row >= top_ + page) {
      if (!(partialOk && partRow && row == top_ + page)) top_ = row - page + 1;
    }
    top_ = std::max(0, std::min(top_, std::max(0, count_ - page)));
    return TRUE;
  }
  LRESULT ItemText(int row, LVITEMA* item) {
    if (item == nullptr || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
    char* buffer = item->pszText;
    const int size = item->cchTextMax;
    buffer[0] = '\0';
    {
      std::lock_guard g(lock_);
      if (row < 0 || row >= count_) return 0;
    }
    NMLVDISPINFOA info;
    info.hdr.code = LVN_GETDISPINFOA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = item->iSubItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = size;
    NotifyParent(info.hdr);
    // A handler may point at a text of its own instead of filling the buffer.
    if (info.item.pszText != nullptr && info.item.pszText != buffer) {
      const std::size_t n = strnlen(info.item.pszText, static_cast<std::size_t>(size - 1));
      std::memmove(buffer, info.item.pszText, n);
      buffer[n] = '\0';
    }
    buffer[size - 1] = '\0';
    return static_cast<LRESULT>(std::strlen(buffer));
  }
  LRESULT OnKey(WPARAM key) {
    if (key == VK_RETURN) {
      NMHDR header;
      header.code = NM_RETURN;
      NotifyParent(header);
      return 0;
    }
    int count = 0;
    int from = -1;
    {
      std::lock_guard g(lock_);
      count = count_;
      from = focused_ >= 0 ? focused_ : selected_;
    }
    if (count == 0) return 0;
    int to = from;
    switch (key) {
      case VK_UP: to = from < 0 ? 0 : std::max(0, from - 1); break;
      case VK_DOWN: to = from < 0 ? 0 : std::min(count - 1, from + 1); break;
      case VK_HOME: to = 0; break;
      case VK_END: to = count - 1; break;
      default: return 0;
    }
    SetState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(to, false);
    return 0;
  }

  std::vector<ListColumn> columns_;
  int count_ = 0;
  int selected_ = -1;
  int focused_ = -1;
  int top_ = 0;
  UINT exStyle_ = 0;
};

LRESULT HeaderImpl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* list = static_cast<ListViewImpl*>(parent_);
  switch (message) {
    case HDM_GETITEMCOUNT:
      return list->ColumnCount();
    case WM_LBUTTONDOWN:
      pressedColumn_ = list->ColumnAt(GET_X_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP: {
      const int column = std::exchange(pressedColumn_, -1);
      if (column < 0 || column != list->ColumnAt(GET_X_LPARAM(lParam))) return 0;
      NMHEADERA nm;
      nm.hdr.code = HDN_ITEMCLICKA;
      nm.iItem = column;
      NotifyParent(nm.hdr);
      return 0;
    }
    default:
      return WindowImpl::DefaultProc(message, wParam, lParam);
  }
}

std::shared_ptr<WindowImpl> MakeControl(const DialogItemTemplate& item, HWND parent) {
  const RECT rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
  const UINT style = (item.style & ~WS_VISIBLE) | WS_VISIBLE;
  const std::string text = item.text != nullptr ? item.text : "";
  switch (item.kind) {
    case WindowKind::Edit: return std::make_shared<EditImpl>(item.kind, item.id, text, rect, style, parent);
    case WindowKind::Button: return std::make_shared<ButtonImpl>(item.kind, item.id, text, rect, style, parent);
    case WindowKind::ListView: {
      auto list = std::make_shared<ListViewImpl>(item.kind, item.id, text, rect, style, parent);
      const RECT client = list->ClientRect();
      list->AddChild(std::make_shared<HeaderImpl>(WindowKind::Header, 0, "", RECT{0, 0, client.Width(), kListHeaderHeight},
                                                  WS_VISIBLE, list.get()));
      return list;
    }
    default: return std::make_shared<StaticImpl>(item.kind, item.id, text, rect, style, parent);
  }
}

}  // namespace

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
  const int left = x * kDialogBaseUnitX / 4;
  const int top = y * kDialogBaseUnitY / 8;
  return RECT{left, top, left + cx * kDialogBaseUnitX / 4, top + cy * kDialogBaseUnitY / 8};
}

std::shared_ptr<Window> CreateDialogWindow(const DialogTemplate& t, HWND parent) {
  const RECT rect = DialogUnitsToPixels(0, 0, t.cx, t.cy);
  auto dialog = std::make_shared<DialogImpl>(WindowKind::Dialog, 0, t.caption != nullptr ? t.caption : "", rect, 0u, parent);
  for (int i = 0; i < t.itemCount; ++i) dialog->AddChild(MakeControl(t.items[i], dialog.get()));
  return dialog;
}

void RegisterDialogTemplate(const DialogTemplate* t) {
  if (t == nullptr) return;
  Resources& r = TheResources();
  std::lock_guard g(r.lock);
  r.templates[t->resourceId] = t;
}

const DialogTemplate* FindDialogTemplate(int resourceId) {
  Resources& r = TheResources();
  std::lock_guard g(r.lock);
  auto it = r.templates.find(resourceId);
  return it != r.templates.end() ? it->second : nullptr;
}

void RegisterIconResource(int resourceId) {
  Resources& r = TheResources();
  std::lock_guard g(r.lock);
  r.icons.insert(resourceId);
}

HICON LoadIcon(int resourceId) {
  {
    Resources& r = TheResources();
    std::lock_guard g(r.lock);
    if (r.icons.count(resourceId) == 0) return nullptr;
  }
  IconTable& t = TheIcons();
  std::lock_guard g(t.lock);
  auto& slot = t.handles[resourceId];
  if (!slot) slot = std::make_unique<int>(resourceId);
  return slot.get();
}

int IconResourceId(HICON icon) { return icon != nullptr ? *static_cast<const int*>(icon) : 0; }

void DestroyIcon(HICON) {}

WindowRegistry* ThisCopysWindowRegistry() { return &TheOpenWindows(); }

void AddWindowRegistry(WindowRegistry* registry) {
  OpenWindowList& list = TheOpenWindows();
  std::lock_guard g(list.lock);
  if (registry == nullptr || registry == &list) return;
  if (std::find(list.others.begin(), list.others.end(), registry) == list.others.end()) list.others.push_back(registry);
}

std::vector<std::shared_ptr<Window>> OpenWindows() {
  OpenWindowList& list = TheOpenWindows();
  std::vector<WindowRegistry*> others;
  {
    std::lock_guard g(list.lock);
    others = list.others;
  }
  std::vector<std::shared_ptr<Window>> out;
  for (WindowRegistry* r : others) {
    auto theirs = r->Open();
    out.insert(out.end(), theirs.begin(), theirs.end());
  }
  auto own = list.Open();
  out.insert(out.end(), own.begin(), own.end());
  return out;
}

std::shared_ptr<Window> FindOpenWindow(const std::string& caption, int timeoutMs) {
  // Another copy's windows change without telling this one: look again now and then.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  OpenWindowList& list = TheOpenWindows();
  for (;;) {
    const auto open = OpenWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if ((*it)->Text() == caption) return *it;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return nullptr;
    std::unique_lock g(list.lock);
    list.changed.wait_for(g, std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(10)));
  }
}

HWND GetFocus() { return CurrentQueue()->Focus(); }

namespace {

// The next control after `from` that takes the focus with Tab, wrapping.
HWND NextTabStop(HWND dialog, HWND from) {
  const std::vector<HWND> controls = dialog->Children();
  if (controls.empty()) return nullptr;
  std::size_t start = controls.size() - 1;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == from) start = i;
  for (std::size_t step = 1; step <= controls.size(); ++step) {
    HWND c = controls[(start + step) % controls.size()];
    if ((c->Style() & WS_TABSTOP) != 0 && c->IsEnabled() && c->IsVisible()) return c;
  }
  return nullptr;
}

}  // namespace

bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (dialog == nullptr || msg == nullptr || msg->message != WM_KEYDOWN) return false;
  HWND focus = dialog->Focus();
  switch (msg->wParam) {
    case VK_RETURN:
      if (focus != nullptr && focus->Kind() == WindowKind::Button && focus->IsEnabled() && focus->IsVisible()) {
        focus->Send(BM_CLICK, 0, 0);
      } else {
        HWND ok = dialog->Child(IDOK);
        dialog->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDOK), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      }
      return true;
    case VK_ESCAPE:
      dialog->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDCANCEL), BN_CLICKED),
                   reinterpret_cast<LPARAM>(dialog->Child(IDCANCEL)));
      return true;
    case VK_TAB:
      if (HWND next = NextTabStop(dialog, focus)) next->SetFocus();
      return true;
    default:
      return false;
  }
}

}  // namespace platform

platform::WindowRegistry* OstrelWindowRegistry() { return platform::ThisCopysWindowRegistry(); }
