#pragma once
// A temporary folder that lives as long as the object, with small helpers to
// put files into it and read them back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

class TempDir {
 public:
  TempDir();
  // A fresh folder below the given one rather than below $TMPDIR or /tmp.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative name ("/"-separated).
  std::string Join(std::string_view relative) const;
  // Creates a folder (and its parents) below this one; returns its path.
  std::string MakeDir(std::string_view relative) const;
  // Writes a file below this one, creating its folders; returns its path.
  std::string WriteFile(std::string_view relative, std::string_view bytes) const;
  std::string WriteFile(std::string_view relative, const std::vector<unsigned char>& bytes) const;

 private:
  std::string path_;
};

// Whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> ListDir(const std::string& path);
// How many of this process's descriptors are open on the file (which must
// exist): shows whether the code under test closed what it opened.
int OpenDescriptorsOf(const std::string& path);

}  // namespace testkit
