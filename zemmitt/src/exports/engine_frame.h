#pragma once
// The frame of the z4 interface without its lock: opening from a block or
// the configuration, closing, and the version and environment answers. The
// exports take the library's lock and call these; exports that run other
// exports call these directly.

#include <cstddef>

#include "z4/z4.h"

namespace zemmitt {

// z4open: 0 open; -1 already open; 1 the engine open failed; 4, 10, 13, 17,
// 18 the DPV, DDPV, SuiteLink, abbreviated-street or geolocator step failed.
int frame_open();
// z4opencfg: -1 when open (the block untouched), else the block's paths or
// folder become settings, its status is written and the open runs.
int frame_opencfg(Z4OPEN_PARM* parm);
// z4close: 0 closed; 1 nothing open or attempted, or a close failed.
int frame_close();
// z4remove: a full close when open; always 0.
int frame_remove();
// z4ver: the version text with its NUL (10 bytes).
int frame_version(char* out);
// z4getenv: the current settings.
int frame_environment(Z4_ENV* env);

// The folder of the file that holds this library's code ("" when it
// cannot be told or is longer than 1,023 characters).
void library_folder(char* out, std::size_t size);

}  // namespace zemmitt
