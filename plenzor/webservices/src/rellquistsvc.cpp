// The Rellquist job service: jobs, their statuses and processes, and the ZVK
// mail-tracking jobs of an account.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

namespace {
// The order fixes the index stored in a record, so the table must not be sorted or regrouped. The
// names are sent as text and are matched exactly.
constexpr std::string_view kRqClassPieceTypes[] = {
    "FirstClassLetters", "FirstClassFlats",      "FirstClassCard",  "FirstClassPriorityMail",
    "FirstClassPackageServices", "StandardLetters", "StandardFlats", "StandardCard",
    "StandardPriorityMail", "StandardPackageServices", "PeriodicalLetters", "PeriodicalFlats"};
// NotSet is the last member, index 13, and index 0 is Amex. A caller that wants no payment method
// has to name NotSet; zero does not mean it. In the PAF service's kPafBalaTypes, by contrast,
// NotSet comes first.
constexpr std::string_view kRqPaymentMethods[] = {
    "Amex", "Cash_On_Delivery", "Check", "Discover", "MasterCard", "Prepaid_Credit_Usage", "PayPal",
    "PurchaseOrder", "Visa", "Credits", "Premium_Credits", "Subscription", "Prepaid_IMpbCredit_Usage", "NotSet"};
constexpr std::string_view kRqProgramsUsed[] = {"CL2010", "CL2010LE", "Wizard", "RQE", "ZVK"};
// Used by a request parameter and by no record field. The PAF service passes its sort direction as
// plain text instead, so code shared between the two services must choose the setter accordingly.
constexpr std::string_view kRqSortDirections[] = {"Asc", "Desc"};
}  // namespace

// As in the PAF module, the underscore form is the name in code and the dotted form the XML name.
// All four enumerations live in the service's own namespace.
const EnumType RellquistSvc_EClassPieceType{"RellquistSvc_EClassPieceType", "RellquistSvc.EClassPieceType",
                                            ns::kRellquist, kRqClassPieceTypes};
const EnumType RellquistSvc_EPaymentMethod{"RellquistSvc_EPaymentMethod", "RellquistSvc.EPaymentMethod",
                                           ns::kRellquist, kRqPaymentMethods};
const EnumType RellquistSvc_EProgramUsed{"RellquistSvc_EProgramUsed", "RellquistSvc.EProgramUsed", ns::kRellquist,
                                         kRqProgramsUsed};
const EnumType RellquistSvc_ESortDirections{"RellquistSvc_ESortDirections", "RellquistSvc.ESortDirections",
                                            ns::kRellquist, kRqSortDirections};

// These three are declared without a field table, so their content cannot be read by field name
// from a declaration here. They serve the plain list operations; the _Simple variants return rows
// with declared fields. Their XML names carry no service prefix.
const RecordType RellquistSvc_Records = Untyped("Records", ns::kRellquist);
const RecordType RellquistSvc_JobStatuses = Untyped("JobStatuses", ns::kRellquist);
const RecordType RellquistSvc_Processes = Untyped("Processes", ns::kRellquist);

namespace {
// Nil wraps exactly the Text fields of this row; the dates, numbers and the guid are left bare.
// JobGuid is written with SetText, which rejects text that is not a guid. FileSize is Int64
// because a size above 2147483647 bytes does not fit in Int32.
constexpr FieldSpec kRqJobRowFields[] = {
    DateTime("DateReceived"), DateTime("FileModifiedDate"), Int64("FileSize"), Guid("JobGuid"),
    Nil(Text("JobId")), Int32("JobTrackingId"), Nil(Text("ListNames")), Int32("NumberOfLists"),
    Int32("NumberOfRecords"), Nil(Text("OrderId")), Nil(Text("PoNumber")), Nil(Text("Processes")),
    Int32("ProcessesId"), DateTime("ReturnedDate"), Int32("StatusId"), Nil(Text("StatusInformation"))};
// One row of the status list. Its text fields are wrapped in Nil, while the JobStatusId key is
// not.
constexpr FieldSpec kRqStatusRowFields[] = {Nil(Text("Description")), Int32("JobStatusId"),
                                            Nil(Text("Resolution")), Nil(Text("StatusHelp"))};
// RecordStatus is a number here but Text in the PAF form, so values cannot be moved between the
// two services without conversion.
constexpr FieldSpec kRqProcessRowFields[] = {Nil(Text("Description")), Int32("ProcessId"), Int32("RecordStatus"),
                                             Nil(Text("ShortDescription"))};
// SubScriberId has a capital S in the middle, unlike SubscriberId in the job information. Each
// must be spelled as its own table has it.
constexpr FieldSpec kRqGroupingFields[] = {Int32("GroupingId"), Nil(Text("GroupingName")),
                                           Int32("NextSequenceNumber"), Int32("OrderBy"), Int32("RangeEnd"),
                                           Int32("RangeStart"), Int32("SubScriberId")};
// FacilityType is an unsigned byte, so its range is 0 to 255 and it needs SetByte; SetInt32 throws
// even for a small number. The same holds for the field of that name in the job information.
constexpr FieldSpec kRqDropFields[] = {
    Int32("Action"), Int32("DropDataId"), DateTime("DropDate"), Nil(Text("Facility")), Byte("FacilityType"),
    Nil(Text("ListId")), Int32("MailingQuantity"), DateTime("ModifiedDate"), Int32("OriginTracingCount"),
    Int32("PlanetCodedPieces"), Nil(Text("PresortId")), Nil(Text("ShipmentId"))};
// FileSize is Int64 as in the job row, so a size can be carried from one to the other without
// narrowing.
constexpr FieldSpec kRqFtpFileFields[] = {Nil(Text("FileName")), Int64("FileSize"), Nil(Text("JobId")),
                                          DateTime("ModifiedDate")};
// The field is addressed in code as "Name_", while its XML element is called "Name". Record
// lookups must use the form with the underscore. The type table below repeats this pairing in the
// entry "Testing.Name_", so change both together.
constexpr FieldSpec kRqTestingFields[] = {Int32("MyId"), Element(Nil(Text("Name_")), "Name")};
}  // namespace

// For types outside the Plain convention Record::Stored tells whether a field was set. Setting a
// number to 0 therefore differs from leaving it alone, although both read back as 0.
const RecordType RellquistSvc_TJobs_GetList_SimpleRecord = Optional(
    "RellquistSvc_TJobs_GetList_SimpleRecord", "RellquistSvc.TJobs_GetList_SimpleRecord", ns::kRellquist, kRqJobRowFields);
// Despite the ending of its name this describes a single row. The list is formed by the Array
// field that refers to it, and its XML type is the separate ArrayOf entry in kRqTypes. The
// grouping and FTP file types below are named the same way.
const RecordType RellquistSvc_TJobStatuses_GetList_JobStatusesArray =
    Optional("RellquistSvc_TJobStatuses_GetList_JobStatusesArray", "RellquistSvc.TJobStatuses_GetList_JobStatusesArray",
             ns::kRellquist, kRqStatusRowFields);
const RecordType RellquistSvc_TProcesses_GetListSimpleRecord =
    Optional("RellquistSvc_TProcesses_GetListSimpleRecord", "RellquistSvc.TProcesses_GetListSimpleRecord",
             ns::kRellquist, kRqProcessRowFields);
const RecordType RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray =
    Optional("RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray", "RellquistSvc.TZVK_Mid_GetGroupingsByAccountArray",
             ns::kRellquist, kRqGroupingFields);
const RecordType RellquistSvc_TJob_GetZVKDropInfo = Optional(
    "RellquistSvc_TJob_GetZVKDropInfo", "RellquistSvc.TJob_GetZVKDropInfo", ns::kRellquist, kRqDropFields);
const RecordType RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray =
    Optional("RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray", "RellquistSvc.TJobs_GetFileInfoFromFtpSiteArray",
             ns::kRellquist, kRqFtpFileFields);
// Belongs to the data contract namespace, not to the service's own, so it must not be switched to
// ns::kRellquist along with its neighbours.
const RecordType Testing = Optional("Testing", "Testing", ns::kDataContract, kRqTestingFields);

namespace {
// The numeric JEVRAJobId and the text JobID are separate fields, and JobID is spelled JobId in the
// job rows. The three prices are Decimal, which keeps the exact digits: "0.10" is not turned into
// a binary fraction. DropInfo takes records of the drop type only, while ZvkMailGroups is a list
// of strings set with SetTexts. PaymentMethod and IPI_PaymentMethod share one enumeration but are
// set independently.
constexpr FieldSpec kRqJobInfoFields[] = {
    Int32("JEVRAJobId"), Enum("ClassPieceType", RellquistSvc_EClassPieceType), Nil(Text("ClientVersionNumber")),
    Nil(Array("DropInfo", RellquistSvc_TJob_GetZVKDropInfo)), Byte("FacilityType"),
    Enum("IPI_PaymentMethod", RellquistSvc_EPaymentMethod), DateTime("InHomeDateFrom"), DateTime("InHomeDateTo"),
    Int32("IncidentId"), Nil(Text("InsertBy")), DateTime("InsertDate"), Nil(Text("JobID")), Nil(Text("JobTitle")),
    DateTime("LastScanDate"), DateTime("MailDate"), Int32("MidGroupingId"), DateTime("ModifiedDate"),
    Nil(Text("OneFacility")), Nil(Text("OriginSubscriberId")), Int32("OriginTracingCount"), Int32("OwnerId"),
    Enum("PaymentMethod", RellquistSvc_EPaymentMethod), Int32("PiecesMailed"), Int32("PlanetCodePieces"),
    Decimal("PriceAdditional"), Decimal("PriceSetup"), Decimal("PriceTotalAmount"),
    Enum("ProgramUsed", RellquistSvc_EProgramUsed), Int32("SequenceNumberStart"), Int64("ServiceTypes"),
    Nil(Text("SingleDropZipCode")), Nil(Text("SingleShipmentId")), Int32("SubscriberId"),
    Nil(Texts("ZvkMailGroups")), Int32("ZvkServiceBureauId"), Nil(Text("UpdateBy")), DateTime("UpdateDate")};
}  // namespace

const RecordType RellquistSvc_TZvk_JobInfo =
    Optional("RellquistSvc_TZvk_JobInfo", "RellquistSvc.TZvk_JobInfo", ns::kRellquist, kRqJobInfoFields);

namespace {
// Records is a single nested object here, read with Record::Child. In kRqJobsSimplePageFields the
// field of the same name is an array, read with Record::Records. Using the wrong accessor throws,
// so code for one reply cannot be pointed at the other unchanged.
constexpr FieldSpec kRqJobsPageFields[] = {
    Nil(Text("ErrorMessage")), Int32("ErrorNumber"), Int32("MaximumRecordNumberReturned"),
    Int32("MinimumRecordNumberReturned"), Int32("NumberOfPages"), Nil(Object("Records", RellquistSvc_Records)),
    Int32("TotalNumberOfRecords")};
// The paging fields match those of kRqJobsPageFields in name and kind, so code that reads only the
// page numbers works with either reply.
constexpr FieldSpec kRqJobsSimplePageFields[] = {
    Nil(Text("ErrorMessage")), Int32("ErrorNumber"), Int32("MaximumRecordNumberReturned"),
    Int32("MinimumRecordNumberReturned"), Int32("NumberOfPages"),
    Nil(Array("Records", RellquistSvc_TJobs_GetList_SimpleRecord)), Int32("TotalNumberOfRecords")};
// JobStatuses is an untyped object; the next table declares the same name as an array of status
// rows.
constexpr FieldSpec kRqStatusesFields[] = {Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                           Nil(Object("JobStatuses", RellquistSvc_JobStatuses))};
constexpr FieldSpec kRqStatusesSimpleFields[] = {
    Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
    Nil(Array("JobStatuses", RellquistSvc_TJobStatuses_GetList_JobStatusesArray))};
// The same split as for the statuses: an untyped object here, an array of declared rows in the
// simple form.
constexpr FieldSpec kRqProcessesFields[] = {Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                            Nil(Object("Processes", RellquistSvc_Processes))};
constexpr FieldSpec kRqProcessesSimpleFields[] = {Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                                  Nil(Array("Processes", RellquistSvc_TProcesses_GetListSimpleRecord))};
// Unlike the list replies above, this one also reports ElapsedTime and SystemLogId. The log id is
// Int64, so do not store it in a 32-bit variable.
constexpr FieldSpec kRqGroupingsFields[] = {Int32("ElapsedTime"), Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                            Nil(Array("Mids", RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray)),
                                            Int64("SystemLogId")};
// ZVKJobInfo is not wrapped in Nil, unlike the nested objects and arrays of the other replies. In
// memory it still starts empty, so Child returns null until it is set.
constexpr FieldSpec kRqZvkJobFields[] = {Int32("ElapsedTime"), Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                         Int64("SystemLogId"), Object("ZVKJobInfo", RellquistSvc_TZvk_JobInfo)};
// Its rows are in a field called Records, as in the job pages, but hold FTP file entries and carry
// no page counters.
constexpr FieldSpec kRqFtpFilesFields[] = {Int32("ElapsedTime"), Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                           Nil(Array("Records", RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray)),
                                           Int64("SystemLogId")};
}  // namespace

const RecordType RellquistSvc_TJobs_GetListResult = Optional(
    "RellquistSvc_TJobs_GetListResult", "RellquistSvc.TJobs_GetListResult", ns::kRellquist, kRqJobsPageFields);
const RecordType RellquistSvc_TJobs_GetList_SimpleResult =
    Optional("RellquistSvc_TJobs_GetList_SimpleResult", "RellquistSvc.TJobs_GetList_SimpleResult", ns::kRellquist,
             kRqJobsSimplePageFields);
const RecordType RellquistSvc_TJobStatuses_GetListResult =
    Optional("RellquistSvc_TJobStatuses_GetListResult", "RellquistSvc.TJobStatuses_GetListResult", ns::kRellquist,
             kRqStatusesFields);
// The _Simple suffix stands after Result here, while the jobs and processes types put it before.
// The name has to match the service's description, so the difference must stay.
const RecordType RellquistSvc_TJobStatuses_GetListResult_Simple =
    Optional("RellquistSvc_TJobStatuses_GetListResult_Simple", "RellquistSvc.TJobStatuses_GetListResult_Simple",
             ns::kRellquist, kRqStatusesSimpleFields);
const RecordType RellquistSvc_TProcesses_GetListResult =
    Optional("RellquistSvc_TProcesses_GetListResult", "RellquistSvc.TProcesses_GetListResult", ns::kRellquist,
             kRqProcessesFields);
const RecordType RellquistSvc_TProcesses_GetList_SimpleResult =
    Optional("RellquistSvc_TProcesses_GetList_SimpleResult", "RellquistSvc.TProcesses_GetList_SimpleResult",
             ns::kRellquist, kRqProcessesSimpleFields);
const RecordType RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult =
    Optional("RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult", "RellquistSvc.TZVK_Mid_GetGroupingsByAccountResult",
             ns::kRellquist, kRqGroupingsFields);
// The reply around a job: error and log fields plus the job itself. The job is
// RellquistSvc_TZvk_JobInfo, whose name differs by little; passing one where the other is declared
// is refused by the type check in Record.
const RecordType RellquistSvc_TZvkJob =
    Optional("RellquistSvc_TZvkJob", "RellquistSvc.TZvkJob", ns::kRellquist, kRqZvkJobFields);
// This is the reply as a whole although its name has no Result ending; the type ending in Array is
// one row of it.
const RecordType RellquistSvc_TJobs_GetFileInfoFromFtpSite =
    Optional("RellquistSvc_TJobs_GetFileInfoFromFtpSite", "RellquistSvc.TJobs_GetFileInfoFromFtpSite",
             ns::kRellquist, kRqFtpFilesFields);

namespace {
// myTest must be a record of the Testing type, so its text field is set under the name "Name_".
constexpr FieldSpec kRqTestParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                       Object("myTest", Testing)};
// Shared by the plain and the simple job list, which differ only in their reply. A parameter added
// here changes both requests. statuses and processes are single strings, while sortDirection
// accepts just the members "Asc" and "Desc".
constexpr FieldSpec kRqJobsParams[] = {
    Text("authKey"), Text("userId"), Text("portalPassword"), Int32("accountNumber"), DateTime("startDate"),
    DateTime("endDate"), Text("jobId"), Text("poNumber"), Text("statuses"), Text("processes"),
    Int32("pageNumber"), Int32("pageSize"), Text("orderBy"), Enum("sortDirection", RellquistSvc_ESortDirections)};
// The status lists need no portalPassword, while the process lists do; hence two tables that look
// nearly alike.
constexpr FieldSpec kRqUserParams[] = {Text("authKey"), Text("userId")};
constexpr FieldSpec kRqPortalParams[] = {Text("authKey"), Text("userId"), Text("portalPassword")};
// Written accountnumber, all in lower case, unlike accountNumber in the job list and FTP requests.
// The spelling is part of the message and must not be evened out.
constexpr FieldSpec kRqGroupingsParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                            Int32("accountnumber")};
// The job is chosen by this Int32 number, not by the text JobID of the job information.
constexpr FieldSpec kRqGetJobParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                         Int32("jqfjobid")};
// Takes the bare job information, without the reply wrapper. To save a job that was just read,
// take the ZVKJobInfo child out of the RellquistSvc_TZvkJob reply and clone it, since SetRecord
// takes ownership.
constexpr FieldSpec kRqSaveJobParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                          Object("zvkJob", RellquistSvc_TZvk_JobInfo)};
// The shortest request of this service: no userId and no portalPassword, only the key and the
// account.
constexpr FieldSpec kRqFtpParams[] = {Text("authKey"), Int32("accountNumber")};

// Several operations point at the same parameter table, so check the other users of a table before
// changing it. test1 is the exception among the replies: it returns a bare Int32 and not a record,
// so it has no ErrorNumber or ErrorMessage to read. Creating and updating a job go through one
// operation, which answers with the same type as reading a job.
constexpr Operation kRqOperations[] = {
    Op("test1", ns::kRellquist, kRqTestParams, Int32("")),
    Op("Jobs_GetList", ns::kRellquist, kRqJobsParams, Object("", RellquistSvc_TJobs_GetListResult)),
    Op("Jobs_GetList_Simple", ns::kRellquist, kRqJobsParams, Object("", RellquistSvc_TJobs_GetList_SimpleResult)),
    Op("JobStatuses_GetList", ns::kRellquist, kRqUserParams, Object("", RellquistSvc_TJobStatuses_GetListResult)),
    Op("JobStatuses_GetList_Simple", ns::kRellquist, kRqUserParams,
       Object("", RellquistSvc_TJobStatuses_GetListResult_Simple)),
    Op("Processes_GetList", ns::kRellquist, kRqPortalParams, Object("", RellquistSvc_TProcesses_GetListResult)),
    Op("Zvk_Mid_GetGroupingsByAccount", ns::kRellquist, kRqGroupingsParams,
       Object("", RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult)),
    Op("Processes_GetList_Simple", ns::kRellquist, kRqPortalParams,
       Object("", RellquistSvc_TProcesses_GetList_SimpleResult)),
    Op("ZVK_GetJob", ns::kRellquist, kRqGetJobParams, Object("", RellquistSvc_TZvkJob)),
    Op("ZVK_CreateUpdateJob", ns::kRellquist, kRqSaveJobParams, Object("", RellquistSvc_TZvkJob)),
    Op("Jobs_GetFileInfoFromFtpSite", ns::kRellquist, kRqFtpParams,
       Object("", RellquistSvc_TJobs_GetFileInfoFromFtpSite)),
};

// Fixes the service namespace for the array entries. ArrayOfstring below does not use it because
// that type belongs to the serializer's array namespace.
constexpr TypeEntry RqArray(std::string_view name, std::string_view xmlName) {
  return ArrayType(name, xmlName, ns::kRellquist);
}

// Must follow the types it refers to, as initialisation runs in order of definition, and must stay
// in place because the registry keeps pointers into it. A new row type needs a Registered entry
// and, if a field holds a list of it, an ArrayOf entry as well. guid and ArrayOfstring come from
// the serializer's namespaces. The names ending in 2 are further entries built on types defined
// above and bring no field tables of their own, so a new field goes into the base type's table.
const TypeEntry kRqTypes[] = {
    Registered(RellquistSvc_EClassPieceType), Registered(RellquistSvc_EPaymentMethod),
    Registered(RellquistSvc_EProgramUsed), Registered(RellquistSvc_ESortDirections),
    Registered(RellquistSvc_TJobs_GetListResult), Registered(RellquistSvc_TJobs_GetList_SimpleResult),
    Registered(RellquistSvc_TJobs_GetList_SimpleRecord), Registered(RellquistSvc_TJobStatuses_GetListResult),
    Registered(RellquistSvc_TJobStatuses_GetListResult_Simple),
    Registered(RellquistSvc_TJobStatuses_GetList_JobStatusesArray), Registered(RellquistSvc_TProcesses_GetListResult),
    Registered(RellquistSvc_TProcesses_GetList_SimpleResult), Registered(RellquistSvc_TProcesses_GetListSimpleRecord),
    Registered(RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult),
    Registered(RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray), Registered(RellquistSvc_TZvkJob),
    Registered(RellquistSvc_TZvk_JobInfo), Registered(RellquistSvc_TJob_GetZVKDropInfo),
    Registered(RellquistSvc_TJobs_GetFileInfoFromFtpSite), Registered(RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray),
    Registered(RellquistSvc_Records), Registered(RellquistSvc_JobStatuses), Registered(RellquistSvc_Processes),
    RqArray("ArrayOfRellquistSvc_TJobs_GetList_SimpleRecord", "ArrayOfRellquistSvc.TJobs_GetList_SimpleRecord"),
    RqArray("ArrayOfRellquistSvc_TJobStatuses_GetList_JobStatusesArray",
            "ArrayOfRellquistSvc.TJobStatuses_GetList_JobStatusesArray"),
    RqArray("ArrayOfRellquistSvc_TProcesses_GetListSimpleRecord", "ArrayOfRellquistSvc.TProcesses_GetListSimpleRecord"),
    RqArray("ArrayOfRellquistSvc_TZVK_Mid_GetGroupingsByAccountArray",
            "ArrayOfRellquistSvc.TZVK_Mid_GetGroupingsByAccountArray"),
    RqArray("ArrayOfRellquistSvc_TJob_GetZVKDropInfo", "ArrayOfRellquistSvc.TJob_GetZVKDropInfo"),
    RqArray("ArrayOfRellquistSvc_TJobs_GetFileInfoFromFtpSiteArray",
            "ArrayOfRellquistSvc.TJobs_GetFileInfoFromFtpSiteArray"),
    TypeEntry{"guid", "guid", ns::kSerialization, TypeRole::Guid},
    ArrayType("ArrayOfstring", "ArrayOfstring", ns::kArrays),
    Registered(Testing),
    TypeEntry{"Testing.Name_", "Name", ns::kDataContract, TypeRole::Member},
    SubclassOf("RellquistSvc_TJobs_GetListResult2", RellquistSvc_TJobs_GetListResult),
    SubclassOf("RellquistSvc_TJobs_GetList_SimpleResult2", RellquistSvc_TJobs_GetList_SimpleResult),
    SubclassOf("RellquistSvc_TJobs_GetList_SimpleRecord2", RellquistSvc_TJobs_GetList_SimpleRecord),
    SubclassOf("RellquistSvc_TJobStatuses_GetListResult2", RellquistSvc_TJobStatuses_GetListResult),
    SubclassOf("RellquistSvc_TJobStatuses_GetListResult_Simple2", RellquistSvc_TJobStatuses_GetListResult_Simple),
    SubclassOf("RellquistSvc_TJobStatuses_GetList_JobStatusesArray2",
               RellquistSvc_TJobStatuses_GetList_JobStatusesArray),
    SubclassOf("RellquistSvc_TProcesses_GetListResult2", RellquistSvc_TProcesses_GetListResult),
    SubclassOf("RellquistSvc_TProcesses_GetList_SimpleResult2", RellquistSvc_TProcesses_GetList_SimpleResult),
    SubclassOf("RellquistSvc_TProcesses_GetListSimpleRecord2", RellquistSvc_TProcesses_GetListSimpleRecord),
    SubclassOf("RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult2", RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult),
    SubclassOf("RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray2", RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray),
    SubclassOf("RellquistSvc_TZvkJob2", RellquistSvc_TZvkJob),
    SubclassOf("RellquistSvc_TZvk_JobInfo2", RellquistSvc_TZvk_JobInfo),
    SubclassOf("RellquistSvc_TJob_GetZVKDropInfo2", RellquistSvc_TJob_GetZVKDropInfo),
    SubclassOf("RellquistSvc_TJobs_GetFileInfoFromFtpSite2", RellquistSvc_TJobs_GetFileInfoFromFtpSite),
    SubclassOf("RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray2", RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray),
    SubclassOf("Testing2", Testing),
};
}  // namespace

// Brings the operation and type tables together under one object. Registration compares its
// address, so passing a copy would count as another service and enter its types a second time.
const Interface IRellquistSvc{"IRellquistSvc",
                              "{3B62D25F-E393-47A3-A1F8-84A72249103E}",
                              "wsdlimp11.ProductWebIntegrations.RellquistSvc",
                              ns::kRellquist,
                              "/IRellquistSvc/",
                              kRqOperations,
                              kRqTypes};

}  // namespace plenzor::ws
