/*
 * Drives the writing of a geographic file: Create opens it and makes an empty root section,
 * AddLine hands a line down from that root, PartialPass writes out the sections that are ready,
 * and Finish writes the rest and closes the file. A non-null root_ stands for an open file, so
 * adding lines or running a pass before Create or after Finish returns an OutOfSequence error.
 */
#include "geodata/GeocodeBuilder.h"

#include "datafiles/ReaderErrors.h"
#include "geodata/GeoText.h"

namespace GeoData::US {

namespace {

constexpr FixedField kCodeZipField{9, 5};
constexpr FixedField kCodeAddOnField{14, 4};

ErrorHandling::CGenericError NotCreatedError() {
  return ErrorHandling::CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::OutOfSequence,
                                                             "The geographic output file is not open.");
}

bool IsDated(const Packing::GeoFileDate& date) { return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= 31; }

}  // namespace

// The blank at the end marks where the code stops. AddLineHere looks for it after the key and
// stores nothing for a code that ends without it. A ZIP Code alone gives "12345 ", one with an
// add-on "123456789 ".
std::string GeocodeBuilder::CodeOfLine(std::string_view line) {
  return TrimmedText(std::string(kCodeZipField.Extract(line)) + std::string(kCodeAddOnField.Extract(line))) + " ";
}

ErrorHandling::CGenericError GeocodeBuilder::Create(const std::string& path, const Packing::GeoFileDates& dates) {
  (void)file_.Close();
  root_.reset();
  rejected_.clear();
  // Checked before the file is opened, because opening truncates what is there.
  if (!IsDated(dates.DataDate) || !IsDated(dates.ReleaseDate)) {
    return ErrorHandling::CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::InvalidArgument,
                                                               "The geographic file needs a data date and a release date.");
  }
  FileHandling::CFileAccess access;
  access.createIfMissing = true;
  access.truncateExisting = true;
  access.write = true;
  ErrorHandling::CGenericError error = file_.OpenPath(path, access);
  if (error.IsError()) return error;
  packer_ = std::make_unique<Packing::US::USIndexPacker>(dates);
  packer_->SetFile(&file_);
  root_ = std::make_shared<ZipCodeSection>(0);
  return {};
}

ErrorHandling::CGenericError GeocodeBuilder::AddLine(std::string_view line, std::string_view code) {
  if (root_ == nullptr) return NotCreatedError();
  return AddressMatching::DataFiles::CaughtAsError([&] { return root_->InsertLine(line, code, *this); });
}

ErrorHandling::CGenericError GeocodeBuilder::PartialPass() { return Pass(true); }

ErrorHandling::CGenericError GeocodeBuilder::Finish() {
  ErrorHandling::CGenericError error = Pass(false);
  root_.reset();
  packer_.reset();
  // The file is closed even if the pass failed, and the error of the pass takes precedence.
  const ErrorHandling::CGenericError closed = file_.Close();
  return error.IsError() ? error : closed;
}

ErrorHandling::CGenericError GeocodeBuilder::Pass(bool partial) {
  if (root_ == nullptr) return NotCreatedError();
  return AddressMatching::DataFiles::CaughtAsError([&] { packer_->Pack(*root_, partial); });
}

}  // namespace GeoData::US
