#include "database/open/directory_release.h"

#include <cstdio>

#include "database/access/group_list_indexes.h"
#include "database/access/street_list_indexes.h"
#include "database/open/directory_data.h"

void ReleaseDirectoryData() {
  for (StreetDataFile& file : directoryData.streetFiles) {
    if (file.handle != nullptr) std::fclose(file.handle);
    file.handle = nullptr;
  }
  directoryData = DirectoryData{};
  ReleaseStreetListIndexes();
  ReleaseGroupListIndexes();
}
