#pragma once
// Works a dialog as a person would, from a test's own thread: clicks, typing,
// keys and resizing go through the dialog thread's loop (so the dialog's
// pre-translation sees them) and each action returns once the loop has
// handled it; texts, states, focus, rows, cells and the selection are read
// back. The dialog is found among the open windows by its caption.

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace testkit {

class WindowDriver {
 public:
  // A driver works a window from its own thread too: each action then runs
  // what it queued before it returns.
  explicit WindowDriver(std::shared_ptr<platform::Window> dialog) : dialog_(std::move(dialog)) {}
  explicit WindowDriver(platform::HWND dialog) : dialog_(dialog != nullptr ? dialog->Shared() : nullptr) {}
  // The newest open window with that caption; an empty driver when none
  // opened within the time.
  static WindowDriver Find(const std::string& caption, int timeoutMs = 10000);

  bool Found() const { return dialog_ != nullptr; }
  platform::Window* Dialog() const { return dialog_.get(); }
  platform::HWND Control(int id) const;
  // True once the dialog is destroyed (waits at most timeoutMs).
  bool WaitClosed(int timeoutMs = 10000) const;
  // Waits until the loop has handled everything sent so far.
  bool Settle() const;
  // Reads wait at most this long for the dialog's thread; a read that gives
  // up answers 0 or empty and marks the driver as timed out.
  void SetReadLimit(int timeoutMs) { readLimitMs_ = timeoutMs; }
  bool TimedOut() const { return timedOut_; }

  // Actions.
  bool Click(int id);  // a press and release in the middle of the control
  bool ClickRow(int listId, int row);  // report lists and list boxes
  // Clicks the list box entry with exactly that text, scrolling it into
  // sight first; false when none has it.
  bool SelectEntry(int listId, const std::string& text);
  bool DoubleClickRow(int listId, int row);
  bool ClickHeader(int listId, int column);
  bool Type(const std::string& text);  // characters at the focus, one by one
  bool Key(platform::WPARAM key);      // a key press at the focus
  // Gives the control the focus, selects its text and types over it.
  bool Replace(int id, const std::string& text);
  bool Resize(int clientWidth, int clientHeight);
  bool Close();
  bool Post(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

  // Reads.
  std::string Caption() const;
  std::string Text(int id) const;
  bool IsEnabled(int id) const;
  bool IsVisible(int id) const;
  // Id of the control with the focus; -1 when no control of the dialog has it.
  int FocusId() const;
  int Caret(int id) const;
  platform::RECT Rect(int id) const;
  int RowCount(int listId) const;
  int Selection(int listId) const;
  // A list box's entries in order, and the value an entry carries.
  std::vector<std::string> Entries(int listId) const;
  platform::LPARAM EntryData(int listId, int row) const;
  bool IsChecked(int id) const;
  int TopIndex(int listId) const;
  int RowsPerPage(int listId) const;
  std::vector<std::string> Columns(int listId) const;
  // A cell as the list asks its owner for it, into a buffer of that size.
  std::string Cell(int listId, int row, int column, int bufferSize = 260) const;
  std::vector<std::string> Row(int listId, int row) const;
  const void* Icon(platform::WPARAM size) const;

 private:
  bool PostTo(platform::HWND target, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
  platform::LRESULT SendTo(platform::HWND target, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam) const;
  platform::HWND FocusWindow() const;
  // Where a click on the row lands (the row must exist).
  bool RowPoint(int listId, int row, platform::LPARAM& at) const;

  std::shared_ptr<platform::Window> dialog_;
  int readLimitMs_ = 30000;
  mutable bool timedOut_ = false;
};

}  // namespace testkit
