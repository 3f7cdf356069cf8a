#pragma once
// The version texts of the library and of the DPV add-on module "vessek",
// cut from the "ProductVersion" value of each module's version record, and
// the library's product name.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace ver {
class VersionInformationReader;
}

// The cut: for a value of n characters whose last '.' is at p (-1 when
// there is none), the n - p - 1 characters from the second one (fewer when
// the value ends first); empty for an empty value.
std::string CutProductVersion(const std::string& productVersion);

// The version texts of one module, read through one reader made on first
// use and kept until Forget. Every call holds the cache's lock, so first
// calls on several threads build one reader and one text of each kind.
// Returned texts stay valid until Forget.
class VersionTextCache {
 public:
  // moduleName: as the reader takes it ("tarnwick.dll" names the module
  // holding the library).
  explicit VersionTextCache(std::string moduleName);
  ~VersionTextCache();
  VersionTextCache(const VersionTextCache&) = delete;
  VersionTextCache& operator=(const VersionTextCache&) = delete;

  // The cut version with its terminator into out, which has room for size
  // bytes (a longer text is cut to size - 1 characters). False, with out
  // untouched, when the record has no product version (nothing is kept).
  bool CopyVersion(char* out, std::size_t size);
  // The cut version; null while the record has no product version or the
  // cut is empty.
  const char* VersionText();
  // The product name; null while the record has none (nothing is kept).
  const char* ProductName();
  // Drops the reader and both texts: the next call reads the record again.
  void Forget();

 private:
  ver::VersionInformationReader& Reader();
  const std::string* Version();

  std::mutex mutex_;
  const std::string moduleName_;
  std::unique_ptr<ver::VersionInformationReader> reader_;
  std::unique_ptr<std::string> version_;
  std::unique_ptr<std::string> productName_;
};

// The library's own texts, read from "tarnwick.dll".
VersionTextCache& LibraryVersionTexts();
// The library's cut version; null while it is empty.
const char* LibraryVersionText();
// Drops the library's reader and texts (the close calls it); the texts are
// read again on their next use.
void ForgetVersionTexts();

// The cut version of "vessek.dll", read once per reader (empty when the
// module has no record); copied with its terminator into out.
void CopyDpvModuleVersion(char* out);
// Drops the "vessek" reader and its text; the next copy reads again.
void ForgetDpvModuleVersion();
