#pragma once
// The outer kinds of a SOFL file. A concatenation stores components back to
// back behind a table of their lengths (64-bit fields, bits when bit-packed,
// bytes when byte-packed), so that any component is reached with one seek
// and loaded only when first asked for. A variable tuple reads its members in
// order, each with a schema computed from the members before it.

#include <bitset>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "suitelink/SoflSchemas.h"

namespace Ostrel::FileHandling::SOFL {

template <class Components>
class ConcatValue;

template <class Components>
class ConcatSchema;

template <class... C>
class ConcatSchema<std::tuple<C...>> {
 public:
  using Value = std::shared_ptr<ConcatValue<std::tuple<C...>>>;
  using Functions = std::tuple<std::function<C(ConcatValue<std::tuple<C...>>&)>...>;
  static constexpr std::size_t kCount = sizeof...(C);
  static constexpr bool kFixedWidth = false;

  // Each component with a function that gives its schema.
  explicit ConcatSchema(Functions functions) : functions_(std::move(functions)) {}
  // Each component with a fixed schema.
  explicit ConcatSchema(std::tuple<C...> schemas = {})
      : functions_(std::apply(
            [](const C&... schema) {
              return Functions([schema](ConcatValue<std::tuple<C...>>&) { return schema; }...);
            },
            schemas)) {}

  // Reads the table and leaves the stream after the last component. A table
  // whose components would pass the end of the file is refused.
  Value Read(const StreamPtr& stream, bool bitPacked, bool = false) const {
    const IntSchema<std::uint64_t, 64> lengthField;
    std::vector<std::uint64_t> lengths;
    for (std::size_t k = 0; k < kCount; ++k) lengths.push_back(lengthField.Read(stream, bitPacked));
    const std::uint64_t fileBits = stream->GetSize() * 8;
    const std::uint64_t unit = bitPacked ? 1 : 8;
    std::vector<std::uint64_t> starts{stream->TellBits()};
    for (const std::uint64_t length : lengths) {
      const std::uint64_t room = fileBits - std::min(fileBits, starts.back());
      if (length > room / unit) {
        throw SOFLException("Concatenation table is corrupt: its components pass the end of the file.");
      }
      starts.push_back(starts.back() + length * unit);
    }
    stream->SeekBits(starts.back());
    starts.pop_back();
    return std::make_shared<ConcatValue<std::tuple<C...>>>(std::move(starts), stream, bitPacked, functions_);
  }

 private:
  Functions functions_;
};

template <class... C>
class ConcatValue<std::tuple<C...>> {
 public:
  using Functions = typename ConcatSchema<std::tuple<C...>>::Functions;

  ConcatValue(std::vector<std::uint64_t> starts, StreamPtr stream, bool bitPacked, Functions functions)
      : starts_(std::move(starts)), stream_(std::move(stream)), bitPacked_(bitPacked),
        functions_(std::move(functions)) {}

  std::uint64_t Start(std::size_t k) const { return starts_[k]; }
  bool IsLoaded(std::size_t k) const { return loaded_[k]; }

  // Component k, read on first use through a stream of its own.
  template <std::size_t K>
  const auto& Get() {
    if (loaded_[K]) return *std::get<K>(values_);
    if (inProgress_[K]) {
      throw SOFLException("Concatenation component " + std::to_string(K) +
                          " has a recursive dependency on itself.");
    }
    inProgress_[K] = true;
    try {
      const auto schema = std::get<K>(functions_)(*this);
      auto own = std::make_shared<BitInputStream>(*stream_);
      own->SeekBits(starts_[K]);
      std::get<K>(values_).emplace(schema.Read(own, bitPacked_, false));
    } catch (...) {
      inProgress_[K] = false;
      throw;
    }
    loaded_[K] = true;
    return *std::get<K>(values_);
  }

 private:
  std::vector<std::uint64_t> starts_;
  StreamPtr stream_;
  bool bitPacked_;
  Functions functions_;
  std::tuple<std::optional<typename C::Value>...> values_;
  std::bitset<sizeof...(C)> loaded_;
  std::bitset<sizeof...(C)> inProgress_;
};

template <class Members>
class VarTupleValue;

template <class Members>
class VarTupleSchema;

template <class... M>
class VarTupleSchema<std::tuple<M...>> {
 public:
  using Value = std::shared_ptr<const VarTupleValue<std::tuple<M...>>>;
  using Functions = std::tuple<std::function<M(const VarTupleValue<std::tuple<M...>>&)>...>;

  explicit VarTupleSchema(Functions functions) : functions_(std::move(functions)) {}

  Value Read(const StreamPtr& stream, bool bitPacked, bool skip = false) const {
    auto value = std::make_shared<VarTupleValue<std::tuple<M...>>>();
    ReadMembers(*value, stream, bitPacked, skip, std::index_sequence_for<M...>());
    return value;
  }

 private:
  template <std::size_t... I>
  void ReadMembers(VarTupleValue<std::tuple<M...>>& value, const StreamPtr& stream, bool bitPacked, bool skip,
                   std::index_sequence<I...>) const {
    (ReadMember<I>(value, stream, bitPacked, I + 1 < sizeof...(M) ? true : skip), ...);
  }
  template <std::size_t K>
  void ReadMember(VarTupleValue<std::tuple<M...>>& value, const StreamPtr& stream, bool bitPacked,
                  bool skip) const {
    const auto schema = std::get<K>(functions_)(value);
    std::get<K>(value.values_).emplace(schema.Read(stream, bitPacked, skip));
    value.loaded_[K] = true;
  }

  Functions functions_;
};

template <class... M>
class VarTupleValue<std::tuple<M...>> {
 public:
  bool IsLoaded(std::size_t k) const { return loaded_[k]; }
  // Member k; one not yet loaded is refused.
  template <std::size_t K>
  const auto& Get() const {
    if (!loaded_[K]) throw SOFLException("Forward reference loading tuple.");
    return *std::get<K>(values_);
  }

 private:
  friend class VarTupleSchema<std::tuple<M...>>;
  std::tuple<std::optional<typename M::Value>...> values_;
  std::bitset<sizeof...(M)> loaded_;
};

}  // namespace Ostrel::FileHandling::SOFL
