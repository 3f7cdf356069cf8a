// The job-files service: the returned job files of a customer.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

namespace {
// Code asks for "File_", while the XML element is "File". The record is Plain, so all three fields
// are always written.
constexpr FieldSpec kJobFileFields[] = {Element(Text("File_"), "File"), Int64("Size"), DateTime("MDate")};
}  // namespace

const RecordType TRqReturnJobListing = Plain("TRqReturnJobListing", "TRqReturnJobListing", ns::kJobFiles, kJobFileFields);

namespace {
constexpr FieldSpec kJobFileListParams[] = {Text("securityKey"), Text("customerNumber")};
constexpr FieldSpec kJobFileExistsParams[] = {Text("securityKey"), Text("filename")};

// The listing answers with an array of records, FileExists with a bare boolean.
constexpr Operation kJobFileOperations[] = {
    Op("GetReturnJobFileListingByCustomer", ns::kJobFiles, kJobFileListParams, Array("", TRqReturnJobListing)),
    Op("FileExists", ns::kJobFiles, kJobFileExistsParams, Boolean("")),
};

// The Member row repeats the renaming of File_ made in the field table; keep the two in step.
const TypeEntry kJobFileTypes[] = {
    ArrayType("ArrayOfTRqReturnJobListing", "ArrayOfTRqReturnJobListing", ns::kJobFiles),
    Registered(TRqReturnJobListing),
    TypeEntry{"TRqReturnJobListing.File_", "File", ns::kJobFiles, TypeRole::Member},
};
}  // namespace

// The middle part is a lone slash, so the action for FileExists is the namespace followed by
// "/FileExists", with no interface name in between.
const Interface JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap{
    "JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap",
    "{E061EB82-1686-4589-9B63-666066474C9C}",
    "wsdlimp7.ProductWebIntegration.RQJobFiles",
    ns::kJobFiles,
    "/",
    kJobFileOperations,
    kJobFileTypes};

}  // namespace plenzor::ws
