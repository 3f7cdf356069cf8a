#pragma once
// The ZIP lists the PO Box, rural-route and street steps walk: the second
// control step fills the first and the third (the general delivery's), the
// street analysis the first two and the street ZIP list the third.

#include "database/access/zip_index_list.h"

struct ZipWalkLists {
  // The three lists emptied.
  void ClearZipLists() {
    zip_list_a.Clear();
    zip_list_b.Clear();
    zip_list_c.Clear();
  }

  ZipIndexList zip_list_a;
  ZipIndexList zip_list_b;
  ZipIndexList zip_list_c;
};
