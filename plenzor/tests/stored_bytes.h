#pragma once
// Values as the registry stores them, for building and checking test data.

#include <cstdint>
#include <string>

namespace plenzor_test {

// A REG_DWORD's four bytes.
inline std::string Dword(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
// A REG_SZ's bytes with the final NUL.
inline std::string Sz(const std::string& text) { return std::string(text.c_str(), text.size() + 1); }

}  // namespace plenzor_test
