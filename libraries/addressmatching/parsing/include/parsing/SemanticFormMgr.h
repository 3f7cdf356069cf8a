#pragma once
// The semantic entries of the string-table data: per semantic index the
// word-class bits of a word and the list of its forms, each form a text of the
// table with role bits that say what the text is good for.
//
// Role bits: 6 (0x40) marks the representative form, whose id every key
// normalised through the entry takes; 7 (0x80) marks the text an alias entry
// stands for (also shown for a key in the zero form); bits 1 to 6 name the
// output forms callers ask for. Class bit 21 (0x200000) marks an alias entry.

#include <cstdint>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "parsing/ParseToken.h"

namespace AddressMatching::DataFiles {
class CStringTableFile;
}

namespace AddressMatching::Parsing {

struct CSemanticForm {
  std::int32_t id = -1;
  std::uint16_t roleBits = 0;
};

struct CSemanticEntry {
  std::uint32_t classBits = 0;
  std::int32_t formCount = 0;
  std::size_t firstForm = 0;  // position of the entry's first form in the pool
};

class CSemanticFormMgr {
 public:
  static constexpr std::uint32_t kAliasBit = 0x200000;
  static constexpr int kRepresentativeRole = 6;
  static constexpr int kAliasTargetRole = 7;

  ErrorHandling::CGenericError Load(DataFiles::CStringTableFile& file);
  // Reads the file's next count forms into the pool and gives them to entry.
  ErrorHandling::CGenericError LoadFormsList(std::int32_t count, DataFiles::CStringTableFile& file,
                                             CSemanticEntry& entry);
  // A pool of n fresh forms, all free.
  void AllocateForms(std::size_t n);
  void Clear();

  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  // The key is set to the index (true) or to none (false).
  bool IsValidIndex(int index, DataFiles::CSemanticInfoKey& key) const;
  bool IsValid(const DataFiles::CSemanticInfoKey& key) const;
  bool GetClassBits(const DataFiles::CSemanticInfoKey& key, std::uint32_t& bits) const;
  bool IsAlias(const DataFiles::CSemanticInfoKey& key) const;
  bool HasSeveralForms(const DataFiles::CSemanticInfoKey& key) const;
  // 0 for an invalid entry.
  int GetFormCount(const DataFiles::CSemanticInfoKey& key) const;
  bool GetFormAt(const DataFiles::CSemanticInfoKey& key, int position, std::int32_t& id,
                 std::uint16_t* roleBits = nullptr) const;
  // The first form whose role bit (a bit number) is set.
  bool GetFormIdWithBit(const DataFiles::CSemanticInfoKey& key, int bit, std::int32_t& id) const;
  // The key a looked-up text with this id gets when its entry has several
  // forms.
  void NormalizeKey(const DataFiles::CSemanticInfoKey& key, std::int32_t id, DataFiles::CNormStringKey& out) const;

 private:
  const CSemanticEntry* Entry(const DataFiles::CSemanticInfoKey& key) const;

  std::vector<CSemanticForm> pool_;
  std::size_t nextFree_ = 0;
  std::vector<CSemanticEntry> entries_;
};

}  // namespace AddressMatching::Parsing
