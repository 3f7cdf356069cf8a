#pragma once

// Marks what the NCOALink library exports to its hosts.
#if defined(__GNUC__)
#define MORAVEX_API __attribute__((visibility("default")))
#else
#define MORAVEX_API
#endif
