#pragma once
// The open directory's images as the small value types read them.

#include "database/access/directory_access.h"

const DirectoryAccess& LoadedDirectory();
