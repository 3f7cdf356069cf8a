// Feeds arbitrary Z4OPEN_PARM blocks to Zemmitt's configuration, as a host
// passes them when it opens the library, followed by the configuration file
// search and the environment block built from the result.
// The input holds the block's character fields (see Block below), then its
// texts separated by NUL bytes: the configuration folder, the 14 named paths
// and the two reserved ones read. A text "-" stands for a null pointer, and
// "@CFG@" and "@PATHS@" at the start of the folder stand for a folder that
// holds a z4config.dat and one that does not. Without a folder the search
// looks in the current directory, then along PATH, which names two folders,
// the second with a Z4CONFIG.DAT.
// The method chosen follows from the block, the block is not written, the
// paths and flags it gives are stored as given, and every text of the
// environment block ends within its field. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using fuzzing::Check;

// The character fields, in input order.
struct Block {
  char flags[5];  // ews, elot, llk, dpv, system
  char rtsw[16];
  char moreFlags[3];  // dpvtype, stelnk, abrst
  char reserved[4];   // rsvd2[0..3]
};

class SearchFolders {
 public:
  SearchFolders() {
    dir_.WriteFile("cfg/z4config.dat", "ADDRESS1=/file/ams\nDPVFLAG=Y\nRTSWITCH=RI=G\n");
    dir_.MakeDir("empty");
    dir_.WriteFile("second/Z4CONFIG.DAT", "USER=second\n");
    ::setenv("PATH", (dir_.Join("empty") + ":" + dir_.Join("second")).c_str(), 1);
  }
  std::string Folder(const std::string& text) const {
    for (const char* mark : {"@CFG@", "@PATHS@"}) {
      if (text.rfind(mark, 0) == 0) {
        return dir_.Join(mark[1] == 'C' ? "cfg" : "empty") + text.substr(std::strlen(mark));
      }
    }
    return text;
  }

 private:
  testkit::TempDir dir_;
};

std::string Setting(const char* name) {
  const char* value = zemmitt::config_get(name, -1);
  return value != nullptr ? value : "<none>";
}

std::string Flag(char value) { return value != '\0' ? std::string(1, value) : std::string(); }

bool Given(const char* text) { return text != nullptr && text[0] != '\0'; }

void CheckStored(const Z4OPEN_PARM& parm, int method) {
  const CONFIG_PARM& c = parm.config;
  const int expected = Given(parm.fname)                                                      ? zemmitt::OPEN_FROM_FOLDER
                       : Given(c.address1) && Given(c.addrindex) && Given(c.citystate) && Given(c.crossref)
                           ? zemmitt::OPEN_FROM_PATHS
                           : zemmitt::OPEN_FROM_SEARCH;
  Check(method == expected);
  Check(Setting("OPENMETHOD") == std::to_string(method));
  if (parm.rtsw[0] != '\0') Check(Setting("RTSWITCH") == std::string(parm.rtsw, strnlen(parm.rtsw, sizeof parm.rtsw)));
  if (method == zemmitt::OPEN_FROM_PATHS) {
    Check(Setting("ADDRESS1") == c.address1 && Setting("CROSSREF") == c.crossref);
    Check(Setting("DPVPATH") == (c.dpvpath != nullptr ? c.dpvpath : ""));
    Check(Setting("GEOLOCPATH") == (c.rsvd[1] != nullptr ? c.rsvd[1] : ""));
    Check(Setting("DPVFLAG") == Flag(parm.dpvflag) && Setting("ABRSTFLAG") == Flag(parm.abrstflag));
  } else {
    Check(Setting("ADDRESS1") == "<none>");
  }
  if (method == zemmitt::OPEN_FROM_FOLDER) Check(std::strstr(parm.fname, zemmitt::config_file_path()) != nullptr);
}

void CheckEnvironment() {
  Z4_ENV env;
  std::memset(&env, '#', sizeof env);
  zemmitt::config_fill_env(&env);
  for (const char* field : {env.strConfigFile, env.address1, env.addrindex, env.cdrom, env.citystate, env.crossref,
                            env.system, env.elot, env.elotindex, env.llkpath, env.ewspath, env.fnsnpath,
                            env.stelnkpath, env.abrstpath, env.rsvd1 + zemmitt::ENV_RSVD1_ORAPATH,
                            env.rsvd1 + zemmitt::ENV_RSVD1_GEOLOCPATH, env.rsvd1 + zemmitt::ENV_RSVD1_DPVPATH}) {
    Check(std::memchr(field, '\0', zemmitt::ENV_TEXT_SIZE) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SearchFolders folders;
  if (size < sizeof(Block)) return 0;
  Block block;
  std::memcpy(&block, data, sizeof block);
  std::vector<std::string> texts(17, "-");
  std::size_t next = 0;
  for (std::size_t at = sizeof block; at <= size && next < texts.size(); ++next) {
    const void* nul = std::memchr(data + at, '\0', size - at);
    const std::size_t end = nul != nullptr ? static_cast<const std::uint8_t*>(nul) - data : size;
    texts[next].assign(reinterpret_cast<const char*>(data) + at, end - at);
    at = end + 1;
  }
  texts[0] = folders.Folder(texts[0]);
  auto text = [&texts](std::size_t i) { return texts[i] == "-" ? nullptr : texts[i].c_str(); };

  Z4OPEN_PARM parm;
  std::memset(&parm, 0x5a, sizeof parm);
  parm.fname = text(0);
  // The block is packed: its pointers are stored byte-wise, at their offsets.
  char* const config = reinterpret_cast<char*>(&parm.config);
  std::memset(config, 0, sizeof parm.config);
  const std::size_t paths[] = {
      offsetof(CONFIG_PARM, address1),  offsetof(CONFIG_PARM, addrindex), offsetof(CONFIG_PARM, cdrom),
      offsetof(CONFIG_PARM, citystate), offsetof(CONFIG_PARM, crossref),  offsetof(CONFIG_PARM, system),
      offsetof(CONFIG_PARM, elot),      offsetof(CONFIG_PARM, elotindex), offsetof(CONFIG_PARM, llkpath),
      offsetof(CONFIG_PARM, ewspath),   offsetof(CONFIG_PARM, dpvpath),   offsetof(CONFIG_PARM, fnsnpath),
      offsetof(CONFIG_PARM, stelnkpath), offsetof(CONFIG_PARM, abrstpath), offsetof(CONFIG_PARM, rsvd),
      offsetof(CONFIG_PARM, rsvd) + sizeof(const char*)};
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    const char* value = text(i + 1);
    std::memcpy(config + paths[i], &value, sizeof value);
  }
  std::memcpy(&parm.ewsflag, block.flags, sizeof block.flags);
  std::memcpy(parm.rtsw, block.rtsw, sizeof block.rtsw);
  parm.dpvtypeflag = block.moreFlags[0];
  parm.stelnkflag = block.moreFlags[1];
  parm.abrstflag = block.moreFlags[2];
  std::memcpy(parm.rsvd2, block.reserved, sizeof block.reserved);

  zemmitt::config_clear();
  zemmitt::rtswitch_clear(nullptr);
  zemmitt::clear_last_error();
  Z4OPEN_PARM copy;
  std::memcpy(&copy, &parm, sizeof parm);
  const int method = zemmitt::config_store_open_parm(&parm);
  Check(std::memcmp(&copy, &parm, sizeof parm) == 0);
  CheckStored(parm, method);

  const int read = zemmitt::config_read_file();
  Check(read == 0 || read == 1);
  if (read == 1) Check((zemmitt::config_flags() & zemmitt::CONFIG_FLAG_FILE_FOUND) != 0);
  zemmitt::config_add_default_keys();
  zemmitt::rtswitch_load(nullptr, zemmitt::config_get("RTSWITCH", -1), -1);
  CheckEnvironment();

  zemmitt::config_clear();
  zemmitt::rtswitch_clear(nullptr);
  return 0;
}
