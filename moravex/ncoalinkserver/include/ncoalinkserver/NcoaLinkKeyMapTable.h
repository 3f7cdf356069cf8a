#pragma once
// The key map: texts filed under numbers and under texts, in memory, filled
// by its owner through Add before it is shared and read-only afterwards.
// Repeated keys keep every entry, in the order they were added.

#include <cstdint>
#include <map>

#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace NcoaLink {

class CNcoaLinkKeyMapTable : public CNcoaLinkKeyedTable {
 public:
  // Empties both maps; the size keeps its value.
  CGenericError Close() override;

  // Appends the values of every entry of the key, in the order added.
  bool FindAll(std::int32_t key, CStringArray& out) override;
  bool FindAll(const platform::CString& key, CStringArray& out) override;
  // The first value of a text key; an absent key leaves out as it was.
  bool Find(const platform::CString& key, platform::CString& out) override;
  // The first value of a number key; an absent key empties out.
  bool Find(std::int32_t key, platform::CString& out) override;
  bool Contains(const platform::CString& key) override;
  // Each sets the size to the entry count of the map it added to.
  bool Add(std::int32_t key, const platform::CString& value) override;
  bool Add(const platform::CString& key, const platform::CString& value) override;

  using CNcoaLinkKeyedTable::Find;
  using CNcoaLinkKeyedTable::FindAll;

 private:
  // Text keys compare byte-wise as unsigned bytes.
  std::multimap<platform::CString, platform::CString> texts_;
  std::multimap<std::int32_t, platform::CString> numbers_;
};

}  // namespace NcoaLink
