/*
 * Converts plain numbers, ordinals and table indexes to and from one shared space of string ids,
 * and orders and compares keys made of an id and a form. Key lists are compared with or without
 * their forms. Text becomes keys through a normalizer held in one process-wide pointer, which has
 * to be set before AddSemanticString or the road-type accessors can give results.
 */
#include "datafiles/NormStringKey.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace AddressMatching::DataFiles {

namespace {

// The value is computed in 64 bits, so an id or number far outside its range
// cannot overflow on the way to being refused.
bool Store(bool inRange, std::int64_t value, std::int32_t& out) {
  // A refused value still writes None to out, so a caller that ignores the result does not go on
  // with an old id.
  out = inRange ? static_cast<std::int32_t>(value) : NormStringIds::None;
  return inRange;
}

// The pointer is kept as given and never freed here, so the normalizer must outlive every call
// that may use it.
std::atomic<const ISemanticKeyNormalizer*> semanticKeyNormalizer{nullptr};

// Walks two lists in step with less(a, b) telling whether key a sorts first.
template <typename Compare>
bool LexicographicLess(const std::vector<CNormStringKey>& a, const std::vector<CNormStringKey>& b, Compare less) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Testing both directions finds keys that are equal under less; the walk then moves on. With
    // equal leading keys the shorter list sorts first, so (5, 7) comes before (5, 7, 2).
    if (less(a[i], b[i])) return true;
    if (less(b[i], a[i])) return false;
  }
  return a.size() < b.size();
}

// The road-type list of one phrase, built on the first call that finds a
// semantic table loaded. Before that an empty list is answered and nothing is
// kept, so a call made too early does not fix an empty list for good.
template <typename Typed>
const const_CNormStringKeyList& RoadTypeList() {
  // Each Typed has its own set of these statics, so building one phrase does not block another.
  static std::mutex lock;
  static std::atomic<bool> built{false};
  static const_CNormStringKeyList list;
  static const const_CNormStringKeyList empty;
  // The acquire pairs with the release store below: a thread that sees true also sees the finished
  // list, which is not changed after that.
  if (built.load(std::memory_order_acquire)) return list;
  std::lock_guard<std::mutex> guard(lock);
  // Another thread may have built the list while this one waited for the lock; without the second
  // test the keys would be appended twice.
  if (!built.load(std::memory_order_relaxed)) {
    if (GetSemanticKeyNormalizer() == nullptr) return empty;
    const Typed typed;
    list.AppendList(typed);
    built.store(true, std::memory_order_release);
  }
  return list;
}

}  // namespace

bool NumberToNormStringId(std::int32_t number, std::int32_t& id) {
  return Store(number >= 0 && number <= NormStringIds::LargestNumber, number, id);
}

bool NormStringIdToNumber(std::int32_t id, std::int32_t& number) {
  // The unsigned cast turns a negative id into a value above two thousand million, so one
  // comparison refuses both ends.
  return Store(static_cast<std::uint32_t>(id) <= 1000000u, id, number);
}

bool OrdinalToNormStringId(std::int32_t ordinal, std::int32_t& id) {
  return Store(ordinal >= 0 && ordinal <= 499, std::int64_t{NormStringIds::FirstOrdinal} + ordinal, id);
}

bool NormStringIdToOrdinal(std::int32_t id, std::int32_t& ordinal) {
  // The difference is worked out before the range is known, hence in 64 bits. FirstOrdinal itself
  // gives ordinal 0.
  return Store(id >= NormStringIds::FirstOrdinal && id <= NormStringIds::LastOrdinal,
               std::int64_t{id} - NormStringIds::FirstOrdinal, ordinal);
}

bool TableIndexToNormStringId(std::int32_t index, std::int32_t& id) {
  // In 32 bits an index near the top of the range could wrap round and pass the LastTableId test.
  const std::int64_t value = std::int64_t{NormStringIds::FirstTableId} + index;
  return Store(index >= 0 && value <= NormStringIds::LastTableId, value, id);
}

bool NormStringIdToTableIndex(std::int32_t id, std::int32_t& index) {
  return Store(id >= NormStringIds::FirstTableId && id <= NormStringIds::LastTableId,
               std::int64_t{id} - NormStringIds::FirstTableId, index);
}

int CSemanticFormKey::GetFormNumber() const {
  if (form_ == Unset) return -1;
  if (form_ == Zero) return 0;
  return form_;
}

// Unset sorts before every other form and is not less than itself. Zero sorts by its stored value,
// not by the 0 that GetFormNumber reports.
bool CSemanticFormKey::operator<(const CSemanticFormKey& other) const {
  if (other.form_ == Unset) return false;
  if (form_ == Unset) return true;
  return form_ < other.form_;
}

CNormStringKey CNormStringKey::FromPacked(std::uint32_t packed) {
  // The low byte is the form and the upper 24 bits are the id: 0x00012C05 gives id 300 and form 5.
  return CNormStringKey(static_cast<std::int32_t>(packed >> 8), static_cast<std::uint8_t>(packed & 0xFF));
}

// None sorts first. Other ids compare as unsigned, so a negative id other than None sorts after
// all non-negative ones.
bool CompareNormStringIds(std::int32_t a, std::int32_t b) {
  if (b == NormStringIds::None) return false;
  if (a == NormStringIds::None) return true;
  return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
}

bool CNormStringKey::operator<(const CNormStringKey& other) const {
  if (id_ != other.id_) return CompareNormStringIds(id_, other.id_);
  return form_ < other.form_;
}

void CNormStringKeyList::AppendList(const CNormStringKeyList& other) {
  // The other list must not be this list, since a vector cannot insert a range of its own
  // elements.
  keys_.insert(keys_.end(), other.keys_.begin(), other.keys_.end());
}

CNormStringKey CNormStringKeyList::GetAt(int i) const {
  if (i < 0 || i >= GetCount()) return CNormStringKey();
  return keys_[static_cast<std::size_t>(i)];
}

// Forms are ignored, which matches LessIds: lists equal here are those that neither sorts before
// the other.
bool CNormStringKeyList::EqualIds(const CNormStringKeyList& other) const {
  if (keys_.size() != other.keys_.size()) return false;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].GetId() != other.keys_[i].GetId()) return false;
  }
  return true;
}

bool CNormStringKeyList::Less(const CNormStringKeyList& other) const {
  return LexicographicLess(keys_, other.keys_, [](const CNormStringKey& a, const CNormStringKey& b) { return a < b; });
}

bool CNormStringKeyList::LessIds(const CNormStringKeyList& other) const {
  return LexicographicLess(keys_, other.keys_, [](const CNormStringKey& a, const CNormStringKey& b) {
    return CompareNormStringIds(a.GetId(), b.GetId());
  });
}

void CNormStringKeyList::AddSemanticString(const std::string& text) {
  const ISemanticKeyNormalizer* normalizer = GetSemanticKeyNormalizer();
  if (normalizer == nullptr) {
    // Without a normalizer the list loses the keys it already held, instead of keeping them as if
    // they were the text's.
    Clear();
    return;
  }
  normalizer->NormalizeToKeyList(text, *this);
}

void SetSemanticKeyNormalizer(const ISemanticKeyNormalizer* normalizer) {
  semanticKeyNormalizer.store(normalizer, std::memory_order_release);
}

const ISemanticKeyNormalizer* GetSemanticKeyNormalizer() {
  return semanticKeyNormalizer.load(std::memory_order_acquire);
}

// The name is pasted into both the function and the type: HWY defines GetRoadTypeKeyListHWY, which
// answers RoadTypeList<HWYNormStringKeyList>().
#define OSTREL_ROAD_TYPE_ACCESSOR(Name) \
  const const_CNormStringKeyList& GetRoadTypeKeyList##Name() { return RoadTypeList<Name##NormStringKeyList>(); }

OSTREL_ROAD_TYPE_ACCESSOR(INTERSTATE_HIGHWAY)
OSTREL_ROAD_TYPE_ACCESSOR(INTERSTATE)
OSTREL_ROAD_TYPE_ACCESSOR(COUNTY_ROUTE)
OSTREL_ROAD_TYPE_ACCESSOR(STATE_ROUTE)
OSTREL_ROAD_TYPE_ACCESSOR(COUNTY_HIGHWAY)
OSTREL_ROAD_TYPE_ACCESSOR(HWY)
OSTREL_ROAD_TYPE_ACCESSOR(U_S_HIGHWAY)
OSTREL_ROAD_TYPE_ACCESSOR(COUNTY_ROAD)
OSTREL_ROAD_TYPE_ACCESSOR(STATE_ROAD)
OSTREL_ROAD_TYPE_ACCESSOR(US_ROUTE)
OSTREL_ROAD_TYPE_ACCESSOR(STATE_HIGHWAY)
OSTREL_ROAD_TYPE_ACCESSOR(COUNTRY_ROAD)
OSTREL_ROAD_TYPE_ACCESSOR(US_HIGHWAY)

#undef OSTREL_ROAD_TYPE_ACCESSOR

}  // namespace AddressMatching::DataFiles
