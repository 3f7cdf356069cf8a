#pragma once
// Writes Geocode.cas from fixed-width geographic lines (columns as
// GeoPostalPointsData::ParseLine reads them): each line goes to the section
// of its code, partial passes write finished sections on the way, and the
// last, full pass writes the rest, the root and the final header.
//
// Partial passes belong where no later line falls under a section they
// write (for lines sorted by code: after each three-digit prefix); a later
// line that does is refused with an error naming its code.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errorhandling/GenericError.h"
#include "filehandling/OstrelFile.h"
#include "geodata/GeoPacking.h"
#include "geodata/ZipCodeSection.h"

namespace GeoData::US {

class GeocodeBuilder final : private IndexSection::IReport {
 public:
  // The code text of a line: its ZIP Code and add-on-low fields, trimmed,
  // and a blank after them ("123 ", "12345 ", "1234567 ", "123456789 ").
  static std::string CodeOfLine(std::string_view line);

  // Creates (or empties) the output file; the header carries the dates.
  ErrorHandling::CGenericError Create(const std::string& path, const Packing::GeoFileDates& dates);
  // Stores one line under the given code text, or under CodeOfLine.
  ErrorHandling::CGenericError AddLine(std::string_view line, std::string_view code);
  ErrorHandling::CGenericError AddLine(std::string_view line) { return AddLine(line, CodeOfLine(line)); }
  // Writes every section whose lines are all in (never the root and the
  // first-digit sections).
  ErrorHandling::CGenericError PartialPass();
  // Writes everything left and the final header, and closes the file.
  ErrorHandling::CGenericError Finish();

  // ZIP Codes of the lines refused for a zero coordinate, in order.
  const std::vector<std::string>& Rejected() const { return rejected_; }

 private:
  void Report(const std::string& zipCode) override { rejected_.push_back(zipCode); }
  ErrorHandling::CGenericError Pass(bool partial);

  FileHandling::COstrelFile file_;
  std::unique_ptr<Packing::US::USIndexPacker> packer_;
  std::shared_ptr<ZipCodeSection> root_;
  std::vector<std::string> rejected_;
};

}  // namespace GeoData::US
