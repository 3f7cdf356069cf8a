#pragma once

// Marks a function or class as part of a shared library's exported interface.
// Everything else is hidden (the build's default visibility).
#define OSTREL_EXPORT __attribute__((visibility("default")))
