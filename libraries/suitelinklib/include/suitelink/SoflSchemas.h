#pragma once
// The element kinds of a SOFL file. A schema fixes how one kind of value is
// laid out; the file itself carries no tags. Every schema reads its value
// from a memory cursor (bounded by its block) or from a stream, in either
// packing, with Read(source, bitPacked, skip): with skip false the source is
// left just after the counts and lengths read (a sequence at its first
// element), with skip true past the whole value. Integers and repeats always
// leave the source after themselves.
//
// Values are lazy: a sequence reads its count, and its elements when they
// are asked for; values taken from a file keep the file's stream alive.

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "suitelink/SoflIntegers.h"

namespace Ostrel::FileHandling::SOFL {

// The width argument of an integer whose width is read from the file.
constexpr unsigned kRunTimeWidth = 47838;

// Keeps a memory block alive for the values that point into it; empty for
// memory the caller owns.
using BlockOwner = std::shared_ptr<const void>;

template <class T, unsigned N>
class IntSchema {
 public:
  using Value = T;
  static constexpr bool kFixedWidth = true;
  static_assert(N == kRunTimeWidth || N <= 8 * sizeof(T), "the field does not fit its result");

  // A width read from the file (run-time widths only): stored, then checked.
  void SetWidth(std::int32_t width) { CheckBitWidth(width_, width); }
  unsigned GetWidth() const { return width_; }
  std::uint64_t Width(bool bitPacked) const { return PackedBits(width_, bitPacked); }

  T Read(BitCursor& cursor, bool bitPacked, bool = false, const BlockOwner& = {}) const {
    return ReadField<T>(cursor, width_, bitPacked);
  }
  T Read(const StreamPtr& stream, bool bitPacked, bool = false) const {
    return ReadField<T>(*stream, width_, bitPacked);
  }

 private:
  unsigned width_ = N == kRunTimeWidth ? 0 : N;
};

// n elements, no count field.
template <class E, unsigned Count>
class RepeatSchema {
 public:
  using Value = std::shared_ptr<const std::vector<typename E::Value>>;
  static constexpr bool kFixedWidth = E::kFixedWidth;

  explicit RepeatSchema(E element = E()) : element_(std::move(element)) {}
  std::uint64_t Width(bool bitPacked) const { return Count * element_.Width(bitPacked); }

  template <class Source, class... Owner>
  Value Read(Source& source, bool bitPacked, bool, const Owner&... owner) const {
    auto values = std::make_shared<std::vector<typename E::Value>>();
    values->reserve(Count);
    for (unsigned i = 0; i < Count; ++i) values->push_back(element_.Read(source, bitPacked, true, owner...));
    return values;
  }

 private:
  E element_;
};

template <class Members>
class TupleSchema;

// The members in order, no count and no padding between them.
template <class... M>
class TupleSchema<std::tuple<M...>> {
 public:
  using Value = std::tuple<typename M::Value...>;
  static constexpr bool kFixedWidth = (M::kFixedWidth && ...);

  TupleSchema() = default;
  explicit TupleSchema(std::tuple<M...> members) : members_(std::move(members)) {}
  std::uint64_t Width(bool bitPacked) const {
    return std::apply([&](const M&... m) { return (std::uint64_t{0} + ... + m.Width(bitPacked)); }, members_);
  }
  const std::tuple<M...>& Members() const { return members_; }
  std::tuple<M...>& Members() { return members_; }

  template <class Source, class... Owner>
  Value Read(Source& source, bool bitPacked, bool skip, const Owner&... owner) const {
    return ReadMembers(source, bitPacked, skip, std::index_sequence_for<M...>(), owner...);
  }

 private:
  template <class Source, std::size_t... I, class... Owner>
  Value ReadMembers(Source& source, bool bitPacked, bool skip, std::index_sequence<I...>,
                    const Owner&... owner) const {
    constexpr std::size_t last = sizeof...(M) - 1;
    // Braced initialisation reads the members in order.
    return Value{std::get<I>(members_).Read(source, bitPacked, I == last ? skip : true, owner...)...};
  }

  std::tuple<M...> members_;
};

template <class E, bool Fixed>
class SequenceValueImpl;

// A count field of schema L, then that many elements of E.
template <class E, class L>
class SequenceSchema {
 public:
  using ValueImpl = SequenceValueImpl<E, E::kFixedWidth>;
  using Value = std::shared_ptr<const ValueImpl>;
  static constexpr bool kFixedWidth = false;

  SequenceSchema() = default;
  SequenceSchema(E element, L count) : element_(std::move(element)), count_(std::move(count)) {}
  const E& Element() const { return element_; }
  E& Element() { return element_; }
  L& CountSchema() { return count_; }

  Value Read(BitCursor& cursor, bool bitPacked, bool skip, const BlockOwner& owner = {}) const {
    auto value = std::make_shared<ValueImpl>(element_, bitPacked);
    value->count_ = static_cast<std::uint32_t>(count_.Read(cursor, bitPacked, true));
    value->start_ = cursor;
    value->owner_ = owner;
    if (skip) SkipElements(cursor, bitPacked, value->count_, owner);
    return value;
  }

  Value Read(const StreamPtr& stream, bool bitPacked, bool skip) const {
    auto value = std::make_shared<ValueImpl>(element_, bitPacked);
    value->count_ = static_cast<std::uint32_t>(count_.Read(stream, bitPacked, true));
    value->streamStart_ = stream->TellBits();
    value->stream_ = stream;
    if (skip) {
      if constexpr (E::kFixedWidth) {
        stream->SeekBits(value->streamStart_ + value->count_ * element_.Width(bitPacked));
      } else {
        for (std::uint32_t i = 0; i < value->count_; ++i) element_.Read(stream, bitPacked, true);
      }
    }
    return value;
  }

 private:
  void SkipElements(BitCursor& cursor, bool bitPacked, std::uint32_t count, const BlockOwner& owner) const {
    if constexpr (E::kFixedWidth) {
      cursor.Advance(count * element_.Width(bitPacked));
    } else {
      for (std::uint32_t i = 0; i < count; ++i) element_.Read(cursor, bitPacked, true, owner);
    }
  }

  E element_;
  L count_;
};

// The value of a sequence: its count and where its elements start, in
// memory or in a file. Elements are read when asked for.
template <class E, bool Fixed>
class SequenceValueImpl : public std::enable_shared_from_this<SequenceValueImpl<E, Fixed>> {
 public:
  using Element = typename E::Value;
  static constexpr std::uint64_t kNoStreamPosition = ~std::uint64_t{0};

  SequenceValueImpl(E element, bool bitPacked) : element_(std::move(element)), bitPacked_(bitPacked) {}

  std::uint32_t Count() const { return count_; }
  bool IsInMemory() const { return start_.pointer != nullptr; }
  std::uint64_t StreamStart() const { return streamStart_; }
  BitCursor MemoryStart() const { return start_; }

  // Element i of a fixed-width sequence, located by multiplication.
  Element At(std::uint32_t index) const
    requires Fixed
  {
    const std::uint64_t offset = std::uint64_t{index} * element_.Width(bitPacked_);
    if (IsInMemory()) {
      BitCursor cursor = start_;
      cursor.Advance(offset);
      return element_.Read(cursor, bitPacked_, false, owner_);
    }
    stream_->SeekBits(streamStart_ + offset);
    return element_.Read(stream_, bitPacked_, false);
  }

  class Iterator;
  Iterator begin() const { return Iterator(this->shared_from_this(), 0); }
  Iterator end() const { return Iterator(this->shared_from_this(), count_); }

 private:
  template <class, class>
  friend class SequenceSchema;
  template <class, class>
  friend class MapSchema;

  // A variable-width element at a position; moves the position past it.
  Element ReadAtPosition(BitCursor& cursor, std::uint64_t& streamPosition) const {
    if (IsInMemory()) return element_.Read(cursor, bitPacked_, true, owner_);
    stream_->SeekBits(streamPosition);
    Element element = element_.Read(stream_, bitPacked_, true);
    streamPosition = stream_->TellBits();
    return element;
  }

  E element_;
  bool bitPacked_;
  std::uint32_t count_ = 0;
  BitCursor start_;
  std::uint64_t streamStart_ = kNoStreamPosition;
  StreamPtr stream_;
  BlockOwner owner_;
};

// Random access over a fixed-width sequence, forward only over a variable-
// width one. The element is read on first dereference and kept until the
// iterator moves; the iterator keeps the sequence alive.
template <class E, bool Fixed>
class SequenceValueImpl<E, Fixed>::Iterator {
 public:
  Iterator() = default;
  Iterator(std::shared_ptr<const SequenceValueImpl> sequence, std::uint32_t index)
      : sequence_(std::move(sequence)), index_(index), cursor_(sequence_->start_), streamPosition_(sequence_->streamStart_) {}

  const Element& operator*() const {
    if (!element_) {
      if constexpr (Fixed) {
        element_ = sequence_->At(index_);
      } else {
        next_ = cursor_;
        nextStream_ = streamPosition_;
        element_ = sequence_->ReadAtPosition(next_, nextStream_);
      }
    }
    return *element_;
  }
  const Element* operator->() const { return &**this; }

  Iterator& operator++() {
    if constexpr (Fixed) {
      ++index_;
    } else {
      **this;
      ++index_;
      cursor_ = next_;
      streamPosition_ = nextStream_;
    }
    element_.reset();
    return *this;
  }
  Iterator& operator+=(std::int64_t n)
    requires Fixed
  {
    index_ = static_cast<std::uint32_t>(index_ + n);
    element_.reset();
    return *this;
  }
  Iterator operator+(std::int64_t n) const
    requires Fixed
  {
    Iterator moved = *this;
    moved.element_.reset();
    return moved += n;
  }
  std::int64_t operator-(const Iterator& other) const { return std::int64_t{index_} - other.index_; }
  bool operator==(const Iterator& other) const { return sequence_ == other.sequence_ && index_ == other.index_; }
  std::uint32_t Index() const { return index_; }

 private:
  std::shared_ptr<const SequenceValueImpl> sequence_;
  std::uint32_t index_ = 0;
  BitCursor cursor_;
  std::uint64_t streamPosition_ = 0;
  mutable std::optional<Element> element_;
  mutable BitCursor next_;
  mutable std::uint64_t nextStream_ = 0;
};

// Binary searches over a fixed-width sequence between two iterators, by the
// standard halving; less(element, key) and less(key, element) order them.
template <class Iterator, class Key, class Less>
Iterator SoflLowerBound(Iterator first, const Iterator& last, const Key& key, Less less) {
  std::int64_t n = last - first;
  while (n > 0) {
    const std::int64_t half = n / 2;
    Iterator middle = first + half;
    if (less(*middle, key)) {
      first = middle + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return first;
}

template <class Iterator, class Key, class Less>
Iterator SoflUpperBound(Iterator first, const Iterator& last, const Key& key, Less less) {
  std::int64_t n = last - first;
  while (n > 0) {
    const std::int64_t half = n / 2;
    Iterator middle = first + half;
    if (!less(key, *middle)) {
      first = middle + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return first;
}

template <class Iterator, class Key, class Less>
std::pair<Iterator, Iterator> SoflEqualRange(Iterator first, const Iterator& last, const Key& key, Less less) {
  std::int64_t n = last - first;
  while (n > 0) {
    const std::int64_t half = n / 2;
    Iterator middle = first + half;
    if (less(*middle, key)) {
      first = middle + 1;
      n -= half + 1;
    } else if (less(key, *middle)) {
      n = half;
    } else {
      Iterator lower = SoflLowerBound(first, middle, key, less);
      Iterator upper = SoflUpperBound(middle + 1, first + n, key, less);
      return {lower, upper};
    }
  }
  return {first, first};
}

}  // namespace Ostrel::FileHandling::SOFL
