/*
 * Keeps the semantic entries read from the data file, each with class bits and a run of word
 * forms. All forms lie in one pool and an entry refers to its run by first index and count, so
 * Load() sizes the pool before LoadFormsList() hands out the runs in file order. Queries go
 * through Entry(), which turns a key into an entry or null. NormalizeKey() gives the forms of an
 * entry a shared id.
 */
#include "parsing/SemanticFormMgr.h"

#include <algorithm>

#include "datafiles/StringTableFile.h"
#include "platform/errors.h"

namespace AddressMatching::Parsing {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;

namespace {

constexpr std::int64_t kMaxEntries = 0x10000;
// Form positions that fit a key's form byte without meaning "zero form" (254)
// or "no form" (255).
constexpr int kFormPositions = 254;

CGenericError Failure(std::int32_t type, const char* message) {
  return CGenericError::CGenericErrorWithTextAndCode(type, message, platform::E_FAIL);
}

}  // namespace

void CSemanticFormMgr::Clear() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<CSemanticForm>().swap(pool_);
  std::vector<CSemanticEntry>().swap(entries_);
  nextFree_ = 0;
}

void CSemanticFormMgr::AllocateForms(std::size_t n) {
  std::vector<CSemanticForm>(n).swap(pool_);
  nextFree_ = 0;
}

// An error part way leaves what was read so far in place, so the caller has to clear or discard
// the object.
CGenericError CSemanticFormMgr::Load(DataFiles::CStringTableFile& file) {
  Clear();
  CGenericError error;
  std::int32_t entryCount = 0;
  std::int32_t formTotal = 0;
  if (file.ReadSemanticCounts(error, entryCount, formTotal).IsError()) return error;
  if (entryCount >= kMaxEntries) {
    return Failure(ErrorType::OutOfMemory, "Too many Semantic Table entries in the data files");
  }
  if (entryCount < 0 || formTotal < 0) return Failure(ErrorType::DataFileCorrupt, "The datafile is corrupted.");
  entries_.assign(static_cast<std::size_t>(entryCount), CSemanticEntry());
  AllocateForms(static_cast<std::size_t>(formTotal));
  // An entry head is two 4-byte values, a form a 4-byte id with 2 bytes of role bits. 1000 forms
  // and 400 entries give 6000 + 3200 = 9200. The sum is made in 64 bits and capped to fit the
  // argument.
  const std::int64_t ahead = std::int64_t{formTotal} * 6 + std::int64_t{entryCount} * 8;
  CGenericError ignored;
  // A failure here does not stop the load; the reads below report their own errors.
  file.CacheAhead(ignored, static_cast<std::uint32_t>(std::min<std::int64_t>(ahead, 0xFFFFFFFF)));
  for (CSemanticEntry& entry : entries_) {
    std::int32_t bits = 0;
    std::int32_t count = 0;
    if (file.ReadSemanticEntryHead(error, bits, count).IsError()) return error;
    entry.classBits = static_cast<std::uint32_t>(bits);
    error = LoadFormsList(count, file, entry);
    if (error.IsError()) return error;
  }
  return CGenericError();
}

CGenericError CSemanticFormMgr::LoadFormsList(std::int32_t count, DataFiles::CStringTableFile& file,
                                              CSemanticEntry& entry) {
  const std::size_t free = pool_.size() - nextFree_;
  // The sign is tested first because a negative count would turn into a huge unsigned number. Zero
  // is refused below, so a loaded entry has at least one form.
  if (count > 0 && static_cast<std::size_t>(count) > free) {
    return Failure(ErrorType::InvalidArgument, "CSemanticFormMgr::LoadFormsList - nNumForms is too large");
  }
  if (count <= 0) {
    return Failure(ErrorType::InvalidArgument, "CSemanticFormMgr::LoadFormsList - nNumForms is too small");
  }
  CGenericError error;
  for (std::int32_t i = 0; i < count; ++i) {
    CSemanticForm& form = pool_[nextFree_ + static_cast<std::size_t>(i)];
    if (file.ReadSemanticForm(error, form.id, form.roleBits).IsError()) return error;
  }
  // The run is claimed only after all its forms were read.
  entry.formCount = count;
  entry.firstForm = nextFree_;
  nextFree_ += static_cast<std::size_t>(count);
  return CGenericError();
}

// The pointer is good until the next Clear() or Load().
const CSemanticEntry* CSemanticFormMgr::Entry(const DataFiles::CSemanticInfoKey& key) const {
  const int index = key.GetSemanticIndex();
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

bool CSemanticFormMgr::IsValidIndex(int index, DataFiles::CSemanticInfoKey& key) const {
  if (index < 0 || index >= GetEntryCount()) {
    key.Reset();
    return false;
  }
  key.SetSemanticIndex(index);
  return true;
}

bool CSemanticFormMgr::IsValid(const DataFiles::CSemanticInfoKey& key) const { return Entry(key) != nullptr; }

bool CSemanticFormMgr::GetClassBits(const DataFiles::CSemanticInfoKey& key, std::uint32_t& bits) const {
  const CSemanticEntry* entry = Entry(key);
  bits = entry != nullptr ? entry->classBits : 0;
  return entry != nullptr;
}

bool CSemanticFormMgr::IsAlias(const DataFiles::CSemanticInfoKey& key) const {
  const CSemanticEntry* entry = Entry(key);
  return entry != nullptr && (entry->classBits & kAliasBit) != 0;
}

bool CSemanticFormMgr::HasSeveralForms(const DataFiles::CSemanticInfoKey& key) const {
  const CSemanticEntry* entry = Entry(key);
  return entry != nullptr && entry->formCount > 1;
}

int CSemanticFormMgr::GetFormCount(const DataFiles::CSemanticInfoKey& key) const {
  const CSemanticEntry* entry = Entry(key);
  return entry != nullptr ? entry->formCount : 0;
}

bool CSemanticFormMgr::GetFormAt(const DataFiles::CSemanticInfoKey& key, int position, std::int32_t& id,
                                 std::uint16_t* roleBits) const {
  // -1 stands for not found; roleBits is left untouched in that case.
  id = -1;
  const CSemanticEntry* entry = Entry(key);
  if (entry == nullptr || position < 0 || position >= entry->formCount) return false;
  const CSemanticForm& form = pool_[entry->firstForm + static_cast<std::size_t>(position)];
  id = form.id;
  if (roleBits != nullptr) *roleBits = form.roleBits;
  return true;
}

bool CSemanticFormMgr::GetFormIdWithBit(const DataFiles::CSemanticInfoKey& key, int bit, std::int32_t& id) const {
  id = -1;
  const CSemanticEntry* entry = Entry(key);
  // roleBits has 16 bits, so only 0 to 15 name a role. The first form with the bit wins.
  if (entry == nullptr || bit < 0 || bit > 15) return false;
  for (std::int32_t i = 0; i < entry->formCount; ++i) {
    const CSemanticForm& form = pool_[entry->firstForm + static_cast<std::size_t>(i)];
    if ((form.roleBits & (1u << bit)) != 0) {
      id = form.id;
      return true;
    }
  }
  return false;
}

// Gives the forms of an entry the id of its representative form and keeps the word's own position
// in the form byte. With forms 10, 20 (representative) and 30, id 30 finds the representative at 1
// and itself at 2, and becomes key 20 with form 2.
void CSemanticFormMgr::NormalizeKey(const DataFiles::CSemanticInfoKey& key, std::int32_t id,
                                    DataFiles::CNormStringKey& out) const {
  const CSemanticEntry* entry = Entry(key);
  if (entry == nullptr) {
    out = DataFiles::CNormStringKey(id, DataFiles::CSemanticFormKey::Unset);
    return;
  }
  // An alias keeps its own id and is marked by the zero form, so it is not merged with the words
  // it points at.
  if ((entry->classBits & kAliasBit) != 0) {
    out = DataFiles::CNormStringKey(id, DataFiles::CSemanticFormKey::Zero);
    return;
  }
  int position = -1;
  int representative = -1;
  // Positions 0 to 253 are tried, so the form byte cannot run into the two reserved values.
  const int walk = std::min(entry->formCount, kFormPositions);
  for (int i = 0; i < walk; ++i) {
    const CSemanticForm& form = pool_[entry->firstForm + static_cast<std::size_t>(i)];
    if (position < 0 && form.id == id) position = i;
    if (representative < 0 && (form.roleBits & (1u << kRepresentativeRole)) != 0) representative = i;
    if (position >= 0 && representative >= 0) {
      const CSemanticForm& rep = pool_[entry->firstForm + static_cast<std::size_t>(representative)];
      out = DataFiles::CNormStringKey(rep.id, static_cast<std::uint8_t>(position));
      return;
    }
  }
  // There is no representative, or the id is not among the forms walked: the word stands for
  // itself.
  out = DataFiles::CNormStringKey(id, DataFiles::CSemanticFormKey::Unset);
}

}  // namespace AddressMatching::Parsing
