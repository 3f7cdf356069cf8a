#pragma once
// The library's one handle on the opened directory and its add-on modules.
// Constructing it opens the directory database, checks that the add-on
// data are of the directory's month, writes the "Directory" section of the
// caller's module status report and, when the directory did not load,
// writes error.txt in the log folder. Destroying it closes the whole
// directory, add-on modules included. The open and close calls that make
// and release it do not run beside inquiries; the readers below only read.

#include <cstdint>
#include <memory>
#include <string>

#include "database/open/module_status.h"

class AmsDatabase;

// One line, with a line feed, for every data file of every directory open
// in this process whose status is not "File Loaded"; only appended to.
extern std::string ModuleStatusText;

namespace vqm {

class DirectoryInterface {
 public:
  // directoryPath and ewsPath may be null. The version cycle text is not
  // compared (no caller passes one).
  DirectoryInterface(const char* directoryPath, const ModuleStatusVector& report, bool loadAllScf, bool preload,
                     const char* versionCycle, int blockCacheCount, int secondBlockCacheCount, bool singleInterface,
                     const char* ewsPath, bool dpvOnly);
  ~DirectoryInterface();
  DirectoryInterface(const DirectoryInterface&) = delete;
  DirectoryInterface& operator=(const DirectoryInterface&) = delete;

  int Status() const;
  bool IsLoaded() const { return Status() == 1; }
  // Stores the directory's EWS switch; nothing without a database.
  void SetEwsEnabled(bool on);
  // The directory's EWS switch; false without a database.
  bool EwsEnabled() const;
  bool IsDpvLoaded() const;
  bool IsSuiteLinkLoaded() const;
  bool IsLacsLinkLoaded() const;
  // Starts the DPV module again in DPV-only mode: 1 when it is ready or
  // there is no database, else 0.
  int ReopenDpv();
  // Frees the DPV module of the database.
  void CloseDpv();
  // The outputs stay untouched without a database.
  void GetDirectoryDate(int& month, int& day, int& year) const;
  const std::string& GetDatabaseErrorText() const;

  // The directory layer's last error, as its failing step left it: also
  // answered while no interface exists. The engine clears the code when a
  // lookup with input lines starts; the texts keep their last values.
  static std::int32_t ErrorCode();
  static std::int32_t ErrorFileCode();
  static std::string ErrorFileName();
  static std::string ErrorDiagnostics();
  static std::string ErrorMessage();
  const std::string& Message() const { return message_; }

  // "YYYYMMDD" of the DPV data, or empty.
  std::string DpvDateText() const;
  const std::string& LacsLinkDateText() const;
  const std::string& SuiteLinkDateText() const;
  // Month and year ("03-2019" for fill '-'), with the day when asked
  // ("03-15-2019"); empty without a date.
  std::string DirectoryDateText(char fill, bool withDay) const;
  std::string DpvMonthText(char fill, bool withDay) const;
  std::string LacsLinkMonthText(char fill, bool withDay) const;
  std::string SuiteLinkMonthText(char fill, bool withDay) const;

 private:
  void CheckAddOnMonths();
  void WriteReport(const std::string& path, ModuleStatus& section);
  std::string AddOnMonthText(const std::string& date, char fill, bool withDay) const;

  std::unique_ptr<AmsDatabase> database_;
  std::string message_;
};

}  // namespace vqm

// Whether the directory reads the second part of its load on a thread of
// its own instead of within the open: clear at load, set by an open that
// asks for it, never cleared.
bool BackgroundLoadRequested();
void RequestBackgroundLoad();
