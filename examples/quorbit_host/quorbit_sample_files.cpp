// Completes an engine data folder for the bridge, whose inquiries ask the
// engine for the eLOT number and the residential indicator: writes ELot.cas
// (the sample's 62704 route C001, add-ons 1000 to 1099 in sequence 1) and
// empty RDI filters RTS.hs9 and RTS.hs11 (no address is residential).
//
//   quorbit_sample_files <data folder>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "testing/elot_cas.h"
#include "testing/rdi_files.h"

namespace {

constexpr std::size_t kRdiFilterSize = 1024;

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "usage: quorbit_sample_files <data folder>\n\n"
                 "Writes into an engine data folder the files the bridge's inquiries ask\n"
                 "for beside the others: ELot.cas (62704 route C001, add-ons 1000 to 1099 in\n"
                 "sequence 1) and empty RDI filters RTS.hs9 and RTS.hs11 (no address is\n"
                 "residential).\n";
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: quorbit_sample_files <data folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  testkit::ELotCas elot;
  testkit::ELotEntry entry;
  entry.low = 1000;
  entry.high = 1099;
  entry.sequence = 1;
  elot.zips.push_back({62704, {{"C001", {entry}}}});
  const bool written = WriteBytes(folder + "/ELot.cas", testkit::WriteELotCas(elot).bytes) &&
                       WriteBytes(folder + "/RTS.hs9", testkit::WriteRdiFilter(kRdiFilterSize, {})) &&
                       WriteBytes(folder + "/RTS.hs11", testkit::WriteRdiFilter(kRdiFilterSize, {}));
  if (!written) {
    std::cerr << "quorbit_sample_files: cannot write into " << folder << "\n";
    return 1;
  }
  std::cout << "wrote ELot.cas, RTS.hs9 and RTS.hs11 into " << folder << "\n";
  return 0;
}
