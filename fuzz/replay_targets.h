// The fuzz targets a replay program holds: each one's name and entry points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct ReplayTarget {
  const char* name;
  int (*test_one_input)(const std::uint8_t* data, std::size_t size);
  int (*initialize)(int* argc, char*** argv);  // null when the target has none
};

// The program's targets, from the table generated for it.
std::span<const ReplayTarget> ReplayTargets();
