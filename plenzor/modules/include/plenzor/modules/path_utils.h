#pragma once
// Path operations with a base class and the system's class over it; the free
// functions use one process-wide instance of the system's class, made on
// first use and freed when the module unloads.

#include <string>

namespace plenzor::shared {

class TPathUtils {
 public:
  virtual ~TPathUtils() = default;
  virtual std::string CommonAppDataPath() const;  // abstract here
  virtual std::string ExtractDir(const std::string& fileName, bool keepTrailing) const;
  virtual std::string UserProfilePath() const;
  virtual std::string AddTrailingDelimiter(const std::string& path, bool keepEmpty) const;
  virtual std::string LocalAppDataPath() const;  // abstract here
  // An existing folder with each component as stored and a trailing "\";
  // anything else unchanged.
  virtual std::string LongPathName(const std::string& path) const;
  virtual std::string NormalizePath(const std::string& path) const;
  virtual int MaxPathLength() const;
  virtual std::string TempPath() const;

 protected:
  // The stored name of a folder that the full path names, or empty.
  virtual std::string StoredFolderName(const std::string& path) const;
};

class TPathUtilsWindows : public TPathUtils {
 public:
  std::string CommonAppDataPath() const override;
  std::string UserProfilePath() const override;
  std::string LocalAppDataPath() const override;
  std::string TempPath() const override;

 protected:
  std::string StoredFolderName(const std::string& path) const override;
};

std::string ExtractDir(const std::string& fileName, bool keepTrailing);
std::string AddTrailingDelimiter(const std::string& path, bool keepEmpty);
std::string TempPath();

// Module load and unload: forget and free the instance.
void LoadPathUtils();
void UnloadPathUtils();
// The instance the free functions use, when one was made.
const TPathUtils* PathUtilsInstance();

}  // namespace plenzor::shared
