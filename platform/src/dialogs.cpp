/*
 * Routes file-open dialogs and message boxes to handlers the program installs, held in one
 * mutex-guarded pair. With no handler, a file dialog counts as cancelled (false) and a message box
 * answers IDOK. Each setter returns the handler it replaces.
 */
#include "platform/dialogs.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Handlers {
  std::mutex lock;
  FileOpenDialogHandler fileOpen;
  MessageBoxHandler messageBox;
};

Handlers& TheHandlers() {
  static Handlers handlers;
  return handlers;
}

}  // namespace

FileOpenDialogHandler SetFileOpenDialogHandler(FileOpenDialogHandler handler) {
  Handlers& h = TheHandlers();
  std::lock_guard guard(h.lock);
  return std::exchange(h.fileOpen, std::move(handler));
}

bool ShowFileOpenDialog(FileOpenDialog& dialog) {
  FileOpenDialogHandler handler;
  {
    Handlers& h = TheHandlers();
    std::lock_guard guard(h.lock);
    // The copy lets the handler run without the lock, so it can show a message box or replace
    // itself.
    handler = h.fileOpen;
  }
  return handler ? handler(dialog) : false;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  Handlers& h = TheHandlers();
  std::lock_guard guard(h.lock);
  return std::exchange(h.messageBox, std::move(handler));
}

int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t style) {
  MessageBoxHandler handler;
  {
    Handlers& h = TheHandlers();
    std::lock_guard guard(h.lock);
    handler = h.messageBox;
  }
  return handler ? handler(text, caption, style) : IDOK;
}

}  // namespace platform
