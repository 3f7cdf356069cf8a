#pragma once
// Loads the optional outside modules of the library, binds their entry
// points by name and releases them.

namespace zemmitt {

// Loads the shared object at path, resolving all its symbols now and
// keeping them to itself. Only a path with a folder is loaded: a null or
// empty path, or a bare file name (which the system would look for in its
// own search order), loads nothing. Null when nothing was loaded.
void* load_module(const char* path);

// The address of the exported entry name; null when the module or the name
// is null or the name is not exported.
void* bind_entry(void* module, const char* name);

// Releases a loaded module; null is ignored.
void free_module(void* module);

}  // namespace zemmitt
