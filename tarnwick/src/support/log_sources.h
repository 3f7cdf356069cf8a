#pragma once
// The sources of log messages and whether each may write: the switches that
// the configuration sets, the registry of per-source entries, the source name
// of a signature text, and the enabling decision. Every operation is safe for
// concurrent callers: the registry takes its lock around each operation, and
// the switches are atomic.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "support/log_config.h"

namespace dxl {

// States of a source's entry.
constexpr int kNoDecision = 0;
constexpr int kSourceEnabled = 1;
constexpr int kSourceDisabled = 2;

// One source's entry: its state and its calls counted while the call limit
// is on.
class LogStatus {
 public:
  explicit LogStatus(int state = kNoDecision) : state(state) {}
  LogStatus(const LogStatus&) = default;
  LogStatus& operator=(const LogStatus&) = default;
  virtual ~LogStatus() = default;

  int state = kNoDecision;
  int count = 0;
};

}  // namespace dxl

namespace flow {

// A map from key to value whose operations each take its lock.
template <typename Key, typename Value>
class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  virtual ~Registry() = default;

  // A copy of the key's value, or a default value (nothing is inserted).
  Value Get(const Key& key) const {
    std::lock_guard hold(lock_);
    const auto found = entries_.find(key);
    return found == entries_.end() ? Value() : found->second;
  }
  void Set(const Key& key, const Value& value) {
    std::lock_guard hold(lock_);
    entries_.insert_or_assign(key, value);
  }
  void Clear() {
    std::lock_guard hold(lock_);
    entries_.clear();
  }
  std::size_t Size() const {
    std::lock_guard hold(lock_);
    return entries_.size();
  }

 private:
  mutable std::mutex lock_;
  std::map<Key, Value> entries_;
};

}  // namespace flow

namespace dxl {

using SourceRegistry = flow::Registry<std::string, LogStatus>;

constexpr int kDefaultCallLimit = 400;

// The switches of the configuration, as they stand before any is read.
struct LogSwitches {
  std::atomic<bool> loggingOff{true};
  std::atomic<bool> implicitEnabling{false};
  std::atomic<bool> limitOn{false};
  std::atomic<int> limit{kDefaultCallLimit};
  // Raised at every change that can alter an enabling decision; 0 only before
  // the first logger is made.
  std::atomic<int> generation{0};

  void RaiseGeneration() { generation.fetch_add(1); }
};

// Applies an entry that sets the switches or a source's entry; false for the
// entries of the outputs and of ACE's priorities, which the logger applies.
bool ApplySwitchEntry(const ConfigLine& line, LogSwitches& switches, SourceRegistry& registry);

// The source name of a function's signature text: the qualified function
// name of a member function ("__thiscall"), the whole text otherwise.
std::string SourceName(const std::string& signature);

// Whether the source may write now. Counts the source's call while the call
// limit is on; a source that reaches the limit is reported once through
// limitReached (with its count) and is silent from then on.
bool DecideSource(const std::string& name, LogSwitches& switches, SourceRegistry& registry,
                  const std::function<void(int count)>& limitReached);

}  // namespace dxl
