#pragma once
// What the LACSLink conversion's tests share: the record library's fixture
// and a written data set in the case's LACSLink folder.

#include <string>

#include "ncla_files.h"
#include "testing/lacslink_lookup_set.h"

namespace tarnwicktest {

class LacsLinkSetTest : public LacsLinkFilesTest {
 protected:
  void WriteSet(const testkit::LacsLinkLookupSet& set) const { testkit::WriteLacsLinkLookupSet(set, folder.path()); }
};

}  // namespace tarnwicktest
