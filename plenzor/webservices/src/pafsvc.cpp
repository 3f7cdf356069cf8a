// The PAF service: processing acknowledgement forms of an account.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

namespace {
// A stored enum value is an index into this table, and Record::SetEnum matches the text exactly,
// including case and underscores. Inserting or reordering members changes what an index means.
constexpr std::string_view kPafBalaTypes[] = {"NotSet", "List_Administrator", "Broker_Agent"};
constexpr std::string_view kPafTypeIds[] = {"Hardcopy", "ePaf"};
}  // namespace

// The first name, with an underscore, is the one used in code; the second, with a dot, is the XML
// name. Keep the two in step when adding a type.
const EnumType PafSvc_EBalaType{"PafSvc_EBalaType", "PafSvc.EBalaType", ns::kPaf, kPafBalaTypes};
const EnumType PafSvc_EPafTypeId{"PafSvc_EPafTypeId", "PafSvc.EPafTypeId", ns::kPaf, kPafTypeIds};

namespace {
// Field names are looked up by exact, case-sensitive text and the first match wins, so a name must
// occur once per table. The position here is also the position of the value inside a Record.
// BalaType and PafTypeId are enumerations and are set with SetEnum; the other id fields that are
// Text take SetText, even where the list row below declares the same name as a number.
constexpr FieldSpec kPafFormFields[] = {
    Text("Address"), Text("AlternateCompanyName"), Text("BalaAddress"), Text("BalaCity"),
    Text("BalaCompanyName"), DateTime("BalaDateSigned"), Text("BalaEmail"), Text("BalaId"), Text("BalaNaics"),
    Text("BalaPafContact"), Text("BalaPafContactTitle"), Text("BalaPhone"), Text("BalaState"),
    Enum("BalaType", PafSvc_EBalaType), Text("BalaWebsite"), Text("BalaZip"), Int32("JevraPafId"),
    Text("BrokerAgentId"), Text("City"), Text("CompanyName"), Text("CompanyRoleDescription"),
    Text("CompanyRoleId"), Int32("CustomerId"), DateTime("DateSigned"), Text("Email"),
    DateTime("ExpirationDate"), Text("FrequencyOfProcessing"), Text("InsertBy"), DateTime("InsertDate"),
    Text("JobId"), DateTime("LicenseeDateSigned"), Text("ListAdministratorId"), Text("ListId"),
    Text("ListName"), Text("MailerId"), DateTime("ModifiedDate"), Text("Naics"), Text("PafContact"),
    Text("PafContactTitle"), Boolean("PafElectronic"), Text("PafId"), Text("PafPlatformTypeDescription"),
    Text("PafPlatformTypeId"), Text("PafStatusDescription"), Text("PafStatusId"), Text("PafTypeDescription"),
    Enum("PafTypeId", PafSvc_EPafTypeId), Text("ParentCompanyName"), Text("Phone"), Text("PlatformId"),
    Text("RecordStatus"), Text("SourceDescription"), Text("SourceId"), Text("State"), Text("TypeOfPaf"),
    Text("UpdateBy"), DateTime("UpdateDate"), Text("Website"), Text("Zip")};
// The list row is not a subset of the full form: kinds differ for equal names. CompanyRoleId,
// PafStatusId and PafPlatformTypeId are Int32 here but Text in kPafFormFields, and PafTypeId is
// Int32 here but an enumeration there. Code that copies a row into a form has to convert these,
// because Record::Index throws when the kind does not match.
constexpr FieldSpec kPafListRowFields[] = {
    Text("BalaCompanyName"), Int32("JevraPafId"), Text("CompanyName"), Text("CompanyRoleDescription"),
    Int32("CompanyRoleId"), Text("ContactAddress"), Text("ContactCity"), Text("ContactState"),
    Text("ContactZip"), DateTime("ExpirationDate"), Text("ListId"), Text("ListOwner_DeliveryPoint"),
    Text("ListOwner_RecordType"), Int32("ListOwner_ReturnCode"), Text("ListOwner_ZipCode"), Text("Naics"),
    Text("PafContact"), Text("PafPlatformTypeDescription"), Int32("PafPlatformTypeId"),
    Text("PafSourceDescription"), Int32("PafSourceId"), Text("PafStatusDescription"), Int32("PafStatusId"),
    Text("PafTypeDescription"), Int32("PafTypeId")};
}  // namespace

// Under the Plain convention Record::StoredAt reports a field as stored even if nobody set it, so
// a field left alone cannot be told from one set to its empty value.
const RecordType PafSvc_TPaf = Plain("PafSvc_TPaf", "PafSvc.TPaf", ns::kPaf, kPafFormFields);
const RecordType PafSvc_TPafs_GetList_SimpleRecord =
    Plain("PafSvc_TPafs_GetList_SimpleRecord", "PafSvc.TPafs_GetList_SimpleRecord", ns::kPaf, kPafListRowFields);

namespace {
// Records takes only elements whose type is the very object PafSvc_TPafs_GetList_SimpleRecord,
// compared by address. A record of another type with the same fields is refused.
constexpr FieldSpec kPafListPageFields[] = {
    Text("ErrorMessage"), Int32("ErrorNumber"), Int32("MaximumRecordNumberReturned"),
    Int32("MinimumRecordNumberReturned"), Int32("NumberOfPages"),
    Array("Records", PafSvc_TPafs_GetList_SimpleRecord), Int32("TotalNumberOfRecords")};
// Paf starts without an object, so Record::Child("Paf") gives null until a form has been set.
// Check for null before reading the form.
constexpr FieldSpec kPafGetFields[] = {Text("ErrorMessage"), Int32("ErrorNumber"), Object("Paf", PafSvc_TPaf)};
// Carries the same fields as the sign reply below plus JevraPafId, the Int32 number that the other
// operations take as jevraPafId. The first letter differs in case between reply and parameter, and
// the lookup is case-sensitive.
constexpr FieldSpec kPafInsertFields[] = {Text("BalaId"), Int32("JevraPafId"), Text("BrokerAgentId"),
                                          Text("ErrorMessage"), Int32("ErrorNumber"), Text("ListAdministratorId"),
                                          Text("ListId"), Text("PafId")};
constexpr FieldSpec kPafSignFields[] = {Text("BalaId"), Text("BrokerAgentId"), Text("ErrorMessage"),
                                        Int32("ErrorNumber"), Text("ListAdministratorId"), Text("ListId"),
                                        Text("PafId")};
// Shared by the three update and e-mail results below. A field added here appears in all three
// replies, yet they remain distinct record types because types are told apart by address and not
// by layout.
constexpr FieldSpec kPafErrorFields[] = {Text("ErrorMessage"), Int32("ErrorNumber")};
}  // namespace

const RecordType PafSvc_TPafs_GetList_SimpleResult =
    Plain("PafSvc_TPafs_GetList_SimpleResult", "PafSvc.TPafs_GetList_SimpleResult", ns::kPaf, kPafListPageFields);
const RecordType PafSvc_TPaf_GetResult = Plain("PafSvc_TPaf_GetResult", "PafSvc.TPaf_GetResult", ns::kPaf, kPafGetFields);
const RecordType PafSvc_TPaf_InsertResult =
    Plain("PafSvc_TPaf_InsertResult", "PafSvc.TPaf_InsertResult", ns::kPaf, kPafInsertFields);
const RecordType PafSvc_TPaf_SignResult = Plain("PafSvc_TPaf_SignResult", "PafSvc.TPaf_SignResult", ns::kPaf, kPafSignFields);
const RecordType PafSvc_TPaf_UpdateListOwnerDetailsResult = Plain(
    "PafSvc_TPaf_UpdateListOwnerDetailsResult", "PafSvc.TPaf_UpdateListOwnerDetailsResult", ns::kPaf, kPafErrorFields);
const RecordType PafSvc_TPaf_UpdateBalaDetailsResult =
    Plain("PafSvc_TPaf_UpdateBalaDetailsResult", "PafSvc.TPaf_UpdateBalaDetailsResult", ns::kPaf, kPafErrorFields);
const RecordType PafSvc_TPaf_SendePafEmailResult =
    Plain("PafSvc_TPaf_SendePafEmailResult", "PafSvc.TPaf_SendePafEmailResult", ns::kPaf, kPafErrorFields);

namespace {
// Parameter names start in lower case, unlike the fields of the records. The status, type,
// platform and source filters and sortDirection are plain Text, so no member list checks them
// before the call.
constexpr FieldSpec kPafListParams[] = {
    Text("authKey"), Text("userId"), Text("portalPassword"), Int32("accountNumber"), Text("companyName"),
    DateTime("expirationStartDate"), DateTime("expirationEndDate"), Text("pafStatuses"), Text("pafTypes"),
    Text("pafPlatforms"), Int32("pageNumber"), Int32("pageSize"), Text("orderBy"), Text("sortDirection"),
    Text("pafSources")};
constexpr FieldSpec kPafGetParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                       Int32("accountNumber"), Int32("jevraPafId")};
// The form travels as one nested record instead of separate parameters, and there is no
// accountNumber parameter here.
constexpr FieldSpec kPafInsertParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                          Object("paf", PafSvc_TPaf)};
// The one PAF operation without portalPassword. It has userIpAddress and dateSigned instead, so
// the shared credential prefix of the other tables cannot be assumed here.
constexpr FieldSpec kPafSignParams[] = {Text("authKey"),      Text("userId"),       Int32("jevraPafId"),
                                        Int32("accountNumber"), Text("companyRole"), DateTime("dateSigned"),
                                        Text("userIpAddress")};
// jevraPafId comes before accountNumber here and in kPafBalaParams, but after it in kPafGetParams.
// Arguments lined up by position for one operation do not fit the other.
constexpr FieldSpec kPafOwnerParams[] = {
    Text("authKey"), Text("userId"), Text("portalPassword"), Int32("jevraPafId"), Int32("accountNumber"),
    Text("companyName"), Text("address"), Text("city"), Text("state"), Text("zip"), Text("phone"),
    Text("naics"), Text("mailerId"), Text("email"), Text("parentCompanyName"), Text("alternateCompanyName"),
    Text("website"), Text("pafContact"), Text("pafContactTitle")};
// Apart from companyRole, the details carry the bala prefix that the owner table lacks, so the two
// tables share no detail names. companyRole is free Text, not an enumeration.
constexpr FieldSpec kPafBalaParams[] = {
    Text("authKey"), Text("userId"), Text("portalPassword"), Int32("jevraPafId"), Int32("accountNumber"),
    Text("companyRole"), Text("balaCompanyName"), Text("balaAddress"), Text("balaCity"), Text("balaState"),
    Text("balaZip"), Text("balaPhone"), Text("balaNaics"), Text("balaEmail"), Text("balaWebsite"),
    Text("balaPafContact"), Text("balaPafContactTitle")};
// Identifies the form by jevraPafId and companyRole alone; accountNumber is not part of this
// request.
constexpr FieldSpec kPafEmailParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                         Int32("jevraPafId"), Text("companyRole")};

// Each entry ties an operation name to its parameter table and to the record type of its reply.
// The reply is described by a FieldSpec, the same structure that describes a field inside a
// record.
constexpr Operation kPafOperations[] = {
    Op("Pafs_GetList_Simple", ns::kPaf, kPafListParams, Object("", PafSvc_TPafs_GetList_SimpleResult)),
    Op("Paf_Get", ns::kPaf, kPafGetParams, Object("", PafSvc_TPaf_GetResult)),
    Op("Paf_Insert", ns::kPaf, kPafInsertParams, Object("", PafSvc_TPaf_InsertResult)),
    Op("Paf_Sign", ns::kPaf, kPafSignParams, Object("", PafSvc_TPaf_SignResult)),
    Op("Paf_UpdateListOwnerDetails", ns::kPaf, kPafOwnerParams, Object("", PafSvc_TPaf_UpdateListOwnerDetailsResult)),
    Op("Paf_UpdateBalaDetails", ns::kPaf, kPafBalaParams, Object("", PafSvc_TPaf_UpdateBalaDetailsResult)),
    Op("Paf_SendePafEmail", ns::kPaf, kPafEmailParams, Object("", PafSvc_TPaf_SendePafEmailResult)),
};

// Gives one string as both names, for XML types that have no EnumType object in this module. Their
// values are handled as text.
constexpr TypeEntry PafText(std::string_view xmlName) { return {xmlName, xmlName, ns::kPaf, TypeRole::TextName}; }

// The registry keeps pointers to these entries, so the table needs static storage. It stands after
// the types it lists because objects of one translation unit are initialised in order of
// definition. The first seven entries are enumerations known by name only; a type that gains a
// member table should move to Registered.
const TypeEntry kPafTypes[] = {
    PafText("PafSvc.ESortDirections"), PafText("PafSvc.ECompanyRoleId"), PafText("PafSvc.EPafPlatformTypeId"),
    PafText("PafSvc.EPafStatusId"), PafText("PafSvc.EOnyxRecordStatus"), PafText("PafSvc.ESource"),
    PafText("PafSvc.ETypeOfPaf"),
    Registered(PafSvc_EBalaType), Registered(PafSvc_EPafTypeId),
    Registered(PafSvc_TPaf), Registered(PafSvc_TPafs_GetList_SimpleRecord),
    Registered(PafSvc_TPafs_GetList_SimpleResult), Registered(PafSvc_TPaf_GetResult),
    Registered(PafSvc_TPaf_InsertResult), Registered(PafSvc_TPaf_SignResult),
    Registered(PafSvc_TPaf_UpdateListOwnerDetailsResult), Registered(PafSvc_TPaf_UpdateBalaDetailsResult),
    Registered(PafSvc_TPaf_SendePafEmailResult),
    ArrayType("ArrayOfPafSvc_TPafs_GetList_SimpleRecord", "ArrayOfPafSvc.TPafs_GetList_SimpleRecord", ns::kPaf),
};
}  // namespace

// Registration recognises a service by the address of this object, so refer to it and do not copy
// it. The GUID identifies the interface to its users and has to stay stable.
const Interface IPafSvc{"IPafSvc",         "{70D6E223-D073-4177-97DA-453B270FC1B6}",
                        "wsdlimp7.ProductWebIntegrations.PafSvc", ns::kPaf, "/IPafSvc/", kPafOperations,
                        kPafTypes};

}  // namespace plenzor::ws
