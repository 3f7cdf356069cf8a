#pragma once
// A read-only view of one whole data file, mapped into the address space:
// pages load on first touch and are shared with every other mapping of the
// file.

#include <cstdint>
#include <memory>
#include <string>

namespace boost::interprocess {
class mapped_region;
}  // namespace boost::interprocess

namespace NcoaLink {

class CSharedMemorySegment {
 public:
  CSharedMemorySegment();
  // Unmaps the view.
  ~CSharedMemorySegment();
  CSharedMemorySegment(const CSharedMemorySegment&) = delete;
  CSharedMemorySegment& operator=(const CSharedMemorySegment&) = delete;

  // Maps size bytes of the file (0: the whole file). Failures raise
  // Ostrel::Exception::CException with one of the texts
  //   "Unable to open the file <path>: error file does not exist"
  //   "Unable to open the shared memory segment <path>" (no view, or a file
  //     of 4 GiB or more, or a size beyond the file)
  //   "Exception while opening shared memory segment <path>" (any other
  //     failure, an empty file among them)
  // and leave nothing mapped.
  void Open(const std::string& path, std::uint32_t size = 0);

  // First mapped byte; null when nothing is mapped.
  const std::uint8_t* GetBase() const { return base_; }
  std::uint32_t GetSize() const { return size_; }

 private:
  std::unique_ptr<boost::interprocess::mapped_region> region_;
  const std::uint8_t* base_ = nullptr;
  std::uint32_t size_ = 0;
};

}  // namespace NcoaLink
