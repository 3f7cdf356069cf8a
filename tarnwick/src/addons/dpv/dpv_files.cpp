/*
 * Locates the data files and takes the set's date, signature and digest kind from the header of
 * "dph.hsf". BuildDpvPath leaves each name and path as the pending texts, which
 * ReportPendingFileTexts uses when a file is missing, so a path has to be built directly before
 * the check it serves. A date or detail tag once found is kept in SharedTables, and later calls
 * answer from there.
 */
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/pending_file_texts.h"
#include "lookup/lookup_options.h"
#include "support/error_log_file.h"

namespace dpv {
namespace {

constexpr char kPathSeparator = '/';
constexpr const char* kSubfolder = "dpv/";
constexpr std::size_t kDetailHeaderBytes = 79;
constexpr std::size_t kDetailTagOffset = 66;

bool EndsInDpvFolder(const std::string& base) {
  // "dpv" followed by one or two characters, in any letter case.
  for (const std::size_t back : {std::size_t{4}, std::size_t{5}}) {
    // Counting back 4 finds "DPV" in "/data/DPV/", and 5 finds it in "/data/dpv1/". Without a
    // closing separator "/data/dpv" does not match.
    if (base.size() < back) continue;
    const std::string part = base.substr(base.size() - back, 3);
    if (std::tolower(static_cast<unsigned char>(part[0])) == 'd' &&
        std::tolower(static_cast<unsigned char>(part[1])) == 'p' &&
        std::tolower(static_cast<unsigned char>(part[2])) == 'v') {
      return true;
    }
  }
  return false;
}

bool RegularFileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct PresenceRow {
  const char* name;
  std::optional<Option> option;  // none: always needed
};

}  // namespace

std::string BuildDpvPath(const std::string& fileName) {
  std::string base = SharedTables.dpvPath;
  const bool noDpvPath = base.empty();
  if (noDpvPath) {
    base = SharedTables.databaseFolder;
    // Only the fallback folder gets a missing separator; dpvPath is used as it stands.
    if (!base.empty() && base.back() != kPathSeparator) base.push_back(kPathSeparator);
  }
  std::string name = fileName;
  if (!name.empty() && (name[0] == kPathSeparator || name[0] == '\\')) name.erase(0, 1);
  std::string subfolder;
  // With the option on, "dpv/" is added only to the fallback folder; with it off, to a base that
  // does not already end in such a folder. For dpvPath "/x/" that gives "/x/dph.hsf" or
  // "/x/dpv/dph.hsf".
  if (lookupOptions.Get(Option::kProfileNineRules) != 0) {
    if (noDpvPath) subfolder = kSubfolder;
  } else if (!EndsInDpvFolder(base)) {
    subfolder = kSubfolder;
  }
  const std::string path = base + subfolder + name;
  SetPendingFileTexts(name, path);
  return path;
}

const std::string& ReadDpvHeaderDate() {
  // An empty date means not yet read, so a failed attempt is repeated by the next call.
  if (!SharedTables.dpvDate.empty()) return SharedTables.dpvDate;
  const std::string path = BuildDpvPath("dph.hsf");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ReportPendingFileTexts();
    return SharedTables.dpvDate;
  }
  char header[kSignedHeaderLength] = {};
  const std::size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // The date of every table comes from this header: cut short, it leaves
  // no table of the set that can be checked, and the failures of the
  // tables are its own.
  SharedTables.dateHeaderCut = read < kSignedHeaderLength;
  if (SharedTables.dateHeaderCut) {
    ReportDamagedFile("dph.hsf", path, "Header cut short");
    return SharedTables.dpvDate;
  }
  const std::string_view signature(header, kSignatureLength);
  SharedTables.signedHeaders = signature == kSha256Signature || signature == kSha1Signature;
  // The date bytes are taken even when the signature is unknown; DataFile compares them only for
  // signed files.
  SharedTables.dpvDate.assign(header + kSignatureLength, kHeaderDateLength);
  DpvCheckDate = SharedTables.dpvDate;
  if (std::string(header, 4) == "SHA2") DpvUsesSha256 = true;
  return SharedTables.dpvDate;
}

namespace {

bool HeaderCarriesDetailTag() {
  std::FILE* file = std::fopen(BuildDpvPath("dvdhdr01.dat").c_str(), "r");
  if (file == nullptr) return false;
  char header[kDetailHeaderBytes] = {};
  const std::size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // The tag takes bytes 66 to 69, so a header shorter than 70 bytes counts as untagged.
  return read >= kDetailTagOffset + 4 && std::string(header + kDetailTagOffset, 4) == "TDPS";
}

}  // namespace

// The header is read once per table set, not by each lookup's acquisition.
void Acquisition::ReadDpvHeaderTag() {
  int tag = SharedTables.detailTag.load();
  if (tag == kDetailTagUnread) {
    // A missing file is stored as 0 as well, so it is not looked for again while detailTag keeps
    // that value.
    tag = HeaderCarriesDetailTag() ? 1 : 0;
    SharedTables.detailTag.store(tag);
  }
  detailTag_ = tag != 0;
}

bool DpvFilesPresent() {
  static const std::vector<PresenceRow> kRows = {
      {"lcd.dnx", std::nullopt},         {"dph.hsf", std::nullopt},         {"dph.hsc", Option::kDpvTableHsc},
      {"dph.hsx", Option::kDpvTableHsx}, {"dph.hsv", Option::kDpvTableHsv}, {"dph.hsp", Option::kDpvTableHsp},
      {"dph.hsu", Option::kDpvTableHsu}, {"dph.hsn", Option::kDpvTableHsn}, {"dph.hst", Option::kDpvTableHst},
      {"dph.hsy", Option::kDpvTableHsy}, {"dph.hsd", Option::kDpvTableHsd}, {"rts.hs9", Option::kRdi},
      {"rts.hs11", Option::kRdi},
  };
  for (const PresenceRow& row : kRows) {
    // A table switched off is not required. The first needed file that is missing ends the check
    // and is the one reported.
    if (row.option && lookupOptions.Get(*row.option) == 0) continue;
    if (!RegularFileExists(BuildDpvPath(row.name))) {
      ReportPendingFileTexts();
      return false;
    }
  }
  // A split table is judged by its "z00" part alone; other parts are not looked for.
  const char* deliveryPoints = lookupOptions.Get(Option::kDpvSplit) != 0 ? "dph.hsa.z00" : "dph.hsa";
  if (!RegularFileExists(BuildDpvPath(deliveryPoints))) {
    ReportPendingFileTexts();
    return false;
  }
  return true;
}

void AppendDpvLogLine(const std::string& line) { AppendErrorLogText(kDirectoryErrorLogName, line); }

}  // namespace dpv
