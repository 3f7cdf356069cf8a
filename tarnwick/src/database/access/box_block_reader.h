#pragma once
// A database object's view of the PO Box and rural-route data: the SCF
// block it holds from each shared block cache (block_caches.h), its cursor
// on a ZIP's data, and the whole-file readers. Switching to another SCF
// gives up the hold on the previous block before the new one is taken,
// under the cache's timed lock; the current SCF is answered without it.
// One thread at a time uses an object.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "database/open/block_caches.h"

class TimedProcessMutex;
// What differs between the PO Box and the rural-route cache.
struct BoxCacheKind;

// Gives up a held block under the cache's lock (acquired within its
// time-out, else nothing is released); false in every case.
bool ReleaseBlockReferenceLocked(TimedProcessMutex* mutex, std::vector<BlockCacheSlot>& slots, std::size_t n,
                                 std::int32_t& held);

class BoxBlockReader {
 public:
  static constexpr int kZipsPerScf = 100;

  // A block cache's time-out check, installed by the engine: a non-zero
  // answer throws MailProcessingTimeoutException from the block loaders.
  void SetTimeoutCheck(std::function<int()> check) { timeoutCheck_ = std::move(check); }

  const std::uint8_t* LoadPoBoxBlock(std::int32_t scf);
  const std::uint8_t* LoadRuralRouteBlock(std::int32_t scf, std::uint32_t* size);
  std::int32_t FindPoBoxZipRecord(std::int32_t zip);
  std::int32_t FindRuralRouteZipRecord(std::int32_t zip, const std::uint8_t* block, std::uint32_t size);
  const std::uint8_t* GetPoBoxGroup(std::int32_t n, std::int32_t* entries);
  const std::uint8_t* GetPoBoxZipData(std::int32_t zip);
  const std::uint8_t* GetRuralRouteZipData(std::int32_t zip);
  const std::uint8_t* BeginRuralRoutes(std::int32_t* routes);
  const std::uint8_t* GetRuralRoute(std::int32_t i, std::int32_t* boxes);
  std::int32_t GetBoxEntryAddon(const std::uint8_t* entry) const;
  // Whether SCF a was asked for more often than b (option kPartialDirectory).
  bool CompareScfRequests(std::int32_t a, std::int32_t b) const;
  // Gives up both held blocks; false.
  bool ReleaseCurrentBlocks();

  static void ReleaseBlockReference(std::vector<BlockCacheSlot>& slots, std::size_t n, std::int32_t& held);

  std::int32_t CurrentPoBoxScf() const { return poBox_.scf; }
  std::int32_t CurrentRuralRouteScf() const { return ruralRoute_.scf; }
  const std::uint8_t* CurrentPoBoxRecord() const { return poBox_.record; }
  // The bytes of the PO Box block held (empty without one).
  std::span<const std::uint8_t> CurrentPoBoxBlock() const {
    return poBox_.block == nullptr ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>{poBox_.block, poBox_.size};
  }
  const std::uint8_t* CurrentRuralRouteRecord() const { return ruralRoute_.record; }
  // The bytes of the rural-route block held (empty without one).
  std::span<const std::uint8_t> CurrentRuralRouteBlock() const {
    return ruralRoute_.block == nullptr ? std::span<const std::uint8_t>{}
                                        : std::span<const std::uint8_t>{ruralRoute_.block, ruralRoute_.size};
  }

 protected:
  // The usage counters of codir.cfg, when the object keeps them.
  virtual std::uint8_t* UsageCounters() { return nullptr; }
  ~BoxBlockReader() = default;

 private:
  struct Held {
    std::int32_t scf = 0;
    const std::uint8_t* block = nullptr;
    std::uint32_t size = 0;
    const std::uint8_t* cursor = nullptr;
    const std::uint8_t* record = nullptr;
    std::array<const std::uint8_t*, kZipsPerScf> index{};
    std::int32_t highestPair = -1;
    std::int32_t indexScf = 0;
    std::int32_t lastZip = -1;
    const std::uint8_t* lastAnswer = nullptr;
  };
  const std::uint8_t* LoadBlock(const BoxCacheKind& kind, Held& held, std::int32_t scf);
  const std::uint8_t* TakeBlock(const BoxCacheKind& kind, Held& held, std::int32_t scf);
  std::int32_t FindZipRecord(const BoxCacheKind& kind, Held& held, std::int32_t zip);
  std::int32_t ExtendIndex(const BoxCacheKind& kind, Held& held, std::int32_t pair);
  // Throws when the installed check reports a time-out.
  void CheckTimeout() const;

  Held poBox_;
  Held ruralRoute_;
  const std::uint8_t* firstRoute_ = nullptr;
  std::int32_t routeCount_ = 0;
  std::vector<std::uint32_t> requests_ = std::vector<std::uint32_t>(1000, 0);
  std::function<int()> timeoutCheck_;
};
