/*
 * Works a dialog by queueing input messages to its controls and reads its state back. An action
 * resolves a control id to a window, then goes through PostTo, which posts one message and settles
 * before the next step, or through Invoke when the work must run on the owner's thread. Reads that
 * need an answer to a message go through SendTo, which shares one time limit and the timed-out
 * flag; captions, texts and rectangles are asked of the window object directly. Row clicks first
 * ask the list for the row's rectangle, so they depend on what is scrolled into view.
 */
#include "testing/window_driver.h"

#include <chrono>
#include <algorithm>
#include <thread>

namespace testkit {

using namespace platform;

namespace {

// Limit in milliseconds for actions and settling; SetReadLimit does not change it, as it governs
// SendTo alone.
constexpr int kWaitMs = 30000;

// Invoke passes one context pointer, so each call made on the owner's thread packs its arguments
// in a struct like this.
struct MoveRequest {
  Window* window;
  RECT rect;
};

void MoveOnOwner(void* context) {
  auto* r = static_cast<MoveRequest*>(context);
  r->window->Move(r->rect);
}

struct FocusRequest {
  Window* window;
};

void FocusOnOwner(void* context) { static_cast<FocusRequest*>(context)->window->SetFocus(); }

// SendOnOwner fills result, which counts only when Invoke reports success.
struct SendRequest {
  HWND target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
};

void SendOnOwner(void* context) {
  auto* r = static_cast<SendRequest*>(context);
  r->result = r->target->Send(r->message, r->wParam, r->lParam);
}

// A missing control is not a list box, so callers fall to the report-list branch, where SendTo
// answers 0 for null.
bool IsListBox(HWND list) { return list != nullptr && list->Kind() == WindowKind::ListBox; }

// Packs x into the low word and y into the high word: (2, 30) gives 30 * 65536 + 2 = 1966082.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

}  // namespace

WindowDriver WindowDriver::Find(const std::string& caption, int timeoutMs) {
  return WindowDriver(FindOpenWindow(caption, timeoutMs));
}

HWND WindowDriver::Control(int id) const { return dialog_ ? dialog_->Child(id) : nullptr; }

bool WindowDriver::WaitClosed(int timeoutMs) const {
  // An empty driver counts as closed, so check Found first when the dialog must have opened.
  if (!dialog_) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!dialog_->IsDestroyed()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

namespace {

// On the window's own thread the driver runs the queue itself; from another
// thread it waits for the owner's loop.
bool SettleOn(HWND window) {
  if (window->IsOwnerThread()) {
    window->RunPending();
    return true;
  }
  return window->WaitIdle(kWaitMs);
}

}  // namespace

bool WindowDriver::Settle() const { return dialog_ && SettleOn(dialog_.get()); }

// False can also mean that the message was posted but the loop did not become idle in time.
bool WindowDriver::PostTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  return target != nullptr && target->Post(message, wParam, lParam) && SettleOn(target);
}

LRESULT WindowDriver::SendTo(HWND target, UINT message, WPARAM wParam, LPARAM lParam) const {
  if (target == nullptr) return 0;
  SendRequest request{target, message, wParam, lParam, 0};
  if (target->Invoke(&SendOnOwner, &request, readLimitMs_)) return request.result;
  // A target destroyed meanwhile is no timeout: the read still answers 0 but leaves the flag
  // alone. Once set, the flag stays set.
  if (!target->IsDestroyed()) timedOut_ = true;
  return 0;
}

HWND WindowDriver::FocusWindow() const {
  HWND focus = dialog_ ? dialog_->Focus() : nullptr;
  // With no focused window, keys go to the dialog itself; for an empty driver this is null, which
  // PostTo refuses.
  return focus != nullptr ? focus : dialog_.get();
}

bool WindowDriver::Click(int id) {
  HWND c = Control(id);
  if (c == nullptr) return false;
  const RECT client = c->ClientRect();
  const LPARAM at = PointParam(client.Width() / 2, client.Height() / 2);
  return PostTo(c, WM_LBUTTONDOWN, 0, at) && PostTo(c, WM_LBUTTONUP, 0, at);
}

bool WindowDriver::RowPoint(int listId, int row, LPARAM& at) const {
  // A report list reads the wanted part of the row from the rectangle's left field, so it must be
  // set before the send.
  RECT r{static_cast<int>(LVIR_BOUNDS), 0, 0, 0};
  HWND list = Control(listId);
  if (list == nullptr) return false;
  const bool listBox = IsListBox(list);
  const auto rect = reinterpret_cast<LPARAM>(&r);
  // The two kinds report failure differently: a list box answers -1, a report list 0. A read that
  // gave up answers 0 and fails both tests.
  if (listBox ? SendTo(list, LB_GETITEMRECT, static_cast<WPARAM>(row), rect) != 1
              : SendTo(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), rect) == 0)
    return false;
  // A row off the visible page cannot be clicked: the point would land on
  // a report list's header or outside the list.
  const int middle = (r.top + r.bottom) / 2;
  // The middle decides, so a partly cut row still counts: in a height of 100, a row from 90 to 106
  // passes at 98, one from 96 to 112 fails at 104.
  if (middle < (listBox ? 0 : kListHeaderHeight) || middle >= list->ClientRect().Height()) return false;
  at = PointParam(2, middle);
  return true;
}

bool WindowDriver::ClickRow(int listId, int row) {
  HWND list = Control(listId);
  LPARAM at = 0;
  return RowPoint(listId, row, at) && PostTo(list, WM_LBUTTONDOWN, 0, at) && PostTo(list, WM_LBUTTONUP, 0, at);
}

bool WindowDriver::DoubleClickRow(int listId, int row) {
  HWND list = Control(listId);
  LPARAM at = 0;
  // The second press arrives as a double-click message in place of a button-down, as Windows
  // delivers it.
  return RowPoint(listId, row, at) && PostTo(list, WM_LBUTTONDOWN, 0, at) && PostTo(list, WM_LBUTTONUP, 0, at) &&
         PostTo(list, WM_LBUTTONDBLCLK, 0, at) && PostTo(list, WM_LBUTTONUP, 0, at);
}

bool WindowDriver::ClickHeader(int listId, int column) {
  HWND list = Control(listId);
  HWND header = list != nullptr ? list->Child(0) : nullptr;
  if (header == nullptr) return false;
  int left = 0;
  // The widths before the column add up to its left edge: with widths 100, 60 and 80, column 2
  // starts at 160 and is clicked at 200.
  for (int i = 0; i < column; ++i) left += static_cast<int>(SendTo(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
  const int width = static_cast<int>(SendTo(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  if (width <= 0) return false;
  const LPARAM at = PointParam(left + width / 2, kListHeaderHeight / 2);
  return PostTo(header, WM_LBUTTONDOWN, 0, at) && PostTo(header, WM_LBUTTONUP, 0, at);
}

bool WindowDriver::Type(const std::string& text) {
  // The focus is looked up anew for each character, so a handler that moves it redirects the rest.
  // The unsigned cast keeps a byte such as 0xE9 at 233 instead of a negative value.
  for (char ch : text)
    if (!PostTo(FocusWindow(), WM_CHAR, static_cast<unsigned char>(ch), 1)) return false;
  return true;
}

bool WindowDriver::Key(WPARAM key) { return PostTo(FocusWindow(), WM_KEYDOWN, key, 1); }

bool WindowDriver::Replace(int id, const std::string& text) {
  HWND c = Control(id);
  if (c == nullptr) return false;
  FocusRequest request{c};
  // Type follows the focus, so the control must have it before any character is sent.
  if (!c->Invoke(&FocusOnOwner, &request, kWaitMs)) return false;
  // The range 0 to -1 selects the whole text, so the first character typed replaces it.
  SendTo(c, EM_SETSEL, 0, -1);
  // Empty text would type nothing and leave the old text; the Delete key removes the selection
  // instead.
  if (text.empty()) return PostTo(c, WM_KEYDOWN, VK_DELETE, 1);
  return Type(text);
}

bool WindowDriver::Resize(int clientWidth, int clientHeight) {
  if (!dialog_) return false;
  const RECT now = dialog_->WindowRect();
  // The top-left corner stays put: at (50, 40), a size of 300 by 200 gives right 350 and bottom
  // 240.
  MoveRequest request{dialog_.get(), RECT{now.left, now.top, now.left + clientWidth, now.top + clientHeight}};
  return dialog_->Invoke(&MoveOnOwner, &request, kWaitMs);
}

// Posts without settling, so true means only that the message was queued; WaitClosed tells when
// the dialog is gone.
bool WindowDriver::Close() { return dialog_ && dialog_->Post(WM_CLOSE, 0, 0); }

bool WindowDriver::Post(UINT message, WPARAM wParam, LPARAM lParam) { return PostTo(dialog_.get(), message, wParam, lParam); }

std::string WindowDriver::Caption() const { return dialog_ ? dialog_->Text() : std::string(); }

std::string WindowDriver::Text(int id) const {
  HWND c = Control(id);
  return c != nullptr ? c->Text() : std::string();
}

bool WindowDriver::IsEnabled(int id) const {
  HWND c = Control(id);
  return c != nullptr && c->IsEnabled();
}

bool WindowDriver::IsVisible(int id) const {
  HWND c = Control(id);
  return c != nullptr && c->IsVisible();
}

int WindowDriver::FocusId() const {
  HWND focus = dialog_ ? dialog_->Focus() : nullptr;
  // Climbs to the dialog's direct child, so focus in a window nested inside a control reports that
  // control's id.
  for (HWND w = focus; w != nullptr; w = w->Parent())
    if (w->Parent() == dialog_.get()) return w->Id();
  return -1;
}

int WindowDriver::Caret(int id) const {
  HWND c = Control(id);
  return c != nullptr ? c->Caret() : 0;
}

RECT WindowDriver::Rect(int id) const {
  HWND c = Control(id);
  return c != nullptr ? c->WindowRect() : RECT{};
}

int WindowDriver::RowCount(int listId) const {
  HWND list = Control(listId);
  return static_cast<int>(SendTo(list, IsListBox(list) ? LB_GETCOUNT : LVM_GETITEMCOUNT, 0, 0));
}

int WindowDriver::Selection(int listId) const {
  HWND list = Control(listId);
  if (IsListBox(list)) return static_cast<int>(SendTo(list, LB_GETCURSEL, 0, 0));
  // Searching from -1 includes row 0. No selection gives -1, while a missing list or a read that
  // gave up gives 0, the same as the first row.
  return static_cast<int>(SendTo(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<std::string> WindowDriver::Entries(int listId) const {
  HWND list = Control(listId);
  std::vector<std::string> out;
  if (!IsListBox(list)) return out;
  const int n = static_cast<int>(SendTo(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    const auto length = SendTo(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // One extra byte holds the terminating NUL: a 6-character entry gets 7 bytes and is cut back
    // to 6 below. An error length of -1 is clamped to 0, and the entry stays as empty text so that
    // indexes still match rows.
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(0, length)) + 1, '\0');
    const auto copied = SendTo(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, copied)));
    out.push_back(std::move(text));
  }
  return out;
}

LPARAM WindowDriver::EntryData(int listId, int row) const {
  return SendTo(Control(listId), LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

// A third, indeterminate state counts as not checked.
bool WindowDriver::IsChecked(int id) const { return SendTo(Control(id), BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED); }

bool WindowDriver::SelectEntry(int listId, const std::string& text) {
  const std::vector<std::string> entries = Entries(listId);
  // The first of several equal entries wins.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != text) continue;
    LPARAM at = 0;
    // Scrolled out of sight: the user scrolls it to the top first.
    if (!RowPoint(listId, static_cast<int>(i), at)) SendTo(Control(listId), LB_SETTOPINDEX, i, 0);
    return ClickRow(listId, static_cast<int>(i));
  }
  return false;
}

// This and RowsPerPage send list-view messages, so they suit report lists, not list boxes.
int WindowDriver::TopIndex(int listId) const { return static_cast<int>(SendTo(Control(listId), LVM_GETTOPINDEX, 0, 0)); }

int WindowDriver::RowsPerPage(int listId) const {
  return static_cast<int>(SendTo(Control(listId), LVM_GETCOUNTPERPAGE, 0, 0));
}

std::vector<std::string> WindowDriver::Columns(int listId) const {
  std::vector<std::string> out;
  HWND list = Control(listId);
  HWND header = list != nullptr ? list->Child(0) : nullptr;
  // The header is the list's child 0 and knows the column count; without a list the count is 0 and
  // the result empty.
  const int n = static_cast<int>(SendTo(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // Zeroed for each column, so a failed read yields an empty name and later columns keep their
    // positions.
    char buffer[260] = {};
    LVCOLUMNA c;
    c.mask = LVCF_TEXT;
    c.pszText = buffer;
    c.cchTextMax = static_cast<int>(sizeof buffer);
    SendTo(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    out.emplace_back(buffer);
  }
  return out;
}

std::string WindowDriver::Cell(int listId, int row, int column, int bufferSize) const {
  // At least one zero byte is kept so the string below ends, even when the list is told of a size
  // of 0. A size of 5 leaves room for four characters and the NUL.
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 1), '\0');
  LVITEMA item;
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = bufferSize;
  SendTo(Control(listId), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return std::string(buffer.data());
}

std::vector<std::string> WindowDriver::Row(int listId, int row) const {
  std::vector<std::string> out;
  const int n = static_cast<int>(Columns(listId).size());
  for (int i = 0; i < n; ++i) out.push_back(Cell(listId, row, i));
  return out;
}

const void* WindowDriver::Icon(WPARAM size) const { return dialog_ ? dialog_->Icon(size) : nullptr; }

}  // namespace testkit
