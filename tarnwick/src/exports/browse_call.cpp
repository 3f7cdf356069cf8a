/*
 * Runs a caller's work on a pooled lookup interface and turns a refusal, a missing interface or an
 * exception from the work into an answer code. RunBrowseCall does the checks in order; the
 * directory is tested either before the interface is taken or, through RunOnInterface, right
 * after.
 */
#include "exports/browse_call.h"

#include <cstring>
#include <memory>

#include "database/access/directory_lookups.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "exports/export_log.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"

namespace {
namespace browse_call_parts {

bool DirectoryReady(const BrowseCallForm& form) {
  if (!form.checksDirectory) return true;
  const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (directory != nullptr && directory->IsLoaded()) return true;
  if (form.reportsMissingDirectory) LogDirectoryNotLoaded(form.name);
  return false;
}

int RunOnInterface(const BrowseCallForm& form, vqm::AddressLookupInterface& lookup, const BrowseWork& work) {
  if (!form.directoryBeforeInterface && !DirectoryReady(form)) return kBrowseNotOpen;
  try {
    return work(lookup);
  } catch (...) {
    return kBrowseNone;
  }
}

}  // namespace browse_call_parts
}  // namespace

RecordSlot::RecordSlot(void* at) : at_(at), value_(0) { std::memcpy(&value_, at_, sizeof value_); }

// The memory behind at_ must outlive this object, because the value is written back even when
// nobody changed it.
RecordSlot::~RecordSlot() { std::memcpy(at_, &value_, sizeof value_); }

int RunBrowseCall(const BrowseCallForm& form, std::int32_t* slot, const BrowseWork& work) {
  using namespace browse_call_parts;
  if (LibraryClosed() || WaitForDirectoryReload() != 0) return kBrowseNotOpen;
  // Being declared before the lease, the gate is left only after the interface has been given
  // back.
  const InquiryGate gate;
  if (!gate.Entered()) return kBrowseNotOpen;
  if (form.directoryBeforeInterface && !DirectoryReady(form)) return kBrowseNotOpen;
  // An empty function tests false, so a form without admit skips this check.
  if (form.admit) {
    const int admitted = form.admit();
    if (admitted != kBrowseDelivered) return admitted;
  }
  const LookupInterfaceLease lease(slot);
  if (lease.Get() == nullptr) {
    if (form.reportsMissingInterface) LogNoLookupInterface(form.name);
    return kBrowseNone;
  }
  return RunOnInterface(form, *lease.Get(), work);
}
