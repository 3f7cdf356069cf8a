// The pairwise preference tests between two candidate ZIPs that scored
// alike, the test for the same street in a ZIP Code on file and one that is
// not, and the ordering of a block of tied candidates.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// The span-score test asks for all of these match flags.
constexpr std::uint32_t kPreferenceSpanFlags = 0x31;

// No range check is made, so callers must pass valid slot numbers; Run checks the listed ones
// before it compares any.
const ZipCandidate& PreferenceSlot(const StreetMatchWorkspace& workspace, int index) {
  return workspace.zipCandidates[static_cast<std::size_t>(index)];
}

bool PreferenceSameLevel(const ZipCandidate& a, const ZipCandidate& b) { return a.bestRecord.grade == b.bestRecord.grade; }

// Neither candidate has a high range word or took a default, and their
// records match at one level.
bool PreferenceCleanPair(const ZipCandidate& a, const ZipCandidate& b) {
  // The shared gate of the match status, designator, separator and reading tests: if it fails,
  // they prefer neither side and the choice falls to other tests.
  return a.rangeWordHigh == 0 && b.rangeWordHigh == 0 && a.bestRecord.detail.defaultTaken == 0 &&
         b.bestRecord.detail.defaultTaken == 0 && PreferenceSameLevel(a, b);
}

bool PreferenceOnFile(const ZipCandidate& candidate, const DirectoryImageAccessors& database) {
  return database.IsZipOnFile(candidate.Zip()) > 0;
}

}  // namespace

bool ZipCandidate::WeighsSpanScores(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  // The flags must be equal as well as hold all of 0x31, so testing x for the mask covers y too.
  // The condition is the same with a and b exchanged.
  return (x.matchFlags & kPreferenceSpanFlags) == kPreferenceSpanFlags && x.matchFlags == y.matchFlags &&
         PreferenceSameLevel(x, y);
}

// Reads the stored scores without working them out, so the caller has to settle both first, as
// ZipChoice::Prefers does. Equal scores prefer neither.
bool ZipCandidate::PrefersBySpanScore(const StreetMatchWorkspace& workspace, int a, int b) {
  return WeighsSpanScores(workspace, a, b) &&
         PreferenceSlot(workspace, a).spanScore.score > PreferenceSlot(workspace, b).spanScore.score;
}

bool ZipCandidate::PrefersByMatchStatus(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  if (!PreferenceCleanPair(x, y)) return false;
  // Either value being lower is enough, so the test can hold both ways: if a has the lower match
  // status and b the lower assignment mark, both orders give true and the one asked first wins.
  return x.bestRecord.detail.matchStatus < y.bestRecord.detail.matchStatus ||
         x.bestRecord.AssignmentMark() < y.bestRecord.AssignmentMark();
}

bool ZipCandidate::PrefersByDesignator(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  return PreferenceCleanPair(x, y) && x.bestRecord.detail.designatorAgrees > y.bestRecord.detail.designatorAgrees;
}

bool ZipCandidate::PrefersBySeparators(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  const StreetRecordDetail& dx = x.bestRecord.detail;
  const StreetRecordDetail& dy = y.bestRecord.detail;
  // Separators count just between records with the same add-on, where the one that skipped less is
  // preferred; different add-ons leave the question open.
  return PreferenceCleanPair(x, y) && dx.addOn == dy.addOn && dx.separatorSkipped < dy.separatorSkipped;
}

bool ZipCandidate::PrefersByReading(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  const StreetRecordDetail& dx = x.bestRecord.detail;
  const StreetRecordDetail& dy = y.bestRecord.detail;
  // Here the larger byte wins, the reverse of the separator test, again just between equal
  // add-ons.
  return PreferenceCleanPair(x, y) && dx.addOn == dy.addOn && dx.reading.spareByte > dy.reading.spareByte;
}

bool ZipCandidate::PrefersByRecordByte(const StreetMatchWorkspace& workspace, int a, int b) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  const StreetRecordDetail& dx = x.bestRecord.detail;
  const StreetRecordDetail& dy = y.bestRecord.detail;
  // Does not use the shared gate: a high range word is no obstacle here, but the match flags must
  // be equal. A zero first-byte flag wins over any nonzero one, and two nonzero flags are not
  // ranked.
  return dx.defaultTaken == 0 && dy.defaultTaken == 0 && PreferenceSameLevel(x, y) && x.matchFlags == y.matchFlags &&
         dx.firstByteFlag == 0 && dy.firstByteFlag != 0;
}

// One direction only: a must be on file with a second mark set and b not on file, both at one
// level. Any ZIP in the input rules the pair out.
bool ZipCandidate::IsOnFilePair(const StreetMatchWorkspace& workspace, int a, int b, const AFBUF& afbuf,
                                const DirectoryImageAccessors& database) {
  const ZipCandidate& x = PreferenceSlot(workspace, a);
  const ZipCandidate& y = PreferenceSlot(workspace, b);
  return afbuf.zip_present == 0 && PreferenceOnFile(x, database) && x.bestRecord.SecondMark() != 0 && !PreferenceOnFile(y, database) &&
         PreferenceSameLevel(x, y);
}

// Candidates not on file come first, the same order SortTiedZipCandidates produces. Two candidates
// of one class are not before each other, so the order is strict.
bool ZipCandidate::SortsBefore(const ZipCandidate& x, const ZipCandidate& y, const DirectoryImageAccessors& database) {
  return !PreferenceOnFile(x, database) && PreferenceOnFile(y, database);
}

// A stable partition: each candidate asks the directory once, and the
// candidates of each class keep their slot order (also beyond 32).
void SortTiedZipCandidates(ZipCandidate* block, int count, const DirectoryImageAccessors& database) {
  if (block == nullptr || count < 2) return;
  // The lists hold pointers into the block, so the block must stay untouched until the copies are
  // made. For A and C on file, B and D not, a block A B C D becomes B D A C.
  std::vector<const ZipCandidate*> notOnFile;
  std::vector<const ZipCandidate*> onFile;
  for (int i = 0; i < count; ++i) (PreferenceOnFile(block[i], database) ? onFile : notOnFile).push_back(&block[i]);
  // With a single class the block is already in order, and the copying is spared.
  if (notOnFile.empty() || onFile.empty()) return;
  // A full copy is gathered before anything is written back; writing straight into the block would
  // overwrite candidates that later pointers still refer to.
  std::vector<ZipCandidate> ordered;
  ordered.reserve(static_cast<std::size_t>(count));
  for (const ZipCandidate* candidate : notOnFile) ordered.push_back(*candidate);
  for (const ZipCandidate* candidate : onFile) ordered.push_back(*candidate);
  for (int i = 0; i < count; ++i) block[i] = ordered[static_cast<std::size_t>(i)];
}
