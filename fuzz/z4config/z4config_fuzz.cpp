// Feeds arbitrary bytes to the z4config.dat reader as the content of the
// file, then reads every setting back the ways the library reads them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz_setup.h"
#include "support/config.h"
#include "support/errors.h"
#include "z4/z4.h"

namespace {

// The last two entries repeat LIBPATH and DPVFLAG in lower case, so lookups run with both
// spellings.
const char* const kNames[] = {
    "ABRSTFLAG", "ABRSTPATH", "ADDRESS1", "ADDRESS2",   "ADDRESS3",   "ADDRINDEX", "CDROM",   "CITYSTATE",
    "CROSSREF",  "DDPVFLAG",  "DDPVPATH", "DPVFLAG",    "DPVPATH",    "DPVTYPE",   "ELOT",    "ELOTFLAG",
    "ELOTINDEX", "EWSFLAG",   "EWSPATH",  "FNSNPATH",   "GEOLOCFLAG", "GEOLOCPATH", "LLKFLAG", "LLKPATH",
    "ORAFLAG",   "ORAPATH",   "RTSWITCH", "SLNKFLAG",   "SLNKPATH",   "SYSTEM",    "TRPFLAG", "USER",
    "LIBPATH",   "OPENMETHOD", "libpath", "dpvflag",
};

using fuzzing::Check;

// longest: the longest value the reading can have produced.
void ReadEverySetting(std::size_t longest) {
  zemmitt::config_add_default_keys();
  for (const char* name : kNames) {
    const char* value = zemmitt::config_get(name, -1);
    // Null means the setting has no value, so only a stored value is held to the bound.
    if (value != nullptr) Check(std::strlen(value) <= longest);
    zemmitt::config_value_is(name, -1, "Y", -1);
    zemmitt::config_value_is(name, -1, "9", 1);
    char small[16];
    // Filled without any NUL, so the terminator searched for below must come from
    // config_build_path, even when it returns null for a path that does not fit 16 bytes.
    std::memset(small, '#', sizeof small);
    if (zemmitt::config_build_path(small, sizeof small, name, "ews.txt", nullptr) == nullptr) {
      Check(small[0] == '\0' || value == nullptr);
    }
    Check(std::memchr(small, '\0', sizeof small) != nullptr);
    std::vector<char> large(zemmitt::CONFIG_PATH_MAX + 1);
    zemmitt::config_build_path(large.data(), large.size(), name, "zadrfle", ".dat");
  }
  zemmitt::rtswitch_load(nullptr, zemmitt::config_get("RTSWITCH", -1), -1);
  // Holds for every input: a LIBPATH line in the bytes must not become readable under that name.
  Check(zemmitt::config_get("LIBPATH", -1) == nullptr);
  Z4_ENV env;
  std::memset(&env, 0, sizeof env);
  zemmitt::config_fill_env(&env);
  Check(std::memchr(env.address1, '\0', sizeof env.address1) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Settings outlive a call, so they are cleared first to make the outcome depend on this input
  // alone.
  zemmitt::config_clear();
  zemmitt::rtswitch_clear(nullptr);
  zemmitt::clear_last_error();

  // As a file, read line by line.
  if (size > 0) {
    std::FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (file != nullptr) {
      zemmitt::config_read_stream(file);
      std::fclose(file);
    }
  }
  // Line-wise reading limits a value to CONFIG_LINE_MAX; the second pass parses the whole input as
  // one line, so its bound is size.
  ReadEverySetting(zemmitt::CONFIG_LINE_MAX);

  // As one text: every token ends inside the text and moves on.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  const char* p = text.data();
  for (;;) {
    std::size_t length = 0;
    const zemmitt::ConfigToken kind = zemmitt::config_next_token(p, &length);
    if (kind == zemmitt::TOKEN_END) break;
    // A nonzero length guarantees the loop ends, and the upper limit keeps p at or before the
    // terminator: with "AB" left, 2 passes and 3 fails.
    Check(length > 0 && length <= std::strlen(p));
    p += length;
  }
  zemmitt::config_clear();
  zemmitt::config_parse_line(text.data());
  ReadEverySetting(size);

  zemmitt::config_clear();
  zemmitt::rtswitch_clear(nullptr);
  return 0;
}
