#pragma once
// Folder trees, the process's temporary folder, hidden temporary files and
// file times. The operations are virtual on classes without data; callers
// use FileUtilsClass, the system's class, through the free functions.

#include <string>

#include "platform/win_files.h"

namespace plenzor::shared {

// A moment as a day count from 1899-12-30 with the time of day as fraction.
using TDateTime = double;

struct TFileTimes {
  TDateTime Creation = 0;
  TDateTime LastAccess = 0;
  TDateTime LastWrite = 0;
};

class TFileUtils {
 public:
  virtual ~TFileUtils() = default;
  virtual bool ForceDirectories(const std::string& directory) const;
  virtual bool CreateDir(const std::string& directory) const;
  virtual bool DirectoryExists(const std::string& directory) const;
  virtual void ForceDirectoriesOrRaise(const std::string& directory) const;
  virtual std::string CreateTempFile(const std::string& directory, const std::string& prefix) const;
  virtual void GetTempLocation(std::string& directory, std::string& prefix) const;
  // Raises EFileError with the message.
  [[noreturn]] virtual void RaiseFileError(const std::string& message) const;
  virtual void GetFileTimes(const std::string& fileName, TFileTimes& times) const;
  virtual TDateTime FileLastWriteTime(const std::string& fileName) const;
  virtual TDateTime FileCreationTime(const std::string& fileName) const;    // abstract here
  virtual TDateTime FileLastAccessTime(const std::string& fileName) const;  // abstract here
  virtual bool FileTimeToDateTime(const platform::FILETIME& time, TDateTime& out, bool toLocal) const;  // abstract
  virtual bool FileTimeToLocalDateTime(const platform::FILETIME& time, TDateTime& out) const;           // abstract
};

class TFileUtilsWindows : public TFileUtils {
 public:
  bool CreateDir(const std::string& directory) const override;
  bool DirectoryExists(const std::string& directory) const override;
  std::string CreateTempFile(const std::string& directory, const std::string& prefix) const override;
  [[noreturn]] void RaiseFileError(const std::string& message) const override;
  void GetFileTimes(const std::string& fileName, TFileTimes& times) const override;
  TDateTime FileCreationTime(const std::string& fileName) const override;
  TDateTime FileLastAccessTime(const std::string& fileName) const override;
  bool FileTimeToDateTime(const platform::FILETIME& time, TDateTime& out, bool toLocal) const override;
  bool FileTimeToLocalDateTime(const platform::FILETIME& time, TDateTime& out) const override;
};

// The class the free functions call: the system's.
const TFileUtils& FileUtilsClass();

bool ForceDirectories(const std::string& directory);
bool CreateDir(const std::string& directory);
bool DirectoryExists(const std::string& directory);
void ForceDirectoriesOrRaise(const std::string& directory);

// The module's state: the host's application name and the temporary folder
// made on first use (removed at unload when empty).
const std::string& AppName();
std::string TempDir();
void LoadFileUtils();
void UnloadFileUtils();

// A calendar moment as a day count; false for a date the calendar lacks.
bool SystemTimeToDateTime(const platform::SYSTEMTIME& time, TDateTime& out);

}  // namespace plenzor::shared
