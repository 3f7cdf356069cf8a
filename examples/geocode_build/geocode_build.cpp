// Writes Geocode.cas from a file of fixed-width geographic lines, one line
// per ZIP+4 range, sector, ZIP Code or three-digit prefix (columns as the
// builder reads them). Each line's code is its ZIP Code and add-on fields.
//
//   geocode_build --data-date YYYY-MM-DD --release-date YYYY-MM-DD
//                 [--pass-per-prefix] LINES OUTPUT
//
// --pass-per-prefix writes the finished sections whenever the three-digit
// prefix changes, which keeps memory small for lines sorted by code.
// OUTPUT is relative to the working folder or in full.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "geodata/GeocodeBuilder.h"

namespace {

bool ParseDate(const std::string& text, GeoData::Packing::GeoFileDate& date) {
  int year = 0, month = 0, day = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &extra) != 3) return false;
  if (year < 1 || year > 65535 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  date = {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
  return true;
}

constexpr const char* kUsage =
    "usage: geocode_build --data-date YYYY-MM-DD --release-date YYYY-MM-DD [--pass-per-prefix] LINES OUTPUT\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Help() {
  std::cout << kUsage
            << "\nWrites the geographic data file OUTPUT (Geocode.cas) from LINES, fixed-width\n"
               "geographic lines of ZIP+4 ranges, sectors, ZIP Codes and three-digit\n"
               "prefixes, dated with the two dates. --pass-per-prefix writes the finished\n"
               "sections whenever the three-digit prefix changes, which keeps memory small\n"
               "for lines sorted by code. Prints the count of lines, of refused ones and of\n"
               "those rejected for a zero coordinate; exit status 1 when a line was\n"
               "refused.\n";
  return 0;
}

int Failed(const char* what, const ErrorHandling::CGenericError& error) {
  std::cerr << what << ": " << error.message << " (type " << error.type << ")\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  GeoData::Packing::GeoFileDates dates;
  bool passPerPrefix = false;
  bool dataDateGiven = false, releaseDateGiven = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
    if ((arg == "--data-date" || arg == "--release-date") && i + 1 < argc) {
      const bool data = arg == "--data-date";
      if (!ParseDate(argv[++i], data ? dates.DataDate : dates.ReleaseDate)) return Usage();
      (data ? dataDateGiven : releaseDateGiven) = true;
    } else if (arg == "--pass-per-prefix") {
      passPerPrefix = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2 || !dataDateGiven || !releaseDateGiven) return Usage();
  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << files[0] << "\n";
    return 1;
  }
  GeoData::US::GeocodeBuilder builder;
  // The builder takes the path in full: it does not resolve a relative one.
  std::error_code pathError;
  const std::string output = std::filesystem::absolute(files[1], pathError).string();
  ErrorHandling::CGenericError error = builder.Create(pathError ? files[1] : output, dates);
  if (error.IsError()) return Failed("cannot create the output", error);
  std::string line, prefix;
  std::size_t count = 0, refused = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string code = GeoData::US::GeocodeBuilder::CodeOfLine(line);
    if (passPerPrefix && code.compare(0, 3, prefix) != 0) {
      if (!prefix.empty() && (error = builder.PartialPass()).IsError()) return Failed("writing failed", error);
      prefix = code.substr(0, 3);
    }
    ++count;
    error = builder.AddLine(line, code);
    if (error.IsError()) {
      ++refused;
      std::cerr << "line " << count << " refused: " << error.message << "\n";
    }
  }
  if ((error = builder.Finish()).IsError()) return Failed("writing failed", error);
  std::cout << "lines: " << count << " refused: " << refused << " rejected for a zero coordinate: "
            << builder.Rejected().size() << "\n";
  for (const std::string& zip : builder.Rejected()) std::cout << "  rejected ZIP Code " << zip << "\n";
  return refused == 0 ? 0 : 1;
}
