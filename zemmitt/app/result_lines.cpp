// Result steps: the eLOT lookup of the result.
#include "app/result_lines.h"

#include <cstring>

#include "app/config.h"
#include "app/elot_file.h"
#include "app/engine_dispatch.h"

namespace zemmitt {

void lookup_elot(ENGINE_REQ* request) {
  if (config_value_is("ELOTFLAG", -1, "Y", -1) == 0) return;
  if (std::strcmp(request->addon, "ND") == 0) {
    std::memcpy(request->elot_num, "    ", sizeof request->elot_num);
    request->elot_code = ' ';
    return;
  }
  // Emptied first, so that a failed read never leaves an earlier result.
  request->elot_num[0] = '\0';
  elot_file_op('R', request, engine_elot_zip_record());
  if (request->elot_num[0] == '\0') {
    std::memcpy(request->elot_num, "0000", sizeof request->elot_num);
    request->elot_code = 'D';
  }
}

}  // namespace zemmitt
