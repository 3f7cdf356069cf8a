#pragma once
// The stage cases (stage_cases.h) through a z4 library's address inquiry:
// the seeded sample's AMS files, and each case's lines and last line in a
// fresh inquiry block, the answer's ZIP Code, add-on and delivery line
// tallied per perturbation. Header only: include it from programs that see
// the z4 interface header.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/ams_dataset.h"
#include "testing/sample_ams.h"
#include "testing/stage_cases.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace testkit {

namespace stagedetail {

// A text field of the block, cut at its NUL and without trailing blanks.
inline std::string BlockText(const char* field, std::size_t size) {
  const void* end = std::memchr(field, '\0', size);
  std::string text(field, end == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(end) - field));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline void SetBlockText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size() < size ? text.size() : size - 1);
}

// The last line's city, state and ZIP Code fields: the ZIP Code is its last
// word when that is five digits, the state the two-letter word before it;
// a line of another form is all city.
inline void SetLastLine(ZIP4_PARM& parm, const std::string& lastLine) {
  std::vector<std::string> words = Words(lastLine);
  const std::size_t cityWords = CityWords(words);
  if (cityWords == 0) {
    SetBlockText(parm.ictyi, sizeof parm.ictyi, lastLine);
    return;
  }
  if (words.size() == cityWords + 2) SetBlockText(parm.izipc, sizeof parm.izipc, words.back());
  SetBlockText(parm.istai, sizeof parm.istai, words[cityWords]);
  words.resize(cityWords);
  SetBlockText(parm.ictyi, sizeof parm.ictyi, Join(words));
}

}  // namespace stagedetail

// The seeded sample's AMS files below dir at relative/data and the
// z4config.dat that names them in relative (no DPV data). Returns the
// folder of z4config.dat.
inline std::string WriteStageAmsFolder(const SampleModel& model, const TempDir& dir, const std::string& relative) {
  const std::string folder = dir.MakeDir(relative);
  const AmsSettings settings = WriteAmsDataSet(dir, relative + "/data", RenderAmsSample(model));
  dir.WriteFile(relative + "/z4config.dat", AmsZ4ConfigText(settings));
  return folder;
}

// Asks inquire for every case and tallies its answers per perturbation.
inline std::map<StagePerturbation, StageTally> RunZ4StageCases(int (*inquire)(ZIP4_PARM*),
                                                               const std::vector<StageCase>& cases) {
  std::map<StagePerturbation, StageTally> tallies;
  auto parm = std::make_unique<ZIP4_PARM>();
  for (const StageCase& c : cases) {
    std::memset(parm.get(), 0, sizeof *parm);
    stagedetail::SetBlockText(parm->iadl1, sizeof parm->iadl1, c.line1);
    stagedetail::SetBlockText(parm->iadl2, sizeof parm->iadl2, c.line2);
    stagedetail::SetBlockText(parm->iprurb, sizeof parm->iprurb, c.urbanization);
    stagedetail::SetLastLine(*parm, c.lastLine);
    inquire(parm.get());
    std::string zip = stagedetail::BlockText(parm->zipc, sizeof parm->zipc);
    const std::string addOn = stagedetail::BlockText(parm->addon, sizeof parm->addon);
    if (!addOn.empty()) zip += "-" + addOn;
    TallyStageAnswer(c, zip, stagedetail::BlockText(parm->dadl1, sizeof parm->dadl1), tallies[c.perturbation]);
  }
  return tallies;
}

}  // namespace testkit
