#pragma once
// The few dialogs the engines may show. There is no window system here: a
// host that wants them installs a handler; without one the file dialog is
// cancelled and a message box is acknowledged without being shown.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Options of the file-open dialog.
constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;

struct FileDialogFilter {
  std::string description;  // shown to the user, e.g. "DPV data file (DPV.cas)"
  std::string pattern;      // e.g. "DPV.cas" or "*.*"
};

struct FileOpenDialog {
  std::string title;
  std::vector<FileDialogFilter> filters;
  int filterIndex = 1;  // 1-based
  std::uint32_t options = 0;
  std::string path;  // the proposed name in, the chosen file out
};

// Shows the dialog; returns true with dialog.path set to the chosen file, or
// false when it was cancelled.
using FileOpenDialogHandler = std::function<bool(FileOpenDialog& dialog)>;
// Installs the handler (an empty one removes it); returns the previous one.
FileOpenDialogHandler SetFileOpenDialogHandler(FileOpenDialogHandler handler);
// Runs the installed handler; false (cancelled) when there is none.
bool ShowFileOpenDialog(FileOpenDialog& dialog);

// Message box styles and answers.
constexpr std::uint32_t MB_OK = 0x00000000;
constexpr std::uint32_t MB_ICONERROR = 0x00000010;
constexpr std::uint32_t MB_TASKMODAL = 0x00002000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, std::uint32_t style)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
// Runs the installed handler; IDOK when there is none.
int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t style);

}  // namespace platform
