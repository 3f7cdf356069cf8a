#pragma once
// Where a data file lies: a root (drive or UNC server), a folder below it and
// a file name. Texts given with "/" are taken as if written with "\"; the
// parts are kept in the "\" form.

#include <string>

namespace FileHandling {

class CFileLocation {
 public:
  CFileLocation() = default;

  // Empties the three parts; returns true.
  bool Clear();

  const std::u16string& GetFileName() const { return fileName_; }
  void SetFileName(const std::u16string& name) { fileName_ = name; }

  // The root and the folder, ending in "\"; empty when both are empty.
  std::u16string GetDirectory() const;
  // GetDirectory followed by the file name.
  std::u16string GetFullPath() const;

  // Takes a folder text apart into root and folder; the file name stays.
  void SetDirectory(const std::u16string& text);
  // A path naming an existing folder sets the folder only; any other path is
  // split into folder and file name.
  void SetFullPath(const std::u16string& text);

  // True when the folder part is empty or a single "\".
  bool IsRootDirectory() const;
  bool DirectoryExists() const;
  // True when something exists at the full path. An unanswerable status query
  // raises std::filesystem::filesystem_error ("exists").
  bool FileExists() const;

  const std::u16string& root() const { return root_; }
  const std::u16string& directory() const { return directory_; }

 private:
  std::u16string root_;
  std::u16string directory_;
  std::u16string fileName_;
};

// The path text in the "\" form that locations keep.
std::u16string ToLocationForm(const std::u16string& text);

}  // namespace FileHandling
