/*
 * Builds fixed-width text records, each ended by CR LF, and joins them in the order given, with no
 * header or separator between them.
 */
#include "testing/zip_move_file.h"

#include "testing/tarnwick_record_files.h"

namespace testkit {

std::string ZipMoveFileRecord(const ZipMoveFields& f) {
  std::string record = FixedText(f.newZip, 5) + FixedText(f.secondText, 4) + FixedText(f.designator, 4) +
                       FixedText(f.newAddonLow, 4) + FixedText(f.newAddonHigh, 4);
  // Both flags go in without FixedText, so the places of the fields after them depend on the
  // flags' own length.
  record += f.flag1;
  record += f.flag2;
  record += FixedText(f.number, 6) + FixedText(f.code, 2) + FixedText(f.code2, 2) + FixedText(f.packedA, 6) +
            FixedText(f.packedB, 6);
  record += "\r\n";
  return record;
}

std::string ZipMoveFile(const std::vector<ZipMoveFields>& records) {
  std::string file;
  for (const ZipMoveFields& r : records) file += ZipMoveFileRecord(r);
  return file;
}

}  // namespace testkit
