#include "addons/suitelink/preload_data.h"

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_file.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/zip4_translation.h"
#include "addons/suitelink/suitelink_files.h"
#include "addons/suitelink/word_lists.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "lookup/lookup_options.h"
#include "platform/path.h"

std::mutex SuiteLinkPreloadMutex;

namespace {

constexpr int kPreloadPackedFormat = 5;

// The translation image and its users; guarded by SuiteLinkPreloadMutex.
struct SuiteLinkShared {
  int users = 0;
  dpv::ImageBlocks image;  // one block, or none
  std::uint32_t imageLength = 0;
  // The translation file the image was loaded from.
  std::string name;
  std::string path;
};
SuiteLinkShared suiteLinkShared;

const std::uint8_t* SharedImage() { return suiteLinkShared.image.empty() ? nullptr : suiteLinkShared.image[0].get(); }

// Loads the translation file as one block, which the directory's deferred
// loading step fills. Its header is held to the DPV data's checks: one that
// fails them marks the DPV files not valid, which the DPV log says under
// the file's name.
void LoadSuiteLinkImage(const std::string& path, const std::string& name) {
  const bool dpvFilesValid = dpv::DpvFilesValid.load();
  dpv::DataFile file(path, suiteLinkShared.image, 1, false);
  suiteLinkShared.name = name;
  suiteLinkShared.path = path;
  suiteLinkShared.imageLength = SharedImage() == nullptr ? 0 : file.LoadedLength();
  if (dpvFilesValid && !dpv::DpvFilesValid.load()) dpv::AppendDpvLogLine("DPV Error - AreFilesValid (" + name + ")\n");
  // A translation that did not load is named with what failed.
  if (suiteLinkShared.imageLength == 0)
    RecordSuiteLinkError(file.OpenFailed() ? kErrorFileOpen : kErrorFileRead, name, path);
}

void FreeSuiteLinkImage() {
  suiteLinkShared.image.clear();
  suiteLinkShared.imageLength = 0;
}

// An empty list is loaded from its file; a list still empty afterwards is a
// read failure of that file.
template <typename Entry>
bool LoadSuiteLinkList(std::vector<Entry>& list, const char* name,
                       bool (*load)(const std::string&, std::vector<Entry>&)) {
  if (!list.empty()) return true;
  const std::string path = SuiteLinkPath(name);
  load(path, list);
  if (!list.empty()) return true;
  RecordSuiteLinkError(kErrorFileRead, name, path);
  return false;
}

}  // namespace

namespace slk {

PreloadData::PreloadData() {
  std::lock_guard<std::mutex> lock(SuiteLinkPreloadMutex);
  ++suiteLinkShared.users;
  LoadTables();
}

PreloadData::~PreloadData() {
  {
    std::lock_guard<std::mutex> lock(SuiteLinkPreloadMutex);
    if (suiteLinkShared.users > 0 && --suiteLinkShared.users == 0) {
      FreeSuiteLinkImage();
      SuiteLinkNormalWords.clear();
      SuiteLinkNoiseWords.clear();
    }
  }
  translation_.reset();
  table_.reset();
}

int PreloadData::Users() {
  std::lock_guard<std::mutex> lock(SuiteLinkPreloadMutex);
  return suiteLinkShared.users;
}

std::uint32_t PreloadData::ImageLength() {
  std::lock_guard<std::mutex> lock(SuiteLinkPreloadMutex);
  return suiteLinkShared.imageLength;
}

std::string PreloadData::TranslationProblem(std::string& name, std::string& path) {
  std::lock_guard<std::mutex> lock(SuiteLinkPreloadMutex);
  if (SharedImage() == nullptr || suiteLinkShared.imageLength == 0) return {};
  name = suiteLinkShared.name;
  path = suiteLinkShared.path;
  return dpv::TranslationTableProblem(SharedImage(), suiteLinkShared.imageLength);
}

void PreloadData::LoadTables() {
  LoadTranslation();
  if (SharedImage() == nullptr) return;
  if (!LoadSuiteLinkList(SuiteLinkNormalWords, "slknormal.lst", &LoadNormalWords)) return;
  if (!LoadSuiteLinkList(SuiteLinkNoiseWords, "slknoise.lst", &LoadNoiseWords)) return;
  if (!SuiteLinkTable::Loaded())
    LoadSuiteTable(directoryData.formatVersion < kPreloadPackedFormat ? "slk.asc" : "slk.bin");
  ok_ = translation_ != nullptr && SuiteLinkTable::Loaded();
}

void PreloadData::LoadTranslation() {
  if (suiteLinkShared.users == 1) {
    std::string name = "lcd";
    std::string path = SuiteLinkPath("\\lcd");
    if (!platform::PathExists(path)) {
      path += ".dnx";
      name += ".dnx";
    }
    LoadSuiteLinkImage(path, name);
    if (SharedImage() == nullptr || suiteLinkShared.imageLength == 0) return;
  }
  translation_ = std::make_unique<Lcd>(SharedImage(), suiteLinkShared.imageLength);
}

void PreloadData::LoadSuiteTable(const char* name) {
  table_ = std::make_unique<SuiteLinkTable>(SuiteLinkPath(name), lookupOptions.Get(Option::kSuiteLinkFromDisk) != 0);
}

}  // namespace slk
