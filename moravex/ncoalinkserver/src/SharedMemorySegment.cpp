/*
 * Maps the start of a file read-only into memory and publishes its address and length through
 * base_ and size_. Open drops an earlier mapping first, so after a failure the segment holds no
 * region, a null base and a size of zero. Failures leave Open as exceptions, after that reset.
 */
#include "ncoalinkserver/SharedMemorySegment.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <filesystem>

#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"
#include "platform/path.h"

namespace NcoaLink {

namespace {

Ostrel::Exception::CLibraryException SegmentException(const char* text, const std::string& path) {
  return Ostrel::Exception::CLibraryException(ErrorHandling::ResultCode::UnexpectedException, text + path);
}

}  // namespace

CSharedMemorySegment::CSharedMemorySegment() = default;
CSharedMemorySegment::~CSharedMemorySegment() = default;

void CSharedMemorySegment::Open(const std::string& path, std::uint32_t size) {
  namespace bip = boost::interprocess;
  region_.reset();
  base_ = nullptr;
  size_ = 0;
  try {
    const std::string native = platform::ResolvePath(path);
    if (!std::filesystem::exists(std::filesystem::status(native))) {
      throw Ostrel::Exception::CLibraryException(
          ErrorHandling::ResultCode::UnexpectedException,
          "Unable to open the file " + path + ": error file does not exist");
    }
    const std::uintmax_t fileSize = std::filesystem::file_size(native);
    // The length must fit 32 bits and cover the request: for a file of 100 bytes, a size of 100
    // passes and 101 is refused.
    if (fileSize > 0xFFFFFFFFu || size > fileSize) {
      throw SegmentException("Unable to open the shared memory segment ", path);
    }
    bip::file_mapping mapping(native.c_str(), bip::read_only);
    // Boost maps through to the end of the file when size is 0, so size_ is read back from the
    // region. The region stays valid after the local mapping object is destroyed.
    region_ = std::make_unique<bip::mapped_region>(mapping, bip::read_only, 0, size);
    base_ = static_cast<const std::uint8_t*>(region_->get_address());
    if (base_ == nullptr) throw SegmentException("Unable to open the shared memory segment ", path);
    size_ = static_cast<std::uint32_t>(region_->get_size());
  } catch (const Ostrel::Exception::CException&) {
    region_.reset();
    base_ = nullptr;
    size_ = 0;
    throw;
  } catch (const std::exception&) {
    region_.reset();
    base_ = nullptr;
    size_ = 0;
    throw SegmentException("Exception while opening shared memory segment ", path);
  }
}

}  // namespace NcoaLink
