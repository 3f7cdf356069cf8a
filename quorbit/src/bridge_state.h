#pragma once
// What the bridge remembers between calls. Process-wide: the engine
// binding, the engine objects that the opening creates (each set once, kept
// until unload), the product flag and the saved copy of the last opening's
// block. Per host thread: the opened mark and the last error.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "engine_binding.h"
#include "reverse_nine_cursor.h"
#include "z4/z4.h"

namespace quorbit {

// A batch task with what the bridge keeps beside it. The lock is held
// across the task's set-up, every record it runs and every property the
// date exports read, so calls on one task never overlap; the bridge's own mark tells whether the whole set-up
// succeeded (the engine reports itself prepared before the set-up ends).
struct InquiryTask {
  explicit InquiryTask(std::shared_ptr<ITolvaneBatch> batch) : task(std::move(batch)) {}
  const std::shared_ptr<ITolvaneBatch> task;
  std::mutex lock;
  bool setUp = false;         // under lock
  bool geocodeListed = false;  // under lock: the output list has the geocode fields
};

// The engine objects. Members are published under a small lock that readers
// take only to copy a handle; a member once set stays until unload.
class BridgeEngines {
 public:
  std::shared_ptr<ITolvaneBatch> FirstBatch() const;
  std::shared_ptr<InquiryTask> FirstInquiryTask() const;
  std::shared_ptr<InquiryTask> SecondInquiryTask() const;
  std::shared_ptr<ITolvaneBrowser> Browser() const;
  bool HasNcoaLink() const;
  // The NCOALink object, or null; once set it lives until unload.
  IMoravex* NcoaLink() const;

  void SetFirstBatch(std::shared_ptr<ITolvaneBatch> batch);
  void SetSecondBatch(std::shared_ptr<ITolvaneBatch> batch);
  void SetBrowser(std::shared_ptr<ITolvaneBrowser> browser);
  void SetNcoaLink(std::unique_ptr<IMoravex> ncoaLink);

  // The product flag of the last opening that passed its path step.
  char ProductFlag() const { return productFlag_.load(); }
  void SetProductFlag(char flag) { productFlag_.store(flag); }

  // Releases the browser, the second and the first batch task, then the
  // NCOALink object.
  void ReleaseAll();

 private:
  mutable std::mutex lock_;
  std::shared_ptr<InquiryTask> firstBatch_;
  std::shared_ptr<InquiryTask> secondBatch_;
  std::unique_ptr<IMoravex> ncoaLink_;
  std::shared_ptr<ITolvaneBrowser> browser_;
  std::atomic<char> productFlag_{'1'};
};

// Number of text pointers of a block that a copy duplicates: fname, the 14
// folders of the configuration and its first three reserved pointers.
inline constexpr std::size_t kCopiedTextCount = 18;

// The copy of the block of the last opening, with copies of its texts.
class SavedOpenParm {
 public:
  SavedOpenParm() = default;
  ~SavedOpenParm() { Release(); }
  SavedOpenParm(const SavedOpenParm&) = delete;
  SavedOpenParm& operator=(const SavedOpenParm&) = delete;

  // Replaces the saved copy by a copy of block.
  void Save(const Z4OPEN_PARM& block);
  // Fills copy with a fresh copy of the saved block (all zero when nothing
  // was saved); free it with ReleaseOpenParmCopy.
  void Load(Z4OPEN_PARM& copy) const;
  void Release();

 private:
  mutable std::mutex lock_;
  bool saved_ = false;
  Z4OPEN_PARM block_{};
};

// Copies block into copy, duplicating its texts.
void CopyOpenParm(const Z4OPEN_PARM& block, Z4OPEN_PARM& copy);
// Frees the texts of a copy and zeroes it.
void ReleaseOpenParmCopy(Z4OPEN_PARM& copy);
// The offsets in the block of the text pointers a copy duplicates. The
// block is packed, so the pointers are read and written byte-wise.
std::array<std::size_t, kCopiedTextCount> CopiedTextOffsets();
const char* ReadTextSlot(const Z4OPEN_PARM& block, std::size_t offset);
void WriteTextSlot(Z4OPEN_PARM& block, std::size_t offset, const char* text);

// The process-wide state, made when the library is loaded (binding the
// engines) and released when it is unloaded: the saved block, the engine
// objects, then the libraries. The threads' reverse ZIP+4 lists go first.
struct BridgeProcess {
  BridgeProcess();
  ~BridgeProcess();
  BridgeProcess(const BridgeProcess&) = delete;
  BridgeProcess& operator=(const BridgeProcess&) = delete;

  EngineBinding binding;
  BridgeEngines engines;
  SavedOpenParm savedOpenParm;
  ReverseNineCursors cursors;
};

BridgeProcess& Process();

// Length of the diagnostics text of a thread, without its terminator.
inline constexpr std::size_t kDiagnosticsLength = 300;

struct BridgeThreadState {
  bool notOpened = true;
  std::int32_t lastErrorFile = 0;
  std::int32_t lastErrorCode = 0;
  std::array<char, kDiagnosticsLength + 1> diagnostics{};
};

// The calling thread's state.
BridgeThreadState& ThreadState();

}  // namespace quorbit
