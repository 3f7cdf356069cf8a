/*
 * Writes a file head and then fixed-width text lines. The field widths and the 46 spaces add up to
 * 87, the same width as the header line before its CR LF.
 */
#include "testing/ews_cas.h"

#include "testing/datafile.h"

namespace testkit {

std::vector<std::uint8_t> WriteEwsCas(const std::vector<EwsLine>& lines, const std::string& headerLine) {
  ByteWriter w;
  FileHead head;
  head.kind = "EWS ";
  WriteFileHead(w, head);
  w.Text(headerLine, 87).Bytes("\r\n");
  for (const EwsLine& line : lines) {
    w.Text(line.zip, 5)
        .Text(line.preDirectional, 2)
        .Text(line.name, 28)
        .Text(line.suffix, 4)
        .Text(line.postDirectional, 2)
        .Fill(46, ' ')
        .Bytes("\r\n");
  }
  PatchFileLength(w);
  return w.Take();
}

}  // namespace testkit
