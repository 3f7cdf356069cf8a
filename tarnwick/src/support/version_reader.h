#pragma once
// Reads the version record of a module file and hands out its texts by name,
// under the record's first translation. Several threads may ask one reader.

#include <cstdint>
#include <string>
#include <vector>

namespace ver {

class VersionInformationReader {
 public:
  // path: the module file. A null path reads the program's executable; the
  // library's own name "tarnwick.dll" (in any case) reads the file of the
  // module that holds the library; any other name is read as given.
  explicit VersionInformationReader(const char* path);

  // The text of that name, empty when there is none (or no record).
  std::string GetValue(const char* name) const;
  std::string ProductName() const { return GetValue("ProductName"); }
  std::string ProductVersion() const { return GetValue("ProductVersion"); }

  const std::string& Path() const { return path_; }
  // The executable's file when the reader was made without a path.
  const std::string& ModuleFileName() const { return moduleFileName_; }
  bool IsLoaded() const { return loaded_; }
  std::uint16_t Language() const { return language_; }
  std::uint16_t CodePage() const { return codePage_; }

 private:
  void Load();

  std::string path_;
  std::vector<unsigned char> block_;
  bool loaded_ = false;
  std::uint16_t language_ = 0;
  std::uint16_t codePage_ = 0;
  std::string moduleFileName_;
};

}  // namespace ver
