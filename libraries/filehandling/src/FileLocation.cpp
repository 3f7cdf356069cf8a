/*
 * Holds a path as three texts, root_ (drive or server), directory_ (a separator at both ends
 * unless empty) and fileName_, and joins them again on request. The setters turn slashes into
 * backslashes first, so the splitting looks for one separator only. SetFullPath asks the disk
 * whether the text is a folder, cuts off the last element if it is not, and leaves the rest to
 * SetDirectory. The existence checks ask the file system anew on each call.
 */
#include "filehandling/FileLocation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/path.h"
#include "platform/text.h"

namespace FileHandling {

namespace {

constexpr char16_t kSeparator = u'\\';

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Length of the drive ("C:") or server ("\\server") that begins the text.
std::size_t RootNameLength(const std::u16string& text) {
  if (text.size() >= 2 && text[1] == u':' && IsDriveLetter(text[0])) return 2;
  // For "\\srv\share\a" this gives 5, the server alone; the share counts as the first folder.
  if (text.size() > 2 && text[0] == kSeparator && text[1] == kSeparator && text[2] != kSeparator) {
    const auto end = text.find(kSeparator, 2);
    return end == std::u16string::npos ? text.size() : end;
  }
  return 0;
}

// The last element of a path and the path without it (and without the
// separators before it; the root keeps its separator).
void SplitLastElement(const std::u16string& text, std::u16string* parent, std::u16string* name) {
  const std::size_t rootName = RootNameLength(text);
  const std::size_t last = text.find_last_of(kSeparator);
  // No separator follows the root name: "C:a.txt" gives the parent "C:" and the name "a.txt", and
  // "\\srv" alone gives an empty name.
  if (last == std::u16string::npos || last < rootName) {
    *name = text.substr(rootName);
    *parent = text.substr(0, rootName);
    return;
  }
  *name = text.substr(last + 1);
  std::size_t rootEnd = rootName;
  while (rootEnd < text.size() && text[rootEnd] == kSeparator) ++rootEnd;
  rootEnd = std::min(rootEnd, last + 1);
  // In "C:\a\\b.txt" end goes back from 5 to 4, which leaves "C:\a". In "C:\b.txt" end is 2 but
  // rootEnd is 3, so the parent stays "C:\".
  std::size_t end = last;
  while (end > rootEnd && text[end - 1] == kSeparator) --end;
  *parent = text.substr(0, std::max(end, rootEnd));
}

std::string Narrow(const std::u16string& text) { return platform::WideToNarrow(text); }

}  // namespace

std::u16string ToLocationForm(const std::u16string& text) {
  std::u16string out(text);
  std::replace(out.begin(), out.end(), u'/', kSeparator);
  return out;
}

bool CFileLocation::Clear() {
  root_.clear();
  directory_.clear();
  fileName_.clear();
  return true;
}

std::u16string CFileLocation::GetDirectory() const {
  if (root_.empty() && directory_.empty()) return {};
  std::u16string out = root_;
  // The root "C:" with no directory becomes "C:\". From here on out is not empty, which out.back()
  // needs.
  if (directory_.empty() || directory_.front() != kSeparator) out += kSeparator;
  out += directory_;
  if (out.back() != kSeparator) out += kSeparator;
  return out;
}

std::u16string CFileLocation::GetFullPath() const { return GetDirectory() + fileName_; }

void CFileLocation::SetDirectory(const std::u16string& given) {
  const std::u16string text = ToLocationForm(given);
  const bool unc = text.size() >= 2 && text[0] == kSeparator && text[1] == kSeparator;
  // The search skips the two separators that begin a server name: "\\srv\share" splits at 5 into
  // "\\srv" and "\share", while "C:\a" splits at 2.
  std::size_t split = text.find(kSeparator, unc ? 2 : 0);
  if (split == std::u16string::npos) split = text.size();

  const std::u16string candidate = text.substr(0, split);
  if (unc || (!candidate.empty() && candidate.back() == u':')) {
    root_ = candidate;
  } else if (split == 0 && !text.empty()) {
    // A text that begins with one separator is a full path on this platform:
    // it names no drive, so no earlier drive may stay in front of it.
    root_.clear();
  }

  directory_ = text.substr(split);
  if (!directory_.empty() && directory_.back() != kSeparator) directory_ += kSeparator;
}

void CFileLocation::SetFullPath(const std::u16string& given) {
  const std::u16string text = ToLocationForm(given);
  // An existing folder is taken whole and fileName_ stays as it was, so the same text can give
  // another result once the folder is made or removed.
  if (!text.empty() && platform::IsDirectory(Narrow(text))) {
    SetDirectory(text);
    return;
  }
  std::u16string parent;
  std::u16string name;
  SplitLastElement(text, &parent, &name);
  fileName_ = name;
  SetDirectory(parent);
}

bool CFileLocation::IsRootDirectory() const {
  return directory_.empty() || (directory_.size() == 1 && directory_[0] == kSeparator);
}

bool CFileLocation::DirectoryExists() const {
  const std::u16string folder = GetDirectory();
  return !folder.empty() && platform::IsDirectory(Narrow(folder));
}

bool CFileLocation::FileExists() const {
  const std::string full = Narrow(GetFullPath());
  if (full.empty()) return false;
  const std::string native = platform::ResolvePath(full);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(native, ec);
  // A missing path comes back as not_found, so none with ec set means the question could not be
  // answered, for example for lack of permission. That is raised instead of being taken for
  // absence, and it passes through COstrelFile::Open as an exception, not as a returned error.
  if (status.type() == std::filesystem::file_type::none) {
    if (ec) throw std::filesystem::filesystem_error("exists", native, ec);
    return false;
  }
  return status.type() != std::filesystem::file_type::not_found;
}

}  // namespace FileHandling
