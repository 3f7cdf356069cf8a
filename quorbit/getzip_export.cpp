// z4getzip with C++ linkage, so its symbol encodes its parameter list. The
// z4 header gives the name C linkage, so this file is compiled on its own,
// without that header, and leaves the block untouched.
#include "platform/export.h"

struct GET_ZIPCODE_STRUCT;

OSTREL_EXPORT int z4getzip(GET_ZIPCODE_STRUCT*) { return 0; }
