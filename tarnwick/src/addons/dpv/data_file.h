#pragma once
// One DPV data file: opened for binary reading, with its optional 24-byte
// signed header (signature, data date, digest kind) checked against the
// data set, then either loaded into the caller's image (read at once, or
// registered for the directory loader) or read at positions that count from
// the end of the header. Every outcome leaves a status code with its text.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_block.h"

namespace dpv {

enum DataFileStatus : std::uint32_t {
  kReadOk = 0,
  kBadFileLength = 1,
  kCouldNotOpen = 2,
  kDiskReadFailed = 3,
  kFilesNotValid = 4,
  kMemoryError = 5,
  kNotDone = 6,
  kShaMismatch = 7,
};

inline constexpr std::uint32_t kSignatureLength = 16;
inline constexpr std::uint32_t kHeaderDateLength = 8;
inline constexpr std::uint32_t kSignedHeaderLength = kSignatureLength + kHeaderDateLength;
inline constexpr std::string_view kSha256Signature = "SHA2 KORVEN+TASH";
inline constexpr std::string_view kSha1Signature = "ZAWK KORVEN+TASH";
// Direct reads go in pieces of this size.
inline constexpr std::uint32_t kDirectReadPiece = std::uint32_t{1} << 20;

// The text of a status code; empty for codes outside 0..7.
std::string_view DataFileStatusText(std::uint32_t status);

// A table image: one block, or a number of equal blocks (parts).
using ImageBlocks = std::vector<platform::LargeBlock>;

struct DataFileStatusRecord {
  std::uint32_t size = 0;
  std::int64_t creationTime = 0;
};

class DataFile {
 public:
  // An unopened file, for the translation views.
  DataFile();
  // Opens the file and reads its header; the stream stays open for Seek
  // and Read unless the header failed the data set's checks.
  explicit DataFile(const std::string& path);
  // Loads the file's data into image: parts blocks (one when parts is 1 or
  // less). With callerImage the caller has already put the blocks there,
  // holding callerCapacity bytes: a file with more data is refused with
  // status 1 and nothing read.
  DataFile(const std::string& path, ImageBlocks& image, int parts, bool callerImage,
           std::uint32_t callerCapacity = std::numeric_limits<std::uint32_t>::max());
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Closes the stream unless the path names a "hsv" or "hsx" table, whose
  // stream stays with whoever took it through File.
  virtual ~DataFile();
  virtual std::uint32_t LoadedLength() const;
  virtual void Close();
  virtual std::int64_t CreationTime() const;
  // Sets out to the text of the status (codes outside 0..7 leave it) and
  // returns the code.
  virtual std::uint32_t StatusText(std::string& out) const;
  virtual bool IsOk() const;
  // The file size less the header; 0 when the file is no longer than it.
  virtual std::uint32_t DataSize() const;
  virtual std::string& Path();
  virtual bool Open(const std::string& path);
  virtual bool Open();
  virtual void SetFile(std::FILE* stream);
  virtual std::FILE* File() const;
  // Reads up to length bytes at the current position; 0 without a stream.
  virtual int Read(void* buffer, int length);
  // Positions the stream at position + header length.
  virtual bool Seek(std::uint32_t position);

  void ReadHeader();
  // Whether this file was refused as damaged (its header or length).
  bool Damaged() const { return damaged_; }
  // Fails the data set's check for this file: the status and the error
  // record say what is wrong with it.
  void RefuseDamaged(DataFileStatus status, std::string_view reason);
  // Refuses a table of the set (loaded, or open for reads) as damaged when,
  // in a signed set, it begins
  // with neither signature, or its data length (length; 0 is no table) is
  // not the power of two every table is addressed through; whether it did.
  bool RefuseUnlessTable(bool signedSet, std::uint32_t length);

  std::uint32_t Status() const { return status_; }
  bool OpenFailed() const { return openFailed_; }
  std::uint32_t HeaderLength() const { return headerLength_; }
  // The header's date text: its 8 characters up to the first zero byte.
  std::string_view Date() const { return std::string_view(date_, ::strnlen(date_, kHeaderDateLength)); }
  bool UsesSha256() const { return sha256_; }

 private:
  void Load(ImageBlocks& image, int parts, bool callerImage, std::uint32_t callerCapacity);
  bool AllocateImage(ImageBlocks& image, int parts);
  void ReadDirectly(std::uint8_t* block);
  void RegisterBlocks(ImageBlocks& image, int parts);
  void CheckDate(std::size_t dateBytes);

  std::uint32_t dataLength_ = 0;
  std::uint32_t headerLength_ = 0;
  int descriptor_ = 0;
  std::uint32_t status_ = kNotDone;
  bool openFailed_ = false;
  std::string path_;
  char date_[kHeaderDateLength + 1] = {};
  DataFileStatusRecord fileStatus_;
  std::FILE* stream_ = nullptr;
  bool sha256_ = false;
  bool damaged_ = false;
};

}  // namespace dpv
