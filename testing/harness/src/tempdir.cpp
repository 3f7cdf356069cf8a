/*
 * Creates a uniquely named folder, writes and reads files for tests, and removes the folder with
 * its content when the object goes. The writing helpers build their paths with Join and create
 * missing parent folders first. The free functions work on any path, not just those below a
 * TempDir.
 */
#include "testing/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <algorithm>

namespace testkit {

namespace fs = std::filesystem;

namespace {

std::string TempBase() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return base != nullptr && *base != '\0' ? base : "/tmp";
}

}  // namespace

TempDir::TempDir() : TempDir(TempBase()) {}

TempDir::TempDir(const std::string& base) {
  // The absolute path keeps the folder reachable even if the test changes its working directory
  // later.
  std::string pattern = (fs::absolute(base).lexically_normal() / "ostrel-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp needs a terminated, writable buffer, in which it replaces the X characters with the
  // name it chose.
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = buffer.data();
}

TempDir::~TempDir() {
  // With an error code the removal reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::Join(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempDir::MakeDir(std::string_view relative) const {
  const std::string p = Join(relative);
  fs::create_directories(p);
  return p;
}

std::string TempDir::WriteFile(std::string_view relative, std::string_view bytes) const {
  const std::string p = Join(relative);
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state as well, so this one check covers opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + p);
  return p;
}

std::string TempDir::WriteFile(std::string_view relative, const std::vector<unsigned char>& bytes) const {
  return WriteFile(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  const std::string text = ReadFile(path);
  // Each char is converted modulo 256, so a byte read as -1 becomes 255.
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the loop: a folder that cannot be opened gives an empty list.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int OpenDescriptorsOf(const std::string& path) {
  // The links under /proc/self/fd hold resolved paths, so the name is resolved too before
  // comparing; canonical throws when the file does not exist.
  const std::filesystem::path target = std::filesystem::canonical(path);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(entry.path(), error);
    // A descriptor may be gone by the time its link is read; such entries are skipped.
    if (!error && link == target) ++count;
  }
  return count;
}

}  // namespace testkit
