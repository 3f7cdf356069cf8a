/*
 * Each function here passes one fixed format and its signature text to dxl::LogAtSite. The Site
 * struct declared inside each function is a distinct type, which gives every line its own
 * instantiation of that template. The signature is plain text that the compiler does not check
 * against the function, so a renamed function needs its constant changed too.
 */
#include "exports/export_log.h"

#include "support/log_site.h"

namespace {

// The signature texts the log sources are named from.
constexpr const char* kDirectoryNotLoadedSignature = "void __cdecl LogDirectoryNotLoaded(const char *)";
constexpr const char* kNoLookupInterfaceSignature = "void __cdecl LogNoLookupInterface(const char *)";
constexpr const char* kLookupExceptionSignature = "void __cdecl LogLookupException(void)";
constexpr const char* kCodeNotFoundSignature = "void __cdecl LogCrossReferenceCodeNotFound(unsigned int)";
constexpr const char* kDpvFilesOpenFailedSignature = "void __cdecl LogDpvFilesOpenFailed(void)";
constexpr const char* kFinanceZipSignature = "void __cdecl LogFinanceZip(int,int)";

}  // namespace

void LogDirectoryNotLoaded(const char* exportName) {
  struct Site;
  dxl::LogAtSite<Site>(kDirectoryNotLoadedSignature, "%C()-Directory not loaded", exportName);
}

void LogNoLookupInterface(const char* exportName) {
  struct Site;
  dxl::LogAtSite<Site>(kNoLookupInterfaceSignature, "%C()-Can't get addressLookupInterface thread", exportName);
}

void LogLookupException() {
  struct Site;
  dxl::LogAtSite<Site>(kLookupExceptionSignature, "Lookup exception");
}

void LogCrossReferenceCodeNotFound(std::uint32_t code) {
  struct Site;
  // Printed as a plain number, so leading zeros are lost: ZIP Code 00501 with add-on 0001, coded
  // as 5010001, appears as 5010001.
  dxl::LogAtSite<Site>(kCodeNotFoundSignature, "z4xrfinq()-Can't find zip: %u", static_cast<unsigned>(code));
}

void LogDpvFilesOpenFailed() {
  struct Site;
  // The same 9 that InquireDpv answers after this call.
  dxl::LogAtSite<Site>(kDpvFilesOpenFailedSignature, "DpvFilesOpenFailed %d", 9);
}

void LogFinanceZip(std::int32_t zip, std::int32_t referenceWord) {
  struct Site;
  dxl::LogAtSite<Site>(kFinanceZipSignature, "Zip = %d, ARU = %d", static_cast<int>(zip), static_cast<int>(referenceWord));
}
