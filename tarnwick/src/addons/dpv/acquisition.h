#pragma once
// One user's access to the DPV data: probes over the process-wide table
// images, loaded by the first user of a mode (whole: "dph.hsa" in 16 parts
// or on disk; split: one segment "dph.hsa.zNN" at a time in a shared
// buffer) and freed by the last. The per-address queries confirm a
// delivery point, read the attribute tables and the RDI tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "addons/dpv/hashed_tables.h"
#include "addons/dpv/lcd.h"
#include "addons/dpv/shared_tables.h"
#include "result/addons/dpv_detail_record.h"

struct ZipCodeTriple;

namespace dpv {

// The record type codes the confirmation tests.
inline constexpr int kTypeRuralRoute = 20;
inline constexpr int kTypeHighrise = 33;
inline constexpr int kTypeHighriseDefault = 34;
inline constexpr int kTypeStreetCheck = 57;

class Acquisition {
 public:
  // The options an open reads: the three mode options, then each table's
  // option in the whole-mode order.
  static constexpr std::size_t kOpenOptionCount = 18;

  // Opens or shares the table set in the mode option kDpvSplit gives; the
  // argument is not used.
  explicit Acquisition(int unused = 0);
  Acquisition(const Acquisition&) = delete;
  Acquisition& operator=(const Acquisition&) = delete;
  virtual ~Acquisition();

  // Every table the options ask for was opened.
  bool Loaded() const { return loaded_; }
  // "dvdhdr01.dat" carries the detail tag "TDPS".
  bool DetailTag() const { return detailTag_; }
  bool SplitMode() const { return split_; }
  // In whole mode, loaded, with the options it was opened under unchanged
  // and the table set still valid and dated: an object opened now would
  // share the same tables and answer every query as this one does.
  bool AnswersAsNew() const;

  // Confirms the delivery point and reads the requested attribute tables;
  // false (record unchanged) when the ZIP+4 holds a blank.
  bool QueryDeliveryPoint(DpvDetailRecord& record, int recordType, bool keepY);
  // Confirms the delivery point only.
  bool ConfirmUnderLock(DpvDetailRecord& record, int recordType, bool keepY);
  // Reads the requested attribute tables after a confirmation, with the
  // rule that "dph.hsr" code 3 voids it.
  void QueryAttributes(DpvDetailRecord& record) const;

  // The delivery-point probe of this object (none when not opened).
  const ShadEmdpLookup* DeliveryPointProbe() const { return probes_[kTableHsa].get(); }

 private:
  void OpenWhole();
  void OpenSplit();
  void AttachZip4Translation();
  void OpenTables(bool firstUser, bool stopAtFailure);
  void OpenTable(DpvTableId table, bool firstUser);
  void OpenDiskDeliveryPoint();
  void LogWholeModeFailure() const;
  bool SplitTablesPresent() const;
  void ReadDpvHeaderTag();
  void Release();

  void LoadFirstSegment();
  bool SelectSegment();
  bool LoadSegment();
  void MakeSegmentProbe();

  bool ConfirmLocked(DpvDetailRecord& record, int recordType, bool keepY, bool attributes);
  void ConfirmDeliveryPoint(DpvDetailRecord& record, int recordType, bool keepY) const;
  bool ProbeDeliveryPoint(DpvDetailRecord& record, bool& found) const;
  bool ProbeTable(DpvTableId table, const DpvDetailRecord& record) const;
  void ProbeMembership(DpvTableId table, DpvDetailRecord& record, std::size_t request, std::size_t result) const;
  void ProbeHsy(DpvDetailRecord& record) const;
  void ProbeHsr(DpvDetailRecord& record) const;

  // The options the open read (see kOpenOptionCount).
  std::array<int, kOpenOptionCount> openOptions_{};
  std::array<std::unique_ptr<ShadEmdpLookup>, kTableCount> probes_;
  bool loaded_ = false;
  std::unique_ptr<Lcd> translation_;
  bool counted_ = false;
  bool detailTag_ = false;
  std::array<char, 9> currentZip4_{};
  std::mutex ownQueryMutex_;
  std::mutex* queryMutex_ = &ownQueryMutex_;
  bool split_ = false;
};

// Once the directory's deferred reads filled the shared translation image
// ("lcd.dnx"): what breaks it (TranslationTableProblem); empty while no
// image is loaded or the image is whole.
std::string SharedTranslationProblem();

// The full path of a DPV file: the DPV folder (or the database folder and
// a separator), the "dpv/" subfolder as option kProfileNineRules and the folder's end
// decide, then the name. Sets the pending file texts to the name.
std::string BuildDpvPath(const std::string& name);
// The same path into out, as the module's settings name it.
inline std::string& DpvFilePath(std::string& out, const std::string& name) {
  out = BuildDpvPath(name);
  return out;
}
// The DPV date, read once from the header of "dph.hsf"; it also becomes
// the check date, and a "SHA2" signature selects SHA-256.
const std::string& ReadDpvHeaderDate();
// Every file the options need exists.
bool DpvFilesPresent();
// Appends a line to "ErrorLogDirectory.txt" in the log folder.
void AppendDpvLogLine(const std::string& line);
// The residential delivery indicator of a ZIP+4 or delivery point: 'N'
// when the RDI tables hold it, 'Y' when not, blank without an add-on.
bool RdiLookup(const ZipCodeTriple& triple, char& indicator);
// The 8-byte key of the record's delivery point, written into the record;
// true when the translation table held the ZIP+4.
bool BuildDeliveryPointKey(DpvDetailRecord& record, const Lcd* translation);
// The digest of a key by the data set's digest kind.
KeyDigestBytes DpvDigest(const void* key, std::size_t length);

}  // namespace dpv
