// Dialog frames, static texts, push buttons and single-line edits.

#include <algorithm>
#include <string>
#include <vector>

#include "window_impl.h"

namespace platform::window_internal {

namespace {

// Adds the dialog manager's answers on top of WindowImpl. Dispatch asks an attached handler first,
// so these cases run when there is no handler or when it passes the message on.
class DialogImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Send goes back through Dispatch, so an attached handler sees IDCANCEL like a press of the
      // Cancel button. Nothing is destroyed in this case itself.
      case WM_CLOSE:
        // The dialog manager turns closing into the Cancel command.
        Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDCANCEL), BN_CLICKED), 0);
        return 0;
      case WM_INITDIALOG:
        return TRUE;
      case WM_LBUTTONDOWN:
        return 0;
      case DM_REPOSITION:
        KeepOnScreen();
        return 0;
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  // Shifts a top-level dialog so that as much of it as fits lies on the screen.
  void KeepOnScreen() {
    if (parent_ != nullptr) return;
    RECT r = WindowRect();
    // On a screen 1024 wide, a dialog 300 wide at left 900 gets min(900, 724) = 724, so dx is
    // -176. The outer max comes last, so a dialog wider than the screen is pinned at 0 and
    // overhangs on the right.
    const int dx = std::max(0, std::min(r.left, kScreenWidth - r.Width())) - r.left;
    const int dy = std::max(0, std::min(r.top, kScreenHeight - r.Height())) - r.top;
    Move(RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
  }
};

// Besides static texts, this serves every template kind that MakeControl has no class for.
class StaticImpl : public WindowImpl {
 public:
  using WindowImpl::WindowImpl;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
        return 0;
      case STM_SETICON:
        // STM_SETICON carries the icon in wParam, while WM_SETICON wants the size there and the
        // icon in lParam. Storing it as ICON_BIG is what lets STM_GETICON find it again.
        return WindowImpl::DefaultProc(WM_SETICON, ICON_BIG, static_cast<LPARAM>(wParam));
      case STM_GETICON:
        return reinterpret_cast<LRESULT>(Icon(ICON_BIG));
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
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
        // A release counts only after a press on this button. The flag is cleared before Clicked,
        // so messages handled during the notification find the button released.
        if (std::exchange(pressed_, false)) Clicked();
        return 0;
      case BM_CLICK:
        // Looks only at the button's own WS_DISABLED bit, not at its parents as TakesInput does.
        if (IsEnabled()) Clicked();
        return 0;
      case BM_GETCHECK: {
        std::lock_guard g(lock_);
        return static_cast<LRESULT>(check_);
      }
      case BM_SETCHECK:
        // Setting the state from code neither notifies the parent nor clears the rest of the
        // group; only Clicked does that.
        SetCheck(wParam);
        return 0;
      default:
        return WindowImpl::DefaultProc(message, wParam, lParam);
    }
  }

 private:
  // The type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX is 3 and
  // BS_AUTORADIOBUTTON is 9, which share a bit. Compare the masked value for equality.
  UINT ButtonType() const { return Style() & BS_TYPEMASK; }
  void SetCheck(WPARAM check) {
    std::lock_guard g(lock_);
    check_ = check;
  }
  // An automatic check box turns over; an automatic radio button checks
  // itself and clears the other automatic radio buttons of its group.
  void Clicked() {
    if (ButtonType() == BS_AUTOCHECKBOX) {
      // Any state other than BST_CHECKED turns into BST_CHECKED.
      SetCheck(Send(BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED);
    } else if (ButtonType() == BS_AUTORADIOBUTTON) {
      for (HWND other : GroupOf(this))
        if (other != this && other->Kind() == WindowKind::Button && (other->Style() & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          other->Send(BM_SETCHECK, BST_UNCHECKED, 0);
      SetCheck(BST_CHECKED);
    }
    // Comes last, so a parent that reads the buttons while handling BN_CLICKED sees the group's
    // final state.
    NotifyParent(BN_CLICKED);
  }
  // The controls of the window's group: from the nearest control at or
  // before it that starts a group (WS_GROUP) up to the next one.
  static std::vector<HWND> GroupOf(HWND control) {
    // A control without a parent forms a group of its own.
    const std::vector<HWND> all = control->Parent() != nullptr ? control->Parent()->Children() : std::vector<HWND>{control};
    std::size_t at = 0;
    while (at < all.size() && all[at] != control) ++at;
    // With WS_GROUP on siblings 0 and 3 of five, a control at 1 gives first 0 and end 3, so
    // siblings 0 to 2. Without any WS_GROUP before it, the group starts at the first child.
    std::size_t first = at;
    while (first > 0 && (all[first]->Style() & WS_GROUP) == 0) --first;
    // Starts one past the control, so that its own WS_GROUP does not end the group at once.
    std::size_t end = at + 1;
    while (end < all.size() && (all[end]->Style() & WS_GROUP) == 0) ++end;
    return std::vector<HWND>(all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(end));
  }

  bool pressed_ = false;
  WPARAM check_ = BST_UNCHECKED;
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
        // The old offsets could lie past the end of a shorter text, where the replace in Edit
        // would throw. They are reset before the parent hears of the change.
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
        // A negative start drops the selection and leaves the caret where it is.
        if (start < 0) {
          std::lock_guard g(lock_);
          selStart_ = selEnd_;
          return 0;
        }
        // For a text of 5 characters, (0, -1) selects 0 to 5 and (3, 99) selects 3 to 5. A start
        // beyond the end is kept as given, which puts the caret at the lower offset; EM_GETSEL
        // sorts the two.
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
      // In "abcd" with the caret at 2, Backspace (1, 0) removes 1 to 2 and leaves "acd"; Delete
      // (0, 1) removes 2 to 3 and leaves "abd". A selection is removed as it stands, ignoring both
      // counts.
      if (from == to) {
        from = std::max(0, from - before);
        to = std::min(static_cast<int>(text_.size()), to + after);
      }
      std::string next = text_;
      next.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), insert);
      // Backspace at the start, or typing a character over itself, leaves the text equal and so
      // reports nothing.
      changed = next != text_;
      text_ = std::move(next);
      selStart_ = selEnd_ = from + static_cast<int>(insert.size());
    }
    // Sent after lock_ is released: the parent may well call Text() in answer, and lock_ is not
    // recursive.
    if (changed) NotifyParent(EN_CHANGE);
  }
  // Bytes from 0x80 up are inserted as they come; other control characters, such as Tab and Enter,
  // are swallowed.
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
    // The caret is the selection's end, so Left with 1 to 4 selected goes to 3 and drops the
    // selection.
    int caret = Caret();
    switch (key) {
      case VK_END: caret = length; break;
      case VK_HOME: caret = 0; break;
      case VK_LEFT: caret = std::max(0, caret - 1); break;
      case VK_RIGHT: caret = std::min(length, caret + 1); break;
      // Returns at once because Edit places the caret itself; going on to SetSelection would put
      // back the position read before the edit.
      case VK_DELETE: Edit("", 0, 1); return 0;
      case VK_BACK: Edit("", 1, 0); return 0;
      default: return 0;
    }
    SetSelection(caret, caret);
    return 0;
  }
};

}  // namespace

// The WindowImpl constructor takes the calling thread as owner and its queue, so call this on the
// thread that will run the window's loop. The control knows its parent afterwards, but adding it
// to the parent's children is left to the caller.
std::shared_ptr<WindowImpl> MakeControl(const DialogItemTemplate& item, HWND parent) {
  const RECT rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
  const UINT style = (item.style & ~WS_VISIBLE) | WS_VISIBLE;
  // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
  // one.
  const std::string text = item.text != nullptr ? item.text : "";
  switch (item.kind) {
    case WindowKind::Edit: return std::make_shared<EditImpl>(item.kind, item.id, text, rect, style, parent);
    case WindowKind::Button: return std::make_shared<ButtonImpl>(item.kind, item.id, text, rect, style, parent);
    case WindowKind::ListView: return MakeListView(item.id, text, rect, style, parent);
    case WindowKind::ListBox: return MakeListBox(item.id, rect, style, parent);
    default: return std::make_shared<StaticImpl>(item.kind, item.id, text, rect, style, parent);
  }
}

// Style 0 means the frame starts enabled but without WS_VISIBLE, and TakesInput is false for it
// and its controls until it is shown.
std::shared_ptr<WindowImpl> MakeDialogFrame(const std::string& caption, RECT rect, HWND parent) {
  return std::make_shared<DialogImpl>(WindowKind::Dialog, 0, caption, rect, 0u, parent);
}

}  // namespace platform::window_internal
