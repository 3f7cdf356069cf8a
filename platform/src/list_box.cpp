// List boxes: rows of text with a value each, one selected row, sorted or in
// the order added. The owner hears of a selection only when the user makes it
// (a click or an arrow key on a list with LBS_NOTIFY); selecting from code is
// silent.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"
#include "window_impl.h"

namespace platform::window_internal {

namespace {

// A new row's value is 0 until LB_SETITEMDATA changes it.
struct ListBoxRow {
  std::string text;
  LPARAM data = 0;
};

// Rows, selection and top row are guarded by lock_, which the small helpers take for themselves.
// Multi-step methods therefore release it before calling another helper, and before telling the
// parent.
class ListBoxImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // An unsorted list appends. LB_INSERTSTRING below ignores LBS_SORT and places the row where
      // it is told: a negative index appends, as does one equal to the count, and a larger one is
      // refused.
      case LB_ADDSTRING: return Insert(Sorted() ? SortedPosition(TextOf(lParam)) : Count(), TextOf(lParam));
      case LB_INSERTSTRING: {
        const int at = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (at > Count()) return LB_ERR;
        return Insert(at < 0 ? Count() : at, TextOf(lParam));
      }
      case LB_DELETESTRING: return Delete(Index(wParam));
      case LB_RESETCONTENT: Reset(); return 0;
      case LB_SETCURSEL: return SetSelection(Index(wParam));
      case LB_GETCURSEL: return Selection();
      case LB_GETCOUNT: return Count();
      case LB_GETTEXT: return CopyText(Index(wParam), reinterpret_cast<char*>(lParam));
      case LB_GETTEXTLEN: return ValidRow(Index(wParam)) ? static_cast<LRESULT>(Row(Index(wParam)).text.size()) : LB_ERR;
      case LB_GETITEMDATA: return ValidRow(Index(wParam)) ? Row(Index(wParam)).data : LB_ERR;
      case LB_SETITEMDATA: return SetData(Index(wParam), lParam);
      case LB_FINDSTRING: return Find(Index(wParam), TextOf(lParam), false);
      case LB_FINDSTRINGEXACT: return Find(Index(wParam), TextOf(lParam), true);
      case LB_GETTOPINDEX: return Top();
      case LB_SETTOPINDEX: return SetTop(Index(wParam));
      case LB_GETITEMRECT: return ItemRect(Index(wParam), reinterpret_cast<RECT*>(lParam));
      case WM_SETREDRAW: return 0;
      case WM_LBUTTONDOWN: return OnClick(GET_Y_LPARAM(lParam));
      case WM_KEYDOWN: return OnKey(wParam);
      default: return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  static std::string TextOf(LPARAM p) { return p != 0 ? std::string(reinterpret_cast<const char*>(p)) : std::string(); }
  // Goes through a signed type so that a -1 sent as WPARAM arrives as -1.
  static int Index(WPARAM w) { return static_cast<int>(static_cast<std::intptr_t>(w)); }
  bool Sorted() const { return (Style() & LBS_SORT) != 0; }
  int Count() const {
    std::lock_guard g(lock_);
    return static_cast<int>(rows_.size());
  }
  bool ValidRow(int i) const { return i >= 0 && i < Count(); }
  ListBoxRow Row(int i) const {
    std::lock_guard g(lock_);
    return rows_[static_cast<std::size_t>(i)];
  }
  int Selection() const {
    std::lock_guard g(lock_);
    return selected_;
  }
  int Top() const {
    std::lock_guard g(lock_);
    return top_;
  }
  // At least 1 even when the window is lower than a row; with 0, ScrollIntoView would put the top
  // one past the row it was asked to show.
  int RowsPerPage() const { return std::max(1, ClientRect().Height() / kListRowHeight); }

  // After the rows that sort before or equal to the text, ignoring case.
  int SortedPosition(const std::string& text) const {
    std::lock_guard g(lock_);
    // The binary search relies on the rows already being in order. Equal texts go after existing
    // ones: adding "PEAR" to "apple", "Pear" gives position 2.
    auto it = std::upper_bound(rows_.begin(), rows_.end(), text, [](const std::string& t, const ListBoxRow& r) {
      return CompareNoCaseAscii(t, r.text) < 0;
    });
    return static_cast<int>(it - rows_.begin());
  }
  LRESULT Insert(int at, const std::string& text) {
    std::lock_guard g(lock_);
    rows_.insert(rows_.begin() + at, ListBoxRow{text, 0});
    // Keeps the same row selected when it shifts down: with row 2 selected, an insert at 1 makes
    // it 3. No selection (-1) is below every position and stays.
    if (selected_ >= at) ++selected_;
    return at;
  }
  LRESULT Delete(int at) {
    std::lock_guard g(lock_);
    if (at < 0 || at >= static_cast<int>(rows_.size())) return LB_ERR;
    rows_.erase(rows_.begin() + at);
    // Removing the selected row leaves nothing selected, and -1 then fails the next test. A
    // selection further down moves up with its row: 3 becomes 2 when row 1 goes.
    if (selected_ == at) selected_ = -1;
    if (selected_ > at) --selected_;
    // Keeps the top row inside the list: with five rows and top 4, deleting one leaves top 3. An
    // empty list gets top 0.
    top_ = std::min(top_, std::max(0, static_cast<int>(rows_.size()) - 1));
    return static_cast<LRESULT>(rows_.size());
  }
  void Reset() {
    std::lock_guard g(lock_);
    rows_.clear();
    selected_ = -1;
    top_ = 0;
  }
  // -1 clears the selection (and answers LB_ERR, as the system does).
  LRESULT SetSelection(int at) {
    // An index past the end clears the selection just as -1 does.
    if (!ValidRow(at)) {
      std::lock_guard g(lock_);
      selected_ = -1;
      return LB_ERR;
    }
    {
      std::lock_guard g(lock_);
      selected_ = at;
    }
    ScrollIntoView(at);
    return at;
  }
  // Scrolls as little as possible: with top 0 and a page of 5, row 7 makes top 3, so rows 3 to 7
  // show. A row already in view changes nothing.
  void ScrollIntoView(int at) {
    const int page = RowsPerPage();
    std::lock_guard g(lock_);
    if (at < top_) top_ = at;
    if (at >= top_ + page) top_ = at - page + 1;
  }
  LRESULT SetTop(int at) {
    if (!ValidRow(at)) return LB_ERR;
    std::lock_guard g(lock_);
    // A row near the end is accepted too, even if fewer rows than a page then follow it.
    top_ = at;
    return 0;
  }
  LRESULT SetData(int at, LPARAM data) {
    std::lock_guard g(lock_);
    if (at < 0 || at >= static_cast<int>(rows_.size())) return LB_ERR;
    rows_[static_cast<std::size_t>(at)].data = data;
    return 0;
  }
  LRESULT CopyText(int at, char* buffer) const {
    if (!ValidRow(at) || buffer == nullptr) return LB_ERR;
    const std::string text = Row(at).text;
    // The message carries no buffer size, so the caller must provide the length from LB_GETTEXTLEN
    // plus one byte for the terminator copied here.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
  }
  // The first row after `after` (wrapping, -1 = from the top) whose text
  // equals the searched one, or with `exact` false begins with it; case is
  // ignored.
  LRESULT Find(int after, const std::string& text, bool exact) const {
    std::lock_guard g(lock_);
    const int n = static_cast<int>(rows_.size());
    // An index outside the list counts as -1, so the search begins at row 0. With four rows and
    // `after` 2, the order is 3, 0, 1, 2: the starting row is tried last, so a sole match is found
    // again.
    const int start = after < 0 || after >= n ? -1 : after;
    for (int step = 1; step <= n; ++step) {
      const std::string& row = rows_[static_cast<std::size_t>((start + step) % n)].text;
      const bool hit = exact ? EqualsNoCaseAscii(row, text)
                             : row.size() >= text.size() && EqualsNoCaseAscii(std::string_view(row).substr(0, text.size()), text);
      if (hit) return (start + step) % n;
    }
    return LB_ERR;
  }
  LRESULT ItemRect(int at, RECT* rect) const {
    if (!ValidRow(at) || rect == nullptr) return LB_ERR;
    // Relative to the top row, so a row scrolled off above gets a negative y: with top 2, row 0
    // starts two row heights above the client area.
    const int y = (at - Top()) * kListRowHeight;
    *rect = RECT{0, y, ClientRect().Width(), y + kListRowHeight};
    return 1;
  }
  // A user's choice of a row: selected, and the owner told when it asked to be.
  void Choose(int at) {
    SetSelection(at);
    // Sent after the selection is stored, so an owner that asks for LB_GETCURSEL in response gets
    // the new row.
    if ((Style() & LBS_NOTIFY) != 0) NotifyParent(LBN_SELCHANGE);
  }
  LRESULT OnClick(int y) {
    SetFocus();
    // Integer division rounds towards zero, so a y slightly above the list would otherwise count
    // as the top row.
    if (y < 0) return 0;
    const int at = Top() + y / kListRowHeight;
    // A click below the last row changes nothing. One on the row already selected still notifies
    // the owner, unlike a key that leads nowhere.
    if (ValidRow(at)) Choose(at);
    return 0;
  }
  LRESULT OnKey(WPARAM key) {
    const int n = Count();
    if (n == 0) return 0;
    const int now = Selection();
    // With nothing selected (-1), both arrows lead to row 0. At either end the clamped value
    // equals the current row, so the owner is not told.
    int next = now;
    switch (key) {
      case VK_UP: next = std::max(0, now - 1); break;
      case VK_DOWN: next = std::min(n - 1, now + 1); break;
      case VK_HOME: next = 0; break;
      case VK_END: next = n - 1; break;
      default: return 0;
    }
    if (next != now) Choose(next);
    return 0;
  }

  std::vector<ListBoxRow> rows_;
  // -1 while no row is selected; otherwise a valid index, which Insert and Delete adjust as rows
  // shift.
  int selected_ = -1;
  // Index of the row at the top of the client area; clicks and item rectangles are measured from
  // it.
  int top_ = 0;
};

}  // namespace

std::shared_ptr<WindowImpl> MakeListBox(int id, RECT rect, UINT style, HWND parent) {
  return std::make_shared<ListBoxImpl>(WindowKind::ListBox, id, std::string(), rect, style, parent);
}

}  // namespace platform::window_internal
