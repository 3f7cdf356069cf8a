#pragma once
// The interface layer's process-wide state, shared by the open, the
// inquiries, the browse calls and the close:
// - the inquiry gate: an inquiry enters only while the library is not
//   closed and is counted in the same atomic step (no lock); the close
//   marks the library closed and waits until the count is 0, so it never
//   frees what a running inquiry uses; a DPV reload holds new inquiries
//   back the same way and lets them in when it is done;
// - the inquiry sequence number, one per inquiry, taken atomically;
// - the lookup-interface pool: with one interface every call takes it under
//   the single-interface lock for its whole run; with more each call takes
//   a free one (waiting on the pool semaphore), preferring the one its
//   affinity slot names;
// - what the open keeps: the kept environment, the DPV-allowed flag and the
//   load-all-SCF switch.
// The objects are made when the library is loaded and live until it is
// unloaded.

#include "tarnwick/tarnwick.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vqm {
class AddressLookupInterface;
}

// ---- The inquiry gate
// Counts an inquiry in; false (and nothing counted) while closed. While a
// reload holds inquiries back it waits.
bool BeginInquiry();
// Counts an inquiry out; wakes a close that waits for the count.
void EndInquiry();
std::int32_t ActiveInquiryCount();
bool LibraryClosed();
// Cleared by a successful open and by an open of an open library.
void SetLibraryClosed(bool closed);
// Marks the library closed and waits until no inquiry runs.
void CloseGateAndWait();
// Marks the library closed when no inquiry runs; false (nothing changed)
// otherwise.
bool TryCloseGate();
// Holds new inquiries back (they wait in BeginInquiry) and waits until no
// inquiry runs; ReleaseInquiries lets them in. For a reload, one at a time.
void HoldInquiries();
void ReleaseInquiries();

// Holds new inquiries back for its lifetime.
class HeldInquiries {
 public:
  HeldInquiries() { HoldInquiries(); }
  ~HeldInquiries() { ReleaseInquiries(); }
  HeldInquiries(const HeldInquiries&) = delete;
  HeldInquiries& operator=(const HeldInquiries&) = delete;
};

// Holds the gate for its lifetime when it could enter.
class InquiryGate {
 public:
  InquiryGate() : entered_(BeginInquiry()) {}
  ~InquiryGate() {
    if (entered_) EndInquiry();
  }
  InquiryGate(const InquiryGate&) = delete;
  InquiryGate& operator=(const InquiryGate&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

// ---- The inquiry sequence number
// The next number (the first is 1); safe from any thread.
std::uint32_t NextInquirySequence();
std::uint32_t CurrentInquirySequence();

// ---- The lookup-interface pool
inline constexpr std::int32_t kMaximumLookupInterfaces = 127;
// 0 before the first open, else 1 to 127; kept by the close.
std::int32_t LookupInterfaceCount();
// An interface for one call, or null: before an open, without interfaces,
// or when every interface is busy. slot is the caller's affinity slot (0 no
// affinity; 1 to count the preferred interface; any other value a first
// request) and may be null; it receives the position taken when it asks
// for affinity. Every interface returned is given back with
// ReleaseLookupInterface.
vqm::AddressLookupInterface* AcquireLookupInterface(std::int32_t* slot);
void ReleaseLookupInterface(vqm::AddressLookupInterface* lookup);

// Acquires for its lifetime.
class LookupInterfaceLease {
 public:
  explicit LookupInterfaceLease(std::int32_t* slot) : lookup_(AcquireLookupInterface(slot)) {}
  ~LookupInterfaceLease() { ReleaseLookupInterface(lookup_); }
  LookupInterfaceLease(const LookupInterfaceLease&) = delete;
  LookupInterfaceLease& operator=(const LookupInterfaceLease&) = delete;
  vqm::AddressLookupInterface* Get() const { return lookup_; }

 private:
  vqm::AddressLookupInterface* lookup_;
};

// Builds count interfaces (1 to 127) as the open does: one replaces the
// single interface, more replace the list. The pool holds one semaphore
// unit per interface afterwards. Not beside calls that use the pool.
void BuildLookupInterfaces(std::int32_t count);
// Has one of the interfaces learn the word data they all share over the
// directory just loaded (see ZIP5::LearnSharedWordData).
void LearnSharedLookupWords();
// Deletes every interface and withdraws the semaphore's units; the count
// stays.
void ReleaseLookupInterfaces();
// The free units of the pool semaphore.
std::int64_t LookupPoolUnits();
// The interface at position 1 to count of the list; null outside it or in
// single mode.
vqm::AddressLookupInterface* PooledLookupInterface(std::int32_t position);
// Calls visit on every interface built, the single one or each of the
// list. Not beside calls that use the pool.
void ForEachLookupInterface(const std::function<void(vqm::AddressLookupInterface&)>& visit);

// Serialises the cross-reference inquiries.
std::mutex& CrossReferenceMutex();
// Held by a close for its whole run; a cross-reference inquiry holds it
// while it can take it without waiting.
std::mutex& CloseGateMutex();

// ---- What the open keeps
inline constexpr std::size_t kKeptEnvironmentSize = 7733;
using KeptEnvironment = std::array<char, kKeptEnvironmentSize>;

// Clears the kept environment and fills it from the block.
void CopyOpenParmToEnvironment(const Z4OPEN_PARM& parm);
KeptEnvironment KeptEnvironmentCopy();
void StoreKeptEnvironment(const KeptEnvironment& environment);

// Set at load; cleared by an open without DPV, never set again.
bool DpvAllowed();
void DisallowDpv();
bool LoadAllScfRequested();
void RequestLoadAllScf();

// The number of lookup interfaces an open block asks for (its thread
// byte): a digit counts as its value, a smaller byte as itself; a result
// outside 1 to 127 is 1.
std::int32_t LookupInterfaceCountOf(const Z4OPEN_PARM& parm);

// The exports' bodies (they catch nothing themselves).
int OpenLibrary(Z4OPEN_PARM& parm);
int CloseLibrary();
// The close at unload: runs only when no inquiry is active and never
// waits; false when it did not run.
bool CloseLibraryAtUnload();
