#pragma once
// The stage cases (stage_cases.h) through tarnwick's address inquiry: the
// seeded sample rendered as tarnwick's directory tree without its add-on
// sets, and the open block that names it. The cases run through
// RunZ4StageCases (stage_z4.h) as they do for any z4 library. Header only:
// include it from programs that see the z4 interface header.

#include <cstring>
#include <string>

#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace testkit {

// The seeded sample's directory tree below dir at relative (no DPV,
// SuiteLink or LACSLink set). Returns the directory folder with a trailing
// separator, as the open block names it.
inline std::string WriteStageTarnwickFolder(const SampleModel& model, const TempDir& dir, const std::string& relative) {
  const WrittenDirectory written = DirectoryWriter(RenderTarnwickSample(model)).Write(dir.Join(relative));
  return written.folder + "/";
}

// The open block of that tree: the directory alone, every add-on off, one
// lookup interface. directory must outlive the block.
inline Z4OPEN_PARM StageTarnwickOpenBlock(const std::string& directory) {
  Z4OPEN_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  parm.config.address1 = directory.c_str();
  parm.ewsflag = parm.elotflag = parm.llkflag = parm.dpvflag = parm.stelnkflag = parm.abrstflag = 'N';
  return parm;
}

}  // namespace testkit
