/*
 * Opens the file, checks its header and answers codes by walking the section tree from root_. The
 * packer borrows file_ by pointer: opening attaches it and loads the root, closing detaches it and
 * drops the tree. A lookup may load pages, which moves the file position and changes the tree, so
 * it needs the mutex as much as opening does.
 */
#include "geodata/GeoDataImp.h"

#include <cstring>

#include "datafiles/ReaderErrors.h"
#include "geodata/ZipCodeSection.h"
#include "platform/ascii.h"
#include "platform/byteorder.h"
#include "platform/path.h"
#include "platform/text.h"

namespace GeoData::US {

namespace {

constexpr std::uint32_t kGeocodeVersion = 3;
constexpr char kGeocodeSignature[4] = {'Q', 'V', 'G', 'D'};
constexpr std::size_t kGeocodeHeaderSize = 20;

bool HeaderIsGeocode(const std::uint8_t* header) {
  return platform::LoadU32LE(header) == kGeocodeVersion &&
         std::memcmp(header + 4, kGeocodeSignature, sizeof kGeocodeSignature) == 0;
}

std::string OpenPath(const FileHandling::COstrelFile& file) {
  FileHandling::CFileLocation open;
  file.GetFileLocation(open);
  return platform::WideToNarrow(open.GetFullPath());
}

}  // namespace

GeoDataImp::GeoDataImp() = default;

GeoDataImp::~GeoDataImp() { Close(); }

ErrorHandling::CGenericError GeoDataImp::OpenFile(const FileHandling::CFileLocation& location) {
  std::lock_guard lock(mutex_);
  if (file_.IsOpen() &&
      !platform::SameFile(OpenPath(file_), platform::WideToNarrow(location.GetFullPath()))) {
    // The lock is held already, so Close would lock the mutex twice.
    CloseLocked();
  }
  if (file_.IsOpen()) return {};
  ErrorHandling::CGenericError error = file_.Open(location, FileHandling::kReadAccess);
  if (error.IsError()) return error;
  return AddressMatching::DataFiles::OpenOrRelease(
      [&]() -> ErrorHandling::CGenericError {
        // Zeroed because the count that Read returns is not looked at here; LoadRoot reads the
        // header again and checks it.
        std::uint8_t header[kGeocodeHeaderSize] = {};
        file_.Read(header, sizeof header);
        if (!HeaderIsGeocode(header)) {
          return ErrorHandling::CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::DataFileCorrupt);
        }
        packer_.SetFile(&file_);
        auto root = std::make_shared<ZipCodeSection>(0);
        packer_.LoadRoot(*root);
        // Set only once the root page has loaded, so Lookup never walks a half-read tree.
        root_ = std::move(root);
        return {};
      },
      [&] { CloseLocked(); });
}

bool GeoDataImp::IsOpen() const {
  std::lock_guard lock(mutex_);
  return file_.IsOpen();
}

std::shared_ptr<GeoPostalPointsData> GeoDataImp::Lookup(const std::string& code) {
  std::string digits;
  for (const char c : code) {
    if (platform::ascii::IsDigit(c)) digits.push_back(c);
  }
  std::lock_guard lock(mutex_);
  if (!file_.IsOpen() || root_ == nullptr) return nullptr;
  const std::size_t count = digits.size();
  // Chunks end after 1, 3, 5, 7 and 9 digits, so 12345-678, with 8, would stop inside one.
  if (count < 3 || count > 9 || count % 2 == 0) return nullptr;
  const std::shared_ptr<ZipCodeSection> section = root_->LookupSection(digits, packer_);
  return section != nullptr ? section->GetData(digits) : nullptr;
}

void GeoDataImp::Close() {
  // The destructor runs this, and an exception leaving a destructor would end the process.
  try {
    std::lock_guard lock(mutex_);
    CloseLocked();
  } catch (...) {
  }
}

void GeoDataImp::CloseLocked() {
  packer_.SetFile(nullptr);
  (void)file_.Close();
  root_.reset();
}

}  // namespace GeoData::US
