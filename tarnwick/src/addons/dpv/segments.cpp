#include <cstdio>
#include <string>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_file.h"
#include "addons/dpv/pending_file_texts.h"
#include "addons/dpv/shared_tables.h"

namespace dpv {
namespace {

std::string SegmentFileName(int segment) {
  char name[24];
  std::snprintf(name, sizeof name, "dph.hsa.z%02d", segment);
  return name;
}

// Reads a segment file into the shared buffer; a failed read leaves no
// segment data (length 0) and is reported (a damaged segment by its own
// report).
bool LoadSegmentFile(const std::string& name) {
  SharedTables.segmentLength = 0;
  if (SharedTables.segmentBuffer.empty()) {
    ReportPendingFileTexts();
    return false;
  }
  DataFile loader(BuildDpvPath(name), SharedTables.segmentBuffer, 1, true, kSegmentBufferLength);
  // Each segment is a table of its own, checked as a loaded one.
  if (loader.IsOk() && loader.RefuseUnlessTable(SharedTables.signedHeaders, loader.LoadedLength())) return false;
  if (!loader.IsOk()) {
    ReportPendingFileTexts();
    std::string status;
    loader.StatusText(status);
    AppendDpvLogLine("DPV Error - " + status + " (" + name + ")\n");
    return false;
  }
  SharedTables.segmentLength = loader.LoadedLength();
  if (SharedTables.segmentLength == 0) ReportPendingFileTexts();
  return SharedTables.segmentLength != 0;
}

// The segment of a ZIP+4: its first two characters as a number (a sign
// before one digit is taken); -1 when they are no number.
int SegmentNumberOf(const std::array<char, 9>& zip4) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digit(zip4[0]) && digit(zip4[1])) return (zip4[0] - '0') * 10 + (zip4[1] - '0');
  if (zip4[0] == '+' && digit(zip4[1])) return zip4[1] - '0';
  return kNoSegmentLoaded;
}

}  // namespace

void Acquisition::LoadFirstSegment() {
  SharedTables.loadedSegment = 0;
  LoadSegmentFile(SegmentFileName(0));
  MakeSegmentProbe();
}

void Acquisition::MakeSegmentProbe() {
  probes_[kTableHsa].reset();
  if (SharedTables.segmentBuffer.empty()) return;
  probes_[kTableHsa] = std::make_unique<ShadEmdpRam>(SharedTables.segmentBuffer, SharedTables.segmentLength, 1);
}

bool Acquisition::LoadSegment() {
  return LoadSegmentFile(SegmentFileName(SharedTables.loadedSegment));
}

bool Acquisition::SelectSegment() {
  const int segment = SegmentNumberOf(currentZip4_);
  if (segment == kNoSegmentLoaded) {
    // No segment is named: nothing is confirmed for this address.
    if (probes_[kTableHsa] != nullptr) probes_[kTableHsa] = std::make_unique<ShadEmdpRam>(ImageBlocks{}, 0, 1);
    return false;
  }
  if (segment == SharedTables.loadedSegment) {
    if (probes_[kTableHsa] != nullptr) MakeSegmentProbe();
    return false;
  }
  SharedTables.loadedSegment = segment;
  const bool loaded = LoadSegment();
  if (!loaded) {
    // The buffer holds no segment until a load succeeds.
    SharedTables.loadedSegment = kNoSegmentLoaded;
    SharedTables.segmentLength = 0;
  }
  MakeSegmentProbe();
  return loaded;
}

}  // namespace dpv
