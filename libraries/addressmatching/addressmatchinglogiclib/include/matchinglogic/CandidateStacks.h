#pragma once
// The two working stacks of a drill-down step: the streets whose names
// resemble the parsed street, and the locations found under one street or
// alias. Both keep their entries by value in insertion order until they are
// sorted best-first, and are read by index.

#include <cstddef>
#include <utility>
#include <vector>

#include "matchinglogic/RetainedEntries.h"
#include "matchinglogic/StackEntries.h"

namespace AddressMatching::MatchingLogic {

class CStreetStackInterface {
 public:
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual bool IsEmpty() const = 0;
  // Copies entry index (0 the front) into out; outside the entries out
  // becomes the reset entry.
  virtual void GetAt(int index, CStreetStackEntry& out) const = 0;
  virtual void Push(const CStreetStackEntry& entry) = 0;
  // The same, taking the entry's keys and text over.
  virtual void Push(CStreetStackEntry&& entry) = 0;
  virtual void Sort() = 0;
  virtual ~CStreetStackInterface() = default;
};

// Location stacks are only ever local objects: never deleted through this
// interface.
class CLocationStackInterface {
 public:
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void GetAt(int index, CLocationStackEntry& out) const = 0;
  virtual void Push(const CLocationStackEntry& entry) = 0;
  virtual void Push(CLocationStackEntry&& entry) = 0;
  virtual void Sort() = 0;
  virtual void SortOutsideFinance() = 0;

 protected:
  ~CLocationStackInterface() = default;
};

class CCASSStreetStack : public CStreetStackInterface {
 public:
  void Clear() override;
  int Count() const override { return static_cast<int>(entries_.Count()); }
  bool IsEmpty() const override { return entries_.Count() == 0; }
  void GetAt(int index, CStreetStackEntry& out) const override;
  // Entry index, 0 <= index < Count(); valid until the next push or clear.
  const CStreetStackEntry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // The same street (street key and name keys) pushed again keeps its place
  // and the better score.
  void Push(const CStreetStackEntry& entry) override;
  void Push(CStreetStackEntry&& entry) override;
  // Best score first.
  void Sort() override;

 private:
  CStreetStackEntry* FindSameStreet(const CStreetStackEntry& entry);

  CRetainedEntries<CStreetStackEntry> entries_;
};

class CCASSLocationStack final : public CLocationStackInterface {
 public:
  ~CCASSLocationStack() = default;

  void Clear() override;
  int Count() const override { return static_cast<int>(entries_.Count()); }
  bool IsEmpty() const override { return entries_.Count() == 0; }
  void GetAt(int index, CLocationStackEntry& out) const override;
  // Entry index, 0 <= index < Count(); valid until the next push or clear.
  const CLocationStackEntry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  void Push(const CLocationStackEntry& entry) override { entries_.Add(entry); }
  void Push(CLocationStackEntry&& entry) override { entries_.Add(std::move(entry)); }
  // Best match first; ties by the alias kind of the alias location.
  void Sort() override { SortBy(false); }
  // The same when the resolved ZIP Code lies outside the input city's
  // finance areas.
  void SortOutsideFinance() override { SortBy(true); }

  // Whether a sorts before b in that order.
  static bool SortsBefore(const CLocationStackEntry& a, const CLocationStackEntry& b, bool outsideFinance);

 private:
  void SortBy(bool outsideFinance);

  CRetainedEntries<CLocationStackEntry> entries_;
};

}  // namespace AddressMatching::MatchingLogic
