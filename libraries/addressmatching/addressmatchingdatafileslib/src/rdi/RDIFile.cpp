/*
 * Looks up ZIP+4 codes, with or without the delivery point digits, in two files used as hashed bit
 * sets. Open must find and open both files before loaded_ is set; IsListed then builds the lookup
 * texts, and IsMember probes single bytes of a file at offsets taken from a SHA-256 digest. Those
 * offsets are masked with the file size, so Open accepts only sizes that are a power of two. A
 * lookup moves the position of the shared open file.
 */
#include "datafiles/RDIFile.h"

#include "datafiles/ReaderErrors.h"
#include "lacslink/Sha256Key.h"
#include "platform/byteorder.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;

namespace {

constexpr const char16_t* kNineName = u"RTS.hs9";
constexpr const char16_t* kElevenName = u"RTS.hs11";

CGenericError Failed(std::int32_t type, const std::string& message) {
  CGenericError error = CGenericError::CGenericErrorWithString(type, message);
  error.result = error.code = platform::E_FAIL;
  return error;
}

// The error for the exception being handled (call only inside a catch
// block): type 11 and E_FAIL with the exception's text, whatever was raised.
CGenericError FailedFromCaughtException() {
  try {
    // Rethrows the exception being handled so that it can be sorted by type; with none active, a
    // bare throw ends in std::terminate.
    throw;
  } catch (const std::exception& e) {
    return Failed(ErrorType::FailedResult, e.what());
  } catch (...) {
    return Failed(ErrorType::FailedResult, "An unknown exception was caught.");
  }
}

}  // namespace

void CRDIFileInterface::Close() {
  loaded_ = false;
  for (Filter* f : {&nine_, &eleven_}) {
    if (f->file.IsOpen()) f->file.Close();
    f->size = 0;
  }
}

CGenericError CRDIFileInterface::Open(const CFileLocation& location) {
  const CGenericError error = OpenOrRelease(
      [&] {
        // Drops a pair left by an earlier Open and clears loaded_, so IsListed answers false if
        // this attempt fails.
        Close();
        CFileLocation nine = location;
        // A file name given by the caller is kept for the first file only; the second always takes
        // its fixed name in the same folder.
        if (nine.GetFileName().empty()) nine.SetFileName(kNineName);
        CFileLocation eleven = location;
        eleven.SetFileName(kElevenName);

        std::u16string missing;
        if (!nine.FileExists()) missing = nine.GetFileName();
        // When both files are absent this overwrites the first name, so the message names
        // RTS.hs11.
        if (!eleven.FileExists()) missing = eleven.GetFileName();
        if (!missing.empty()) {
          return Failed(ErrorType::InvalidArgument,
                        "The file " + platform::WideToNarrow(missing) + " can not be located in the path \" " +
                            platform::WideToNarrow(location.GetDirectory()) +
                            " \".\nRTS.hs9 and RTS.hs11 are both required for RDI processing.");
        }

        // Both files must open; a reader that cannot read them answers nothing.
        for (auto [filter, at] : {std::pair{&nine_, &nine}, std::pair{&eleven_, &eleven}}) {
          CGenericError opened = filter->file.Open(*at, FileHandling::kReadAccess);
          if (opened.IsError()) return opened;
          filter->size = filter->file.GetSize();
          // 1024 & 1023 is 0 and passes; 1000 & 999 is 992 and is refused, since the mask size - 1
          // in IsMember would then leave some bytes out of reach.
          if (filter->size == 0 || (filter->size & (filter->size - 1)) != 0) {
            return FileCorruptError(ErrorType::DataFileCorrupt, platform::WideToNarrow(at->GetFileName()));
          }
        }
        return CGenericError::NoError();
      },
      [this] { Close(); }, FailedFromCaughtException);
  if (!error.IsError()) loaded_ = true;
  return error;
}

bool CRDIFileInterface::IsMember(Filter& filter, const std::string& text) {
  std::uint8_t digest[32];
  if (LACSLink::Sha256OfShortText(text.size(), text.data(), digest) != 0) return false;
  for (int i = 0; i < 9; ++i) {
    // The four-byte windows start two bytes apart, so neighbours overlap. With digest bytes A1 00
    // 12 34 and a 1024-byte file the offset is 0xA1001234 & 0x3FF = 0x234, and 0xA1 / 32 = 5
    // selects the bit 0x80 >> 5 = 0x04.
    const std::uint64_t offset = platform::LoadU32BE(digest + 2 * i) & (filter.size - 1);
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (digest[2 * i] / 32));
    std::uint8_t byte = 0;
    FileHandling::SeekOrRaise(filter.file, offset);
    FileHandling::ReadFixedRecord(filter.file, &byte, 1);
    // One clear bit settles the answer, so the remaining probes are skipped.
    if ((byte & bit) == 0) return false;
  }
  return true;
}

bool CRDIFileInterface::IsListed(const std::string& zip, const std::string& addOn, const std::string& deliveryPoint) {
  if (!loaded_) return false;
  // "12345" and "6789" give "123456789"; if that is not found, delivery point "01" makes the
  // second text "12345678901".
  const std::string nine = zip.substr(0, 5) + addOn.substr(0, 4);
  if (IsMember(nine_, nine)) return true;
  return IsMember(eleven_, nine + deliveryPoint.substr(0, 2));
}

}  // namespace AddressMatching::DataFiles
