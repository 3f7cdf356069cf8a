#pragma once

// Marks what the engine library exports to its hosts.
#if defined(__GNUC__)
#define TOLVANE_API __attribute__((visibility("default")))
#else
#define TOLVANE_API
#endif
