/*
 * Keeps the engine objects, a deep copy of the opening block and each thread's error state. Engine
 * handles are swapped and read under one mutex, and a reader of a shared one leaves with its own
 * reference, so the object can outlive its slot. The block copies own their texts through raw
 * pointers, so each CopyOpenParm needs one ReleaseOpenParmCopy.
 */
#include "bridge_state.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace quorbit {

namespace {
std::shared_ptr<ITolvaneBatch> TaskOf(const std::shared_ptr<InquiryTask>& slot) {
  return slot == nullptr ? nullptr : slot->task;
}
// A null batch gives a null slot, so a slot made here has a task. A new slot starts with setUp and
// geocodeListed false.
std::shared_ptr<InquiryTask> SlotOf(std::shared_ptr<ITolvaneBatch> batch) {
  return batch == nullptr ? nullptr : std::make_shared<InquiryTask>(std::move(batch));
}
}  // namespace

std::shared_ptr<ITolvaneBatch> BridgeEngines::FirstBatch() const {
  std::lock_guard<std::mutex> hold(lock_);
  return TaskOf(firstBatch_);
}

std::shared_ptr<InquiryTask> BridgeEngines::FirstInquiryTask() const {
  std::lock_guard<std::mutex> hold(lock_);
  return firstBatch_;
}

std::shared_ptr<InquiryTask> BridgeEngines::SecondInquiryTask() const {
  std::lock_guard<std::mutex> hold(lock_);
  return secondBatch_;
}

IMoravex* BridgeEngines::NcoaLink() const {
  std::lock_guard<std::mutex> hold(lock_);
  return ncoaLink_.get();
}

std::shared_ptr<ITolvaneBrowser> BridgeEngines::Browser() const {
  std::lock_guard<std::mutex> hold(lock_);
  return browser_;
}

bool BridgeEngines::HasNcoaLink() const {
  std::lock_guard<std::mutex> hold(lock_);
  return ncoaLink_ != nullptr;
}

void BridgeEngines::SetFirstBatch(std::shared_ptr<ITolvaneBatch> batch) {
  std::lock_guard<std::mutex> hold(lock_);
  firstBatch_ = SlotOf(std::move(batch));
}

void BridgeEngines::SetSecondBatch(std::shared_ptr<ITolvaneBatch> batch) {
  std::lock_guard<std::mutex> hold(lock_);
  secondBatch_ = SlotOf(std::move(batch));
}

void BridgeEngines::SetBrowser(std::shared_ptr<ITolvaneBrowser> browser) {
  std::lock_guard<std::mutex> hold(lock_);
  browser_ = std::move(browser);
}

void BridgeEngines::SetNcoaLink(std::unique_ptr<IMoravex> ncoaLink) {
  std::lock_guard<std::mutex> hold(lock_);
  ncoaLink_ = std::move(ncoaLink);
}

void BridgeEngines::ReleaseAll() {
  // The handles move to locals so that their release happens after lock_ is free. The explicit
  // resets set the order; scope exit would destroy the locals in reverse.
  std::shared_ptr<ITolvaneBrowser> browser;
  std::shared_ptr<InquiryTask> second;
  std::shared_ptr<InquiryTask> first;
  std::unique_ptr<IMoravex> ncoaLink;
  {
    std::lock_guard<std::mutex> hold(lock_);
    browser = std::move(browser_);
    second = std::move(secondBatch_);
    first = std::move(firstBatch_);
    ncoaLink = std::move(ncoaLink_);
  }
  browser.reset();
  second.reset();
  first.reset();
  ncoaLink.reset();
}

std::array<std::size_t, kCopiedTextCount> CopiedTextOffsets() {
  std::array<std::size_t, kCopiedTextCount> offsets{};
  offsets[0] = offsetof(Z4OPEN_PARM, fname);
  // The configuration's pointers follow one another: the 14 folders, then
  // the reserved ones.
  for (std::size_t i = 1; i < kCopiedTextCount; ++i) {
    // Index 1 is the first pointer of config; index 17 lies 16 pointers further, 128 bytes with
    // 8-byte pointers.
    offsets[i] = offsetof(Z4OPEN_PARM, config) + (i - 1) * sizeof(const char*);
  }
  return offsets;
}

const char* ReadTextSlot(const Z4OPEN_PARM& block, std::size_t offset) {
  const char* text = nullptr;
  std::memcpy(&text, reinterpret_cast<const unsigned char*>(&block) + offset, sizeof text);
  return text;
}

void WriteTextSlot(Z4OPEN_PARM& block, std::size_t offset, const char* text) {
  std::memcpy(reinterpret_cast<unsigned char*>(&block) + offset, &text, sizeof text);
}

void CopyOpenParm(const Z4OPEN_PARM& block, Z4OPEN_PARM& copy) {
  // Brings the caller's pointers along; the loop replaces each non-null one by an owned duplicate.
  // Texts that copy held before are overwritten, not freed.
  std::memcpy(&copy, &block, sizeof copy);
  for (std::size_t offset : CopiedTextOffsets()) {
    const char* source = ReadTextSlot(block, offset);
    if (source == nullptr) continue;
    std::size_t length = std::strlen(source);
    char* text = new char[length + 1];
    std::memcpy(text, source, length + 1);
    WriteTextSlot(copy, offset, text);
  }
}

void ReleaseOpenParmCopy(Z4OPEN_PARM& copy) {
  // delete[] accepts null slots, and the zeroing below makes a second release harmless.
  for (std::size_t offset : CopiedTextOffsets()) delete[] ReadTextSlot(copy, offset);
  std::memset(&copy, 0, sizeof copy);
}

void SavedOpenParm::Save(const Z4OPEN_PARM& block) {
  Z4OPEN_PARM fresh;
  // Copying before locking keeps the old block if an allocation throws. The assignment to block_
  // hands over the text pointers, so fresh must not be released.
  CopyOpenParm(block, fresh);
  std::lock_guard<std::mutex> hold(lock_);
  if (saved_) ReleaseOpenParmCopy(block_);
  block_ = fresh;
  saved_ = true;
}

void SavedOpenParm::Load(Z4OPEN_PARM& copy) const {
  // Held through the copy, since a concurrent Save would free the texts being duplicated.
  std::lock_guard<std::mutex> hold(lock_);
  if (saved_) {
    CopyOpenParm(block_, copy);
  } else {
    std::memset(&copy, 0, sizeof copy);
  }
}

void SavedOpenParm::Release() {
  std::lock_guard<std::mutex> hold(lock_);
  if (saved_) ReleaseOpenParmCopy(block_);
  saved_ = false;
}

namespace {
// Made when the library is loaded, before any export can be called.
BridgeProcess bridgeProcess;
}  // namespace

BridgeProcess::BridgeProcess() : binding(BindEngines(BridgeFolder())) {}

BridgeProcess::~BridgeProcess() {
  // Member destructors run only after this body, so the engine objects must be released here,
  // before ReleaseEngines.
  cursors.ReleaseAll();
  savedOpenParm.Release();
  engines.ReleaseAll();
  ReleaseEngines(binding);
}

BridgeProcess& Process() { return bridgeProcess; }

BridgeThreadState& ThreadState() {
  // Built on a thread's first call and destroyed when that thread ends.
  thread_local BridgeThreadState state;
  return state;
}

}  // namespace quorbit
