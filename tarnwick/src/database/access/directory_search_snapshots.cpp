/*
 * Packs copies of a search's control, query, leading matches and order into one byte buffer and
 * copies them out again by number. Each snapshot is built as a local and laid down as raw bytes,
 * so snapshot n starts at n times its size. Without a buffer, adding does nothing and reading
 * gives a default snapshot.
 */
#include "database/access/directory_search_snapshots.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "database/access/directory_search_query.h"

namespace {

constexpr std::int32_t kSnapshotSeveralZipKind = 110;

static_assert(std::is_trivially_copyable_v<DirectorySearchSnapshot>);
// Add tests for kRoomNeeded free bytes but copies the whole struct, so a larger struct could run
// past the buffer.
static_assert(sizeof(DirectorySearchSnapshot) <= DirectorySearchSnapshots::kRoomNeeded);

}  // namespace

DirectorySearchSnapshots::DirectorySearchSnapshots()
    : buffer_(new (std::nothrow) std::uint8_t[kBufferSize]) {}

void DirectorySearchSnapshots::Add(const dse::DirectorySearchControl& control, const DirectorySearchQuery& query,
                                   std::span<const std::int32_t> order) {
  // The subtraction cannot wrap: nextFree_ grows by one snapshot only after at least that much
  // room was found.
  if (buffer_ == nullptr || count_ >= kMostSnapshots || kBufferSize - nextFree_ < kRoomNeeded) return;
  DirectorySearchSnapshot snapshot;
  std::memcpy(snapshot.keyCodes, control.keyCodes, sizeof snapshot.keyCodes);
  snapshot.controlKind = control.kind;
  snapshot.requestValue = control.requestValue;
  snapshot.firstSpan = control.firstSpan;
  snapshot.endSpan = control.endSpan;
  snapshot.spanCount = control.spanCount;
  snapshot.optionalLimit = control.optionalLimit;
  snapshot.optionalLimit2 = control.optionalLimit2;
  snapshot.keyLength = query.keyLength;
  snapshot.queryKind = query.kind;
  snapshot.callerValue = query.callerValue;
  snapshot.zipCount = query.zipCount;
  if (query.candidates != nullptr) {
    const std::span<const DirectoryMatch> matches = query.candidates->candidates;
    // The full count is kept beside at most 32 records: a search with 40 matches shows 40 here.
    snapshot.matchCount = query.candidates->count;
    const std::size_t copied = std::min<std::size_t>(matches.size(), DirectorySearchSnapshot::kMatches);
    std::copy_n(matches.begin(), copied, snapshot.matches);
  }
  if (control.kind == kSnapshotSeveralZipKind) {
    const std::size_t copied = std::min<std::size_t>(order.size(), DirectorySearchSnapshot::kOrder);
    std::copy_n(order.begin(), copied, snapshot.order);
    snapshot.orderCount = static_cast<std::int32_t>(copied);
  }
  std::memcpy(buffer_.get() + nextFree_, &snapshot, sizeof snapshot);
  nextFree_ += sizeof snapshot;
  ++count_;
}

void DirectorySearchSnapshots::Reset() {
  count_ = 0;
  // The old bytes stay, but At refuses them because it goes by count_.
  nextFree_ = 0;
}

DirectorySearchSnapshot DirectorySearchSnapshots::At(int n) const {
  DirectorySearchSnapshot snapshot;
  if (buffer_ == nullptr || n < 0 || n >= count_) return snapshot;
  std::memcpy(&snapshot, buffer_.get() + static_cast<std::size_t>(n) * sizeof snapshot, sizeof snapshot);
  return snapshot;
}
