#pragma once
// The frame of the calls that read the directory through a lookup interface
// of the pool without being address inquiries: the browse and street-list
// calls, the city calls, z4getzip, z4scroll and z4pvadrinq. A call
//  - answers 2 while the library is closed or a directory reload does not
//    end, and (unless its form says otherwise) when no directory is loaded,
//    with the line "<name>()-Directory not loaded" in the library's log
//    unless its form is silent there;
//  - ends with its form's answer when the form's checks of the caller's
//    arguments refuse them, before an interface is taken;
//  - is counted among the running inquiries, so that z4close waits for it
//    instead of freeing the interface under it;
//  - takes an interface with the caller's affinity slot and gives it back
//    on every way out; without one it answers 1, with the line
//    "<name>()-Can't get addressLookupInterface thread" unless its form is
//    silent;
//  - answers 1 when its work throws.

#include <cstdint>
#include <functional>

namespace vqm {
class AddressLookupInterface;
}

inline constexpr int kBrowseDelivered = 0;
inline constexpr int kBrowseNone = 1;
inline constexpr int kBrowseNotOpen = 2;

// How one export runs in the frame.
struct BrowseCallForm {
  // The export's name in its lines, e.g. "z4adrget".
  const char* name = "";
  // Whether a directory must be loaded, and whether that is tested before
  // the interface is taken (else just after it).
  bool checksDirectory = true;
  bool directoryBeforeInterface = true;
  // Whether a call without an interface writes its line.
  bool reportsMissingInterface = true;
  // Whether a call without a loaded directory writes its line.
  bool reportsMissingDirectory = true;
  // Checks of the caller's arguments made after the directory test and
  // before an interface is taken (none: every call goes on); an answer
  // other than kBrowseDelivered ends the call with that answer.
  std::function<int()> admit{};
};

// The affinity slot a caller's record carries at some byte (32 bits in the
// machine's order, unaligned): read when made, written back when gone, so
// the caller learns the position the pool gave it.
class RecordSlot {
 public:
  explicit RecordSlot(void* at);
  ~RecordSlot();
  RecordSlot(const RecordSlot&) = delete;
  RecordSlot& operator=(const RecordSlot&) = delete;
  std::int32_t* Get() { return &value_; }
  std::int32_t Value() const { return value_; }

 private:
  void* at_;
  std::int32_t value_;
};

using BrowseWork = std::function<int(vqm::AddressLookupInterface&)>;

// Runs work in the frame; slot may be null (no affinity). The answer is
// work's unless the frame answered first.
int RunBrowseCall(const BrowseCallForm& form, std::int32_t* slot, const BrowseWork& work);
