#pragma once
// The entries of a stack: a cleared stack keeps its entries' storage, and an
// entry copied in is assigned over one of them, so that the lists and texts
// inside it keep theirs; a stack filled again for candidate after candidate
// allocates only when it grows past its longest filling. Slots is the
// container of the entries: a std::deque keeps every entry in place while
// the stack grows.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace AddressMatching::MatchingLogic {

template <class Entry, class Slots = std::vector<Entry>>
class CRetainedEntries {
 public:
  using iterator = typename Slots::iterator;
  using const_iterator = typename Slots::const_iterator;

  CRetainedEntries() = default;
  CRetainedEntries(const CRetainedEntries& other) { *this = other; }
  CRetainedEntries(CRetainedEntries&& other) noexcept(std::is_nothrow_move_constructible_v<Slots>)
      : slots_(std::move(other.slots_)), count_(std::exchange(other.count_, 0)) {}
  ~CRetainedEntries() = default;
  // A copy holds the other's entries, assigned over its own.
  CRetainedEntries& operator=(const CRetainedEntries& other) {
    if (this == &other) return *this;
    Clear();
    for (const Entry& entry : other) Add(entry);
    return *this;
  }
  CRetainedEntries& operator=(CRetainedEntries&& other) noexcept(std::is_nothrow_move_assignable_v<Slots>) {
    if (this == &other) return *this;
    slots_ = std::move(other.slots_);
    count_ = std::exchange(other.count_, 0);
    other.slots_.clear();
    return *this;
  }

  void Clear() { count_ = 0; }
  std::size_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  iterator begin() { return slots_.begin(); }
  iterator end() { return slots_.begin() + static_cast<std::ptrdiff_t>(count_); }
  const_iterator begin() const { return slots_.begin(); }
  const_iterator end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(count_); }
  Entry& operator[](std::size_t index) { return slots_[index]; }
  const Entry& operator[](std::size_t index) const { return slots_[index]; }
  Entry& Front() { return slots_.front(); }
  const Entry& Front() const { return slots_.front(); }
  template <class From>
  void Add(From&& entry) {
    if (count_ < slots_.size()) {
      slots_[count_] = std::forward<From>(entry);
    } else {
      slots_.push_back(std::forward<From>(entry));
    }
    ++count_;
  }
  // Orders the entries as std::stable_sort does, also for an order that is
  // not transitive; one or two entries without its buffer (two as its merge
  // of two halves of one does).
  template <class Compare>
  void StableSort(Compare before) {
    if (count_ < 2) return;
    if (count_ == 2) {
      if (before(slots_[1], slots_[0])) std::swap(slots_[0], slots_[1]);
      return;
    }
    std::stable_sort(begin(), end(), before);
  }
  // Drops the entries from first to the end; their slots serve later
  // entries.
  void EraseFrom(const_iterator first) { count_ = static_cast<std::size_t>(first - slots_.cbegin()); }

 private:
  Slots slots_;
  std::size_t count_ = 0;
};

}  // namespace AddressMatching::MatchingLogic
