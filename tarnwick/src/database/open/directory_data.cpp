#include "database/open/directory_data.h"

DirectoryData directoryData;
