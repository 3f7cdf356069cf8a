// The file-transfer service: tokens for uploading and downloading job files.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

namespace {
// EnumMember stores a position in this list: Unknown is 0, MoveUpdate 1, ZVK 2. A default
// EnumMember therefore means Unknown, and a new name put in the middle shifts the later positions.
constexpr std::string_view kTransferFileTypes[] = {"Unknown", "MoveUpdate", "ZVK"};
// Shared by the upload and the download result, so a change here reaches both records.
constexpr FieldSpec kTransferTokenFields[] = {Nil(Text("ErrorMessage")), Int32("ErrorNumber"), Guid("GuidToken")};
}  // namespace

const EnumType FileTransferSvc_EFileType{"FileTransferSvc_EFileType", "FileTransferSvc.EFileType", ns::kFileTransfer,
                                         kTransferFileTypes};
const RecordType FileTransferSvc_TAuthorizeUploadResult =
    Optional("FileTransferSvc_TAuthorizeUploadResult", "FileTransferSvc.TAuthorizeUploadResult", ns::kFileTransfer,
             kTransferTokenFields);
const RecordType FileTransferSvc_TAuthorizeDownloadResult =
    Optional("FileTransferSvc_TAuthorizeDownloadResult", "FileTransferSvc.TAuthorizeDownloadResult",
             ns::kFileTransfer, kTransferTokenFields);

namespace {
// The field name is also the XML element, and here it is UserId with a capital U, while the CRM
// service has userId. fileSize is 64 bits wide, so files beyond 2147483647 bytes can be given.
constexpr FieldSpec kTransferUploadParams[] = {Text("authKey"),  Text("UserId"),
                                               Text("portalPassword"), Text("filename"),
                                               Enum("fileType", FileTransferSvc_EFileType), Int64("fileSize")};
// Not simply the upload list with additions: jobTrackingId stands before filename, and jobPassword
// takes the last place instead of fileSize.
constexpr FieldSpec kTransferDownloadParams[] = {
    Text("authKey"), Text("UserId"), Text("portalPassword"), Int32("jobTrackingId"), Text("filename"),
    Enum("fileType", FileTransferSvc_EFileType), Text("jobPassword")};

constexpr Operation kTransferOperations[] = {
    Op("AuthorizeUpload", ns::kFileTransfer, kTransferUploadParams, Object("", FileTransferSvc_TAuthorizeUploadResult)),
    Op("AuthorizeDownload", ns::kFileTransfer, kTransferDownloadParams,
       Object("", FileTransferSvc_TAuthorizeDownloadResult)),
};

// Both results need their own rows although their fields are the same, since a type is found by
// namespace and XML name. Each comes before its subclass, which shares that key.
const TypeEntry kTransferTypes[] = {
    Registered(FileTransferSvc_EFileType),
    Registered(FileTransferSvc_TAuthorizeUploadResult),
    Registered(FileTransferSvc_TAuthorizeDownloadResult),
    TypeEntry{"guid", "guid", ns::kSerialization, TypeRole::Guid},
    SubclassOf("FileTransferSvc_TAuthorizeUploadResult2", FileTransferSvc_TAuthorizeUploadResult),
    SubclassOf("FileTransferSvc_TAuthorizeDownloadResult2", FileTransferSvc_TAuthorizeDownloadResult),
};
}  // namespace

const Interface IFileTransferSvc{"IFileTransferSvc",
                                 "{0738DA36-9846-4585-A675-A4B866F6AC65}",
                                 "wsdlimp11.ProductWebIntegrations.FileTransferSvc",
                                 ns::kFileTransfer,
                                 "/IFileTransferSvc/",
                                 kTransferOperations,
                                 kTransferTypes};

}  // namespace plenzor::ws
