// Owner-data report lists and their headers.

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "window_impl.h"

namespace platform::window_internal {

namespace {

// Implements the report list of the window layer, which stores no row texts, and the header strip
// above its rows. Messages enter through the two DefaultProc methods, which answer them from the
// list's fields or pass them on to WindowImpl. Mouse and key input ends in SetState and
// EnsureVisible, which move the selection and the scroll position. The header asks its parent list
// for the columns, so it works only as a child of one. The list's own fields are used under the
// inherited lock_, which is released before the parent is notified, since a handler may send the
// list further messages.
class ListViewImpl;

// The header of a report list: child 0 of the list; a click on an item
// reports HDN_ITEMCLICK to the list.
class HeaderImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Column under the last button press, held until the release takes it; -1 when there is none.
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
  // Relies on MakeListView adding the header before any other child.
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
      // Left edges are running sums of the widths: with widths 100 and 50, x = 100 falls in column
      // 1 and x = 150 in none. A column of width 0 covers no x, so it cannot be hit.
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
        // wParam is unsigned, so a negative index arrives as a huge number and is refused here
        // too.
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
        // Read as signed first, so that a count of -1 becomes 0 and not a huge number.
        count_ = static_cast<int>(std::max<std::intptr_t>(0, static_cast<std::intptr_t>(wParam)));
        // Rows that no longer exist lose selection and focus here directly, without an
        // LVN_ITEMCHANGED to the parent.
        if (selected_ >= count_) selected_ = -1;
        if (focused_ >= count_) focused_ = -1;
        // Keeps the top row on an existing row: with top_ at 40, a new count of 10 gives 9, and a
        // count of 0 gives 0.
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
      // The start row goes through a signed type because -1, "before the first row", is a valid
      // start.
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
        // A mask of 0 stands for all bits. Otherwise bits outside the mask keep their value: style
        // 0x21 with mask 0x20 and new value 0 becomes 0x01. The former style is returned.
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
          // SetState comes first, so the parent is told of the new selection before the list
          // scrolls. Passing false to EnsureVisible brings a row cut off at the bottom fully into
          // view.
          SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          EnsureVisible(row, false);
        } else {
          // A click beside the rows clears the selection only; the focused row stays, and OnKey
          // goes on from it.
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
    // An index out of range is moved to the nearest end: with 3 columns, 9 appends and -1 inserts
    // at the front. The index really used is returned.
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
      // Leaves room for the NUL: a cchTextMax of 4 turns "Status" into "Sta".
      const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(column->cchTextMax - 1));
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
    }
    return TRUE;
  }
  LRESULT NextItem(int start, UINT flags) {
    std::lock_guard g(lock_);
    // With one selected row at most, a walk over the selection ends after one step: if row 3 is
    // selected, start -1 gives 3 and start 3 gives -1.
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
    // Collected under the lock and reported after it is released, so handlers see the final state
    // and do not run inside the lock.
    std::vector<Change> changes;
    {
      std::lock_guard g(lock_);
      if (row >= count_ || row < -1) return FALSE;
      auto stateOf = [this](int r) {
        return (r == selected_ ? LVIS_SELECTED : 0u) | (r == focused_ ? LVIS_FOCUSED : 0u);
      };
      // Only the old selected row, the old focused row and the given row can change, so comparing
      // these is enough, however many rows the list has. The set merges duplicates, and -1 is left
      // out when the old states are taken.
      std::set<int> touched{selected_, focused_};
      if (row >= 0) touched.insert(row);
      std::map<int, UINT> before;
      for (int r : touched)
        if (r >= 0) before[r] = stateOf(r);
      if ((mask & LVIS_SELECTED) != 0) {
        // Setting a bit needs a real row; with row -1 only clearing has an effect. Clearing the
        // bit of a row that does not hold it changes nothing.
        if ((state & LVIS_SELECTED) != 0 && row >= 0) selected_ = row;
        else if ((state & LVIS_SELECTED) == 0 && (row == -1 || row == selected_)) selected_ = -1;
      }
      if ((mask & LVIS_FOCUSED) != 0) {
        if ((state & LVIS_FOCUSED) != 0 && row >= 0) focused_ = row;
        else if ((state & LVIS_FOCUSED) == 0 && (row == -1 || row == focused_)) focused_ = -1;
      }
      for (const auto& [r, was] : before)
        if (stateOf(r) != was) changes.push_back(Change{r, was, stateOf(r)});
      // The map yields rows in ascending order, so moving from row 5 to row 2 would report the
      // newly selected row 2 first. The partition puts row 5, which is no longer selected, ahead
      // of it.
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
    // Counts whole rows only and is 0 when the client area is no taller than the header.
    return std::max(0, (client.Height() - kListHeaderHeight) / kListRowHeight);
  }
  LRESULT ItemRect(int row, RECT* rect) {
    std::lock_guard g(lock_);
    if (rect == nullptr || row < 0 || row >= count_) return FALSE;
    int width = 0;
    for (const auto& c : columns_) width += c.width;
    rect->left = 0;
    rect->right = width;
    // Relative to the top row, so rows scrolled out above get a top smaller than the header
    // height. The rectangle is computed for any existing row, visible or not.
    rect->top = kListHeaderHeight + (row - top_) * kListRowHeight;
    rect->bottom = rect->top + kListRowHeight;
    return TRUE;
  }
  int HitTest(POINT pt) const {
    const RECT client = ClientRect();
    std::lock_guard g(lock_);
    // Points on the header are ruled out before the division below, which would round a small
    // negative offset to 0 and so report the top row. Any x inside the client area counts, even
    // right of the last column.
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
    // At least 1, so that a list too low for a whole row still scrolls to the wanted one.
    const int page = std::max(1, perPage);
    if (row < top_) {
      top_ = row;
    } else if (row >= top_ + page) {
      // Scrolls just far enough to make the row the last whole one: with 10 rows per page and top_
      // at 0, row 12 gives top_ 3. With partialOk, the row directly below the page may stay cut
      // off, provided a part of it shows.
      if (!(partialOk && partRow && row == top_ + page)) top_ = row - page + 1;
    }
    // Avoids blank space below the last row: 12 rows at 10 per page allow a top_ of 2 at most. A
    // list shorter than a page stays at 0.
    top_ = std::max(0, std::min(top_, std::max(0, count_ - page)));
    return TRUE;
  }
  LRESULT ItemText(int row, LVITEMA* item) {
    if (item == nullptr || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
    char* buffer = item->pszText;
    const int size = item->cchTextMax;
    // A parent that does not answer the request thus yields an empty text.
    buffer[0] = '\0';
    {
      std::lock_guard g(lock_);
      // The lock covers this check alone; it must be free again when the parent is asked for the
      // text.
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
      // memmove, because the handler's pointer may lead into this same buffer, for instance past a
      // prefix.
      std::memmove(buffer, info.item.pszText, n);
      buffer[n] = '\0';
    }
    // Ends the text even if the handler filled the buffer to the last character; strlen below
    // depends on it.
    buffer[size - 1] = '\0';
    return static_cast<LRESULT>(std::strlen(buffer));
  }
  LRESULT OnKey(WPARAM key) {
    // Reported before the row count is looked at, so the parent gets NM_RETURN from an empty list
    // too.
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
      // The focus outlives a cleared selection, so the keys go on from the focused row and use the
      // selected one only when nothing has the focus.
      from = focused_ >= 0 ? focused_ : selected_;
    }
    if (count == 0) return 0;
    int to = from;
    switch (key) {
      // Without a starting row, up and down both go to row 0. Otherwise they stop at the ends: in
      // a list of 5 rows, down from row 4 stays at 4.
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
  // This and focused_ are -1 or a row below count_; whatever lowers count_ must restore that, as
  // LVM_SETITEMCOUNT does.
  int selected_ = -1;
  int focused_ = -1;
  int top_ = 0;
  UINT exStyle_ = 0;
};

LRESULT HeaderImpl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast holds because MakeListView creates the header with the list as its parent.
  auto* list = static_cast<ListViewImpl*>(parent_);
  switch (message) {
    case HDM_GETITEMCOUNT:
      return list->ColumnCount();
    case WM_LBUTTONDOWN:
      // The header starts at the list's left client edge, so its x can be used as list x
      // unchanged.
      pressedColumn_ = list->ColumnAt(GET_X_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP: {
      const int column = std::exchange(pressedColumn_, -1);
      // Counts as a click only if press and release hit the same column. The exchange above has
      // already forgotten the press, so a second release reports nothing.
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

}  // namespace

std::shared_ptr<WindowImpl> MakeListView(int id, const std::string& text, RECT rect, UINT style, HWND parent) {
  auto list = std::make_shared<ListViewImpl>(WindowKind::ListView, id, text, rect, style, parent);
  const RECT client = list->ClientRect();
  // The header must be the first child, as HeaderWindow looks for it at index 0. Its width is the
  // list's client width at creation.
  list->AddChild(std::make_shared<HeaderImpl>(WindowKind::Header, 0, "", RECT{0, 0, client.Width(), kListHeaderHeight},
                                              WS_VISIBLE, list.get()));
  return list;
}

}  // namespace platform::window_internal
