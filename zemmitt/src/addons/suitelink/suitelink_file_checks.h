#pragma once
// The SuiteLink header lists every data file with its size and SHA-256
// digest. A data file that disagrees with its line is damaged, or belongs
// to another release: the engine does not answer from it.

#include <string>

#include "addons/suitelink/suitelink_engine.h"

namespace zemmitt {

// The header module when the header ends inside a line, else the first of
// the modules 0-4 whose open file disagrees with the size or digest that
// the header gives for it, or -1. A header line or field that is missing
// is not compared.
int slk_first_disagreeing_file(slk_engine* engine);

// The SHA-256 digest of a file's bytes as the header writes it (44
// characters of base64); empty when the file cannot be read.
std::string slk_file_digest_text(const char* path);

}  // namespace zemmitt
