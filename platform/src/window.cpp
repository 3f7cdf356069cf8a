/*
 * Delivers messages to windows, tracks the open ones and holds the registered dialog templates and
 * icons. Each thread has a MessageQueue with two lanes: sent calls, which get an answer, run
 * before posted messages. Next, TryNext and AwaitAnswer all run sent calls, so a thread that waits
 * for an answer still serves the others. RunModalLoop and RunPending hand posted messages to
 * DeliverPosted, which offers them to the handlers up the parent chain before Dispatch. Showing,
 * hiding or destroying a top-level window updates the list that FindOpenWindow searches and waits
 * on.
 */
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <string>

#include "platform/libexception.h"
#include "window_impl.h"

namespace platform {

namespace window_internal {

// Made on a thread's first call. Shared ownership lets a queue outlive its thread while something
// still holds it.
std::shared_ptr<MessageQueue> CurrentQueue() {
  thread_local std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
  return queue;
}

namespace {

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
  // Weak, so that being listed keeps no window alive.
  std::vector<std::weak_ptr<Window>> windows;
  // Not owned, and nothing here takes one out again, so an added registry must stay valid for as
  // long as OpenWindows may run.
  std::vector<WindowRegistry*> others;
};

OpenWindowList& TheOpenWindows() {
  static OpenWindowList list;
  return list;
}

struct Resources {
  std::mutex lock;
  std::map<int, const DialogTemplate*> templates;
  std::map<std::string, const DialogTemplate*> named;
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

// The messages DeliverPosted withholds from a window that takes no input.
bool IsInputMessage(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_KEYDOWN || m == WM_KEYUP ||
         m == WM_CHAR;
}

}  // namespace

// The old entry goes first, so a window shown twice is listed once and moves to the end, where
// FindOpenWindow looks first. Entries whose window has gone are cleared on the way.
void ListAsOpen(WindowImpl* window, bool open) {
  OpenWindowList& list = TheOpenWindows();
  {
    std::lock_guard g(list.lock);
    auto& ws = list.windows;
    ws.erase(std::remove_if(ws.begin(), ws.end(),
                            [window](const std::weak_ptr<Window>& w) {
                              auto s = w.lock();
                              return !s || s.get() == window;
                            }),
             ws.end());
    if (open) ws.push_back(window->weak_from_this());
  }
  list.changed.notify_all();
}

// Call it only from a catch block: the bare throw raises the current exception again to sort it by
// type, and with none in flight it ends the process.
void ReportFailedHandler(UINT message) {
  std::string what = "unknown failure";
  try {
    throw;
  } catch (CLibException* e) {
    what = e != nullptr ? e->Message() : what;
    // Thrown by pointer, so it is let go here, after its message has been copied.
    if (e != nullptr) e->Delete();
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "window message 0x%04x: handler failed: %s\n", static_cast<unsigned>(message), what.c_str());
}

bool MessageQueue::Send(const std::shared_ptr<SentCall>& call) {
  {
    // Test and insertion share one lock. Destroy marks the window before it calls DropCallsTo, so
    // a call that got in ahead of the mark is still answered there if it has not run yet.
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
    // A target destroyed while the call was queued runs nothing, and the sender gets 0. A function
    // call answers 1.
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
    Answer(call, 0);
    throw;
  }
  Answer(call, result);
}

void MessageQueue::Answer(const std::shared_ptr<SentCall>& call, LRESULT result) {
  // A promise takes one value only, so each call may be answered just once. Callers take it off
  // sent_ before they run or drop it.
  call->answer.set_value(result);
  if (call->sender) {
    // Taken and let go so that a sender between its check and its wait
    // cannot miss the wake-up.
    { std::lock_guard g(call->sender->lock_); }
    call->sender->wake_.notify_all();
  }
}

// Serves calls sent to this thread while it waits; otherwise two threads that send to each other
// would both wait for good. Posted messages stay queued until a loop fetches them.
LRESULT MessageQueue::AwaitAnswer(std::future<LRESULT>& answer) {
  std::unique_lock g(lock_);
  while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    if (sent_.empty()) {
      wake_.wait(g);
      continue;
    }
    auto call = std::move(sent_.front());
    sent_.pop_front();
    // RunCall may run a handler that sends or posts, which needs this lock free.
    g.unlock();
    RunCall(call);
    g.lock();
  }
  g.unlock();
  return answer.get();
}

PostedMessage MessageQueue::Next() {
  std::unique_lock g(lock_);
  for (;;) {
    if (!sent_.empty()) {
      auto call = std::move(sent_.front());
      sent_.pop_front();
      g.unlock();
      RunCall(call);
      // An empty message: the loop looks at its end conditions again, as
      // the call may have ended it.
      return PostedMessage{};
    }
    if (!posted_.empty()) {
      PostedMessage m = std::move(posted_.front());
      posted_.pop_front();
      return m;
    }
    wake_.wait(g);
  }
}

// Keeps the order of Next but does not wait. A sent call that was run counts as a message, so it
// returns true with an empty one.
bool MessageQueue::TryNext(PostedMessage& message) {
  std::unique_lock g(lock_);
  if (!sent_.empty()) {
    auto call = std::move(sent_.front());
    sent_.pop_front();
    g.unlock();
    RunCall(call);
    message = PostedMessage{};
    return true;
  }
  if (posted_.empty()) return false;
  message = std::move(posted_.front());
  posted_.pop_front();
  return true;
}

void MessageQueue::DropCallsTo(const WindowImpl* target) {
  std::deque<std::shared_ptr<SentCall>> dropped;
  {
    std::lock_guard g(lock_);
    // The calls to other windows keep their order.
    auto it = std::stable_partition(sent_.begin(), sent_.end(),
                                    [target](const std::shared_ptr<SentCall>& c) { return c->target.get() != target; });
    dropped.assign(std::make_move_iterator(it), std::make_move_iterator(sent_.end()));
    sent_.erase(it, sent_.end());
  }
  // Answered after lock_ is let go, as Answer takes the sender's queue lock and holding two queue
  // locks at once could deadlock.
  for (auto& c : dropped) Answer(c, 0);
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
      // wParam counts the closing zero: with 4 and the text "Hello", "Hel" is copied and 3
      // returned.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text().size());
    case WM_SETICON: {
      std::lock_guard g(lock_);
      // The previous icon is returned. Any wParam but ICON_BIG picks the small one.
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
  if (parent_ == nullptr) ListAsOpen(this, show);
}

void WindowImpl::Move(const RECT& rect) {
  bool resized = false;
  {
    std::lock_guard g(lock_);
    resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    rect_ = rect;
  }
  // A move without a change of size sends nothing. The message goes out with lock_ free, so its
  // handler can call back into the window.
  if (resized && kind_ == WindowKind::Dialog) {
    const RECT client = ClientRect();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<unsigned>(client.Width()), static_cast<unsigned>(client.Height())));
  }
}

void WindowImpl::SetFocus() {
  if (IsDestroyed()) return;
  // Swapped before either message goes out, so the queue already names this window when the
  // handlers run.
  HWND previous = queue_->SwapFocus(this);
  if (previous == this) return;
  if (previous != nullptr) previous->Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(this), 0);
  Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

void WindowImpl::Destroy() {
  if (IsDestroyed()) return;
  // Handlers may drop the last outside reference, and this one keeps the window alive to the end
  // of the call.
  auto keep = shared_from_this();
  // WM_DESTROY arrives before the children are destroyed, WM_NCDESTROY after. The handler is
  // cleared only then, and the window is marked destroyed before its waiting calls are dropped, so
  // that no new call slips in behind them.
  Dispatch(WM_DESTROY, 0, 0);
  for (auto& c : children_) c->Destroy();
  Dispatch(WM_NCDESTROY, 0, 0);
  handler_ = nullptr;
  queue_->ClearFocusIf(this);
  MarkDestroyed();
  queue_->DropCallsTo(this);
  // Takes the window off the open list and wakes FindOpenWindow.
  if (parent_ == nullptr) Show(false);
  endModal_ = true;
}

int WindowImpl::RunModalLoop() {
  auto keep = shared_from_this();
  inModal_ = true;
  // If the loop was ended before it began, the window is not shown and modalResult_ is returned at
  // once.
  if (!endModal_) Show(true);
  while (!endModal_ && !IsDestroyed()) {
    PostedMessage m = queue_->Next();
    DeliverPosted(m);
  }
  inModal_ = false;
  return modalResult_;
}

// The count takes in sent calls, and posted messages that DeliverPosted then discards.
int WindowImpl::RunPending() {
  auto keep = shared_from_this();
  int handled = 0;
  PostedMessage m;
  while (queue_->TryNext(m)) {
    DeliverPosted(m);
    ++handled;
  }
  return handled;
}

void DeliverPosted(PostedMessage& m) {
  // Such a message is a marker: setting the value tells whoever waits that the queue has been
  // worked off up to here.
  if (m.reached) {
    m.reached->set_value();
    return;
  }
  // Held weakly, so a message for a window that has gone is dropped, as is the empty one from
  // Next, which has no target.
  auto target = m.target.lock();
  if (!target || target->IsDestroyed()) return;
  if (IsInputMessage(m.message) && !target->TakesInput()) return;
  MSG msg{target.get(), m.message, m.wParam, m.lParam};
  // The first handler to return true takes the message. All share one msg, so changes made by a
  // handler that returns false reach the next one and Dispatch.
  for (HWND w = target.get(); w != nullptr; w = w->Parent()) {
    WindowHandler* h = w->Handler();
    if (h != nullptr && h->PreTranslateMessage(&msg)) return;
  }
  target->Dispatch(msg.message, msg.wParam, msg.lParam);
}

}  // namespace window_internal

using namespace window_internal;

// The size is scaled on its own and added to the scaled corner, so equal controls stay equal
// wherever they lie. With a base of 6, x = 1 and cx = 1 give left 1 and right 2; scaling their sum
// would give 3.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
  const int left = x * kDialogBaseUnitX / 4;
  const int top = y * kDialogBaseUnitY / 8;
  return RECT{left, top, left + cx * kDialogBaseUnitX / 4, top + cy * kDialogBaseUnitY / 8};
}

std::shared_ptr<Window> CreateDialogWindow(const DialogTemplate& t, HWND parent) {
  const RECT rect = DialogUnitsToPixels(0, 0, t.cx, t.cy);
  auto dialog = window_internal::MakeDialogFrame(t.caption != nullptr ? t.caption : "", rect, parent);
  for (int i = 0; i < t.itemCount; ++i) dialog->AddChild(window_internal::MakeControl(t.items[i], dialog.get()));
  return dialog;
}

void RegisterDialogTemplate(const DialogTemplate* t) {
  if (t == nullptr) return;
  Resources& r = TheResources();
  std::lock_guard g(r.lock);
  // A template with a name is filed under the name alone. A later one under the same key replaces
  // the earlier, and the pointers are not owned.
  if (t->resourceName != nullptr)
    r.named[t->resourceName] = t;
  else
    r.templates[t->resourceId] = t;
}

const DialogTemplate* FindDialogTemplate(const std::string& resourceName) {
  Resources& r = TheResources();
  std::lock_guard g(r.lock);
  auto it = r.named.find(resourceName);
  return it != r.named.end() ? it->second : nullptr;
}

// The address only serves to tell this copy from others; a lookup with another handle finds
// nothing.
HINSTANCE ThisModuleInstance() { return &TheResources(); }

const DialogTemplate* FindDialogTemplate(HINSTANCE module, const std::string& resourceName) {
  return module != nullptr && module == ThisModuleInstance() ? FindDialogTemplate(resourceName) : nullptr;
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
  // The number is allocated once, so repeated loads give the same handle.
  auto& slot = t.handles[resourceId];
  if (!slot) slot = std::make_unique<int>(resourceId);
  return slot.get();
}

// Reads through the handle, so it must be null or come from LoadIcon.
int IconResourceId(HICON icon) { return icon != nullptr ? *static_cast<const int*>(icon) : 0; }

// The table owns the handles and repeated loads share them, so freeing one would break the rest.
void DestroyIcon(HICON) {}

WindowRegistry* ThisCopysWindowRegistry() { return &TheOpenWindows(); }

void AddWindowRegistry(WindowRegistry* registry) {
  OpenWindowList& list = TheOpenWindows();
  std::lock_guard g(list.lock);
  // Adding this list to itself, or another one twice, would make OpenWindows report windows twice.
  if (registry == nullptr || registry == &list) return;
  if (std::find(list.others.begin(), list.others.end(), registry) == list.others.end()) list.others.push_back(registry);
}

std::vector<std::shared_ptr<Window>> OpenWindows() {
  OpenWindowList& list = TheOpenWindows();
  // Copied so that the lock is free while other registries are asked, and for list.Open() below,
  // which takes it again.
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
  // Own windows go last, so FindOpenWindow, which searches from the end, prefers them.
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
    // Tested after the search, so a timeout of 0 still looks once.
    if (now >= until) return nullptr;
    std::unique_lock g(list.lock);
    // A change signalled between the search and this wait is missed, which delays the next look by
    // about 10 ms at most.
    list.changed.wait_for(g, std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(10)));
  }
}

HWND GetFocus() { return CurrentQueue()->Focus(); }

namespace {

// The next control after `from` that takes the focus with Tab, wrapping.
HWND NextTabStop(HWND dialog, HWND from) {
  const std::vector<HWND> controls = dialog->Children();
  if (controls.empty()) return nullptr;
  // If `from` is null or not among the controls, the search begins with the first one.
  std::size_t start = controls.size() - 1;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == from) start = i;
  // A full circle that ends on `from` itself: with three controls and `from` at 1, the order is 2,
  // 0, 1.
  for (std::size_t step = 1; step <= controls.size(); ++step) {
    HWND c = controls[(start + step) % controls.size()];
    if ((c->Style() & WS_TABSTOP) != 0 && c->IsEnabled() && c->IsVisible()) return c;
  }
  return nullptr;
}

}  // namespace

// True means the key has been used up and needs no further delivery.
bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (dialog == nullptr || msg == nullptr || msg->message != WM_KEYDOWN) return false;
  HWND focus = dialog->Focus();
  switch (msg->wParam) {
    case VK_RETURN:
      // Return clicks the focused button if it can be used; otherwise it acts as the IDOK command.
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
      // Tab is used up even when no control can take the focus.
      if (HWND next = NextTabStop(dialog, focus)) next->SetFocus();
      return true;
    default:
      return false;
  }
}

}  // namespace platform

// Gives this copy's list outside the namespace, in the form AddWindowRegistry takes.
platform::WindowRegistry* OstrelWindowRegistry() { return platform::ThisCopysWindowRegistry(); }
