/*
 * Pins the registry's static descriptions of the web services to literal expectations: names,
 * identifiers, namespaces, SOAP actions, operation order, parameter spelling, record shapes and
 * XML type names. Most tests walk a local table and compare it with what Services(), Find(),
 * FindType() or a record type report, so a deliberate change to a description needs the matching
 * change here. One test works on shared state instead: it needs an empty registry, registers the
 * modules twice, compares the result with Services() and unregisters them again. Nothing here
 * sends a request.
 */
#include <gtest/gtest.h>

#include <vector>

#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
namespace {

// The views point into the type's own field descriptions and copy no text, so the result must not
// outlive the type.
std::vector<std::string_view> FieldNames(const RecordType& type) {
  std::vector<std::string_view> names;
  for (const FieldSpec& field : type.fields) names.push_back(field.name);
  return names;
}

// An operation that Find() does not know gives an empty list instead of a null dereference, so a
// renamed operation shows up as a failed comparison with the expected names.
std::vector<std::string_view> ParameterNames(const Interface& service, std::string_view operation) {
  const Operation* found = service.Find(operation);
  return found ? FieldNames(found->request) : std::vector<std::string_view>{};
}

// The position in the table is the expected position in Services(), so swapping two modules fails
// even if their contents are right. The last column is the prefix of the SOAP action, which is not
// the namespace plus a slash for every service: four of them put the interface name in between.
TEST(WebServiceRegistry, ModulesRegisterInTheirOrderWithIdentifiersAndNamespaces) {
  const struct {
    std::string_view name, guid, ns, paf;
  } expected[] = {
      {"IPafSvc", "{70D6E223-D073-4177-97DA-453B270FC1B6}", "http://jevra.example/ProductWebIntegrations2/PafSvc",
       "http://jevra.example/ProductWebIntegrations2/PafSvc/IPafSvc/"},
      {"IRellquistSvc", "{3B62D25F-E393-47A3-A1F8-84A72249103E}",
       "http://jevra.example/ProductWebIntegrations2/RellquistSvc",
       "http://jevra.example/ProductWebIntegrations2/RellquistSvc/IRellquistSvc/"},
      {"JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap", "{E061EB82-1686-4589-9B63-666066474C9C}",
       "http://download.jevra.example/ProductWebIntegration", "http://download.jevra.example/ProductWebIntegration/"},
      {"ICRMSvc", "{FF12B0E5-B4D5-47F9-B009-388184F6D569}", "http://jevra.example/ProductWebIntegrations2/CrmSvc",
       "http://jevra.example/ProductWebIntegrations2/CrmSvc/ICRMSvc/"},
      {"IFileTransferSvc", "{0738DA36-9846-4585-A675-A4B866F6AC65}",
       "http://jevra.example/ProductWebIntegrations2/FileTransferSvc",
       "http://jevra.example/ProductWebIntegrations2/FileTransferSvc/IFileTransferSvc/"},
      {"JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap",
       "{6A020E87-AA0E-4251-B16A-781DB6310224}", "http://webservices.jevra.example/Quaddex",
       "http://webservices.jevra.example/Quaddex/"},
  };
  const auto services = Services();
  // Has to stop the test on a mismatch, because the loop uses the same index for both lists and
  // would read past the end of the table if a service were added.
  ASSERT_EQ(services.size(), std::size(expected));
  for (std::size_t i = 0; i < services.size(); ++i) {
    const Interface& service = *services[i];
    EXPECT_EQ(service.name, expected[i].name);
    EXPECT_EQ(service.guid, expected[i].guid);
    EXPECT_EQ(service.ns, expected[i].ns);
    EXPECT_EQ(service.encoding, "utf-8");
    EXPECT_EQ(service.style, "document");
    // The default action is a pattern that ends in the literal text %operationName%. SoapAction()
    // must give the same prefix with the operation's name in that place.
    EXPECT_EQ(service.DefaultSoapAction(), std::string(expected[i].paf) + "%operationName%");
    for (const Operation& operation : service.operations) {
      EXPECT_EQ(service.SoapAction(operation), std::string(expected[i].paf) + std::string(operation.Name()));
      EXPECT_EQ(operation.request.ns, service.ns);
    }
  }
  // One action written out in full, so that the rule is also checked without being assembled from
  // the prefix column.
  EXPECT_EQ(IPafSvc.SoapAction(*IPafSvc.Find("Paf_Get")),
            "http://jevra.example/ProductWebIntegrations2/PafSvc/IPafSvc/Paf_Get");
}

// Registration is state of the whole process, not of a test object, so the order matters: empty at
// first, filled by the first call, unchanged by the second, empty again after unregistering.
TEST(WebServiceRegistry, EachModuleRegistersOnceWithItsTypesInOrder) {
  // Fails if an earlier test in the same process left modules registered. A new test that
  // registers them has to unregister them too.
  ASSERT_TRUE(RegisteredInterfaces().empty());
  RegisterServiceModules();
  RegisterServiceModules();  // registered modules stay as they are
  const auto interfaces = RegisteredInterfaces();
  ASSERT_EQ(interfaces.size(), Services().size());
  // Collects the expected type entries service by service, and inside a service in its declared
  // order.
  std::vector<const TypeEntry*> types;
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    EXPECT_EQ(interfaces[i].service, Services()[i]);
    EXPECT_EQ(interfaces[i].defaultSoapAction, Services()[i]->DefaultSoapAction());
    for (const TypeEntry& type : Services()[i]->types) types.push_back(&type);
  }
  // Compares addresses, not contents: the registry has to list the very entries of the services'
  // tables. RegisteredTypes() is called once for the begin and once for the end, which works only
  // while both calls refer to the same storage.
  EXPECT_EQ(std::vector<const TypeEntry*>(RegisteredTypes().begin(), RegisteredTypes().end()), types);
  UnregisterServiceModules();
  EXPECT_TRUE(RegisteredInterfaces().empty());
  EXPECT_TRUE(RegisteredTypes().empty());
}

// Compares whole lists, so an added, missing or moved operation fails. The lists hold 7, 11, 2, 3,
// 2 and 2 names, 27 together, the number of calls that the test of every operation in
// SoapCallTest.cpp expects.
TEST(WebServiceRegistry, OperationsStandInDeclaredOrder) {
  const struct {
    const Interface* service;
    std::vector<std::string_view> operations;
  } cases[] = {
      {&IPafSvc,
       {"Pafs_GetList_Simple", "Paf_Get", "Paf_Insert", "Paf_Sign", "Paf_UpdateListOwnerDetails",
        "Paf_UpdateBalaDetails", "Paf_SendePafEmail"}},
      {&IRellquistSvc,
       {"test1", "Jobs_GetList", "Jobs_GetList_Simple", "JobStatuses_GetList", "JobStatuses_GetList_Simple",
        "Processes_GetList", "Zvk_Mid_GetGroupingsByAccount", "Processes_GetList_Simple", "ZVK_GetJob",
        "ZVK_CreateUpdateJob", "Jobs_GetFileInfoFromFtpSite"}},
      {&JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap, {"GetReturnJobFileListingByCustomer", "FileExists"}},
      {&ICRMSvc,
       {"Product_GetCustomerPrice_VolumeDiscounts", "Product_GetCustomerPrice_VolumeDiscountsSimple",
        "Account_GetCurrentSubscriptions"}},
      {&IFileTransferSvc, {"AuthorizeUpload", "AuthorizeDownload"}},
      {&JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap,
       {"GetQuaddexStatus", "EncodeAddressCL2010"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> names;
    for (const Operation& operation : c.service->operations) names.push_back(operation.Name());
    EXPECT_EQ(names, c.operations) << c.service->name;
  }
}

// The spellings differ on purpose of the comparison: accountNumber beside accountnumber, userId
// beside UserId. The names become element names in the request, so making them uniform would
// change what is sent.
TEST(WebServiceRegistry, ParametersKeepTheirSpellingAndOrder) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(ParameterNames(IPafSvc, "Paf_Sign"),
            (Names{"authKey", "userId", "jevraPafId", "accountNumber", "companyRole", "dateSigned", "userIpAddress"}));
  EXPECT_EQ(ParameterNames(IPafSvc, "Paf_Get"),
            (Names{"authKey", "userId", "portalPassword", "accountNumber", "jevraPafId"}));
  EXPECT_EQ(ParameterNames(IRellquistSvc, "Zvk_Mid_GetGroupingsByAccount"),
            (Names{"authKey", "userId", "portalPassword", "accountnumber"}));
  EXPECT_EQ(ParameterNames(IRellquistSvc, "JobStatuses_GetList_Simple"), (Names{"authKey", "userId"}));
  EXPECT_EQ(ParameterNames(IRellquistSvc, "Jobs_GetFileInfoFromFtpSite"), (Names{"authKey", "accountNumber"}));
  EXPECT_EQ(ParameterNames(IFileTransferSvc, "AuthorizeDownload"),
            (Names{"authKey", "UserId", "portalPassword", "jobTrackingId", "filename", "fileType", "jobPassword"}));
  const auto& quaddex = JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap;
  EXPECT_EQ(ParameterNames(quaddex, "GetQuaddexStatus"), (Names{"companyId"}));
  // Starts with a capital C, while the status operation above takes companyId. Only the first
  // parameter is compared here.
  EXPECT_EQ(ParameterNames(quaddex, "EncodeAddressCL2010").front(), "CompanyId");
  // accountNumber: text for the CRM service, int32 for PAF and Rellquist.
  EXPECT_EQ(ICRMSvc.Find("Account_GetCurrentSubscriptions")->request.fields[3].kind, Kind::Text);
  // Index 3 is accountNumber, after authKey, userId and portalPassword, as the list for Paf_Get
  // above shows.
  EXPECT_EQ(IPafSvc.Find("Paf_Get")->request.fields[3].kind, Kind::Int32);
  EXPECT_EQ(IRellquistSvc.Find("Jobs_GetList")->request.fields[3].kind, Kind::Int32);
}

// The count and both ends catch an added or lost field, but not two fields swapped in the middle.
// The checks after the loop therefore pin a few inner positions and kinds as well.
TEST(WebServiceRegistry, RecordsKeepTheirFieldCountsAndOrder) {
  const struct {
    const RecordType* type;
    std::size_t count;
    std::string_view first, last;
  } cases[] = {
      {&PafSvc_TPaf, 59, "Address", "Zip"},
      {&PafSvc_TPafs_GetList_SimpleRecord, 25, "BalaCompanyName", "PafTypeId"},
      {&RellquistSvc_TZvk_JobInfo, 37, "JEVRAJobId", "UpdateDate"},
      {&RellquistSvc_TJob_GetZVKDropInfo, 12, "Action", "ShipmentId"},
      {&RellquistSvc_TJobs_GetList_SimpleRecord, 16, "DateReceived", "StatusInformation"},
      {&TWSEncodingOptions, 27, "ReturnCase", "SuiteLinkLookup"},
      {&TEncodingResponseFull, 65, "UserDefinedId", "ErrorNumber"},
      {&TEncoderStatus, 71, "Active", "ErrorMessage"},
  };
  for (const auto& c : cases) {
    // Stops before front() and back(), which must not be called on an empty field list.
    ASSERT_EQ(c.type->fields.size(), c.count) << c.type->name;
    EXPECT_EQ(c.type->fields.front().name, c.first) << c.type->name;
    EXPECT_EQ(c.type->fields.back().name, c.last) << c.type->name;
  }
  EXPECT_EQ(FieldNames(PafSvc_TPaf_InsertResult)[1], "JevraPafId");
  EXPECT_EQ(FieldNames(PafSvc_TPaf)[16], "JevraPafId");
  EXPECT_EQ(FieldNames(PafSvc_TPaf)[15], "BalaZip");
  // The same name has two kinds: PafTypeId is an enumeration in the full form but an int32 in the
  // simple list record, where it is the last of 25 fields and so has index 24.
  EXPECT_EQ(PafSvc_TPaf.fields[*PafSvc_TPaf.FieldIndex("PafTypeId")].kind, Kind::Enumeration);
  EXPECT_EQ(PafSvc_TPafs_GetList_SimpleRecord.fields[24].kind, Kind::Int32);
  // Field lookup respects case. The lower-case spelling is the declared one, and the capitalised
  // one must find nothing.
  EXPECT_TRUE(TEncoderStatus.FieldIndex("suiteLinkOpen"));
  EXPECT_FALSE(TEncoderStatus.FieldIndex("SuiteLinkOpen"));
  // Both spellings, LookUp and Lookup, stand in this one record, so neither can be corrected to
  // match the other.
  EXPECT_TRUE(TEncoderStatus.FieldIndex("CountryLookUpInstalled") && TEncoderStatus.FieldIndex("CountryLookupAvailable"));
}

TEST(WebServiceRegistry, OptionalFieldsCarryTheirOccurrence) {
  // Dereferences the index unchecked, so the name passed in must be a field of the type.
  const auto occurrence = [](const RecordType& type, std::string_view name) {
    return type.fields[*type.FieldIndex(name)].Occurrence();
  };
  // Occurrence belongs to the field and not to its record: two fields of this type give 1 and 5.
  EXPECT_EQ(occurrence(RellquistSvc_TZvkJob, "ZVKJobInfo"), 1);
  EXPECT_EQ(occurrence(RellquistSvc_TZvkJob, "ErrorMessage"), 5);
  EXPECT_EQ(occurrence(RellquistSvc_TZvk_JobInfo, "DropInfo"), 5);
  EXPECT_EQ(occurrence(RellquistSvc_TZvk_JobInfo, "FacilityType"), 1);
  EXPECT_EQ(occurrence(CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord, "RqProcessIds"), 5);
  EXPECT_EQ(occurrence(FileTransferSvc_TAuthorizeUploadResult, "GuidToken"), 1);
}

// A type is found by namespace and XML name together. "Records" stands in two namespaces, so the
// name alone would be ambiguous. The entry's own name usually has an underscore where the XML name
// has a dot, but the TextName entry keeps its dot.
TEST(WebServiceRegistry, TypesCarryTheirXmlNamesAndNamespaces) {
  const struct {
    std::string_view ns, xmlName, name;
    TypeRole role;
  } cases[] = {
      {ns::kPaf, "PafSvc.TPaf", "PafSvc_TPaf", TypeRole::Record},
      {ns::kPaf, "PafSvc.ETypeOfPaf", "PafSvc.ETypeOfPaf", TypeRole::TextName},
      {ns::kPaf, "ArrayOfPafSvc.TPafs_GetList_SimpleRecord", "ArrayOfPafSvc_TPafs_GetList_SimpleRecord",
       TypeRole::Array},
      {ns::kCrmTypes, "ArrayOfCRMSvc.TAccount_GetCurrentSubscriptionsArray",
       "ArrayOfCRMSvc_TAccount_GetCurrentSubscriptionsArray", TypeRole::Array},
      {ns::kCrmTypes, "Records", "Records", TypeRole::Record},
      {ns::kRellquist, "Records", "Records", TypeRole::Record},
      {ns::kDataContract, "Testing", "Testing", TypeRole::Record},
      {ns::kArrays, "ArrayOfint", "ArrayOfint", TypeRole::Array},
      {ns::kSerialization, "guid", "guid", TypeRole::Guid},
      {ns::kJobFiles, "TRqReturnJobListing", "TRqReturnJobListing", TypeRole::Record},
      {ns::kQuaddex, "ECase", "ECase", TypeRole::Enumeration},
      {ns::kFileTransfer, "FileTransferSvc.EFileType", "FileTransferSvc_EFileType", TypeRole::Enumeration},
  };
  for (const auto& c : cases) {
    const TypeEntry* entry = FindType(c.ns, c.xmlName);
    ASSERT_NE(entry, nullptr) << c.xmlName;
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->role, c.role) << c.xmlName;
  }
  // The CRM interface and its types differ only in the case of "CRM".
  EXPECT_NE(ICRMSvc.ns, CRMSvc_TAccount_GetCurrentSubscriptionsResult.ns);
  // The type's name under the interface's namespace must find nothing, so the two namespaces
  // cannot be used for one another.
  EXPECT_EQ(FindType(ICRMSvc.ns, "CRMSvc.TAccount_GetCurrentSubscriptionsResult"), nullptr);
  // XmlElement() gives the name on the wire, which can differ from the field's name: the call
  // tests read the listing's "File" element as the field File_.
  EXPECT_EQ(Testing.fields[1].XmlElement(), "Name");
  EXPECT_EQ(TRqReturnJobListing.fields[0].XmlElement(), "File");
}

// A subclass entry carries its base's namespace and XML name, and its own name is the base's plus
// "2". Keeping these entries at the end of a service's list separates them from the types they
// extend.
TEST(WebServiceRegistry, ElementSubclassesComeLastUnderTheirBasesNames) {
  for (const Interface* service : {&IRellquistSvc, &ICRMSvc, &IFileTransferSvc}) {
    // Stays true once a subclass was seen, so an ordinary entry further down fails.
    bool subclasses = false;
    std::size_t count = 0;
    for (const TypeEntry& entry : service->types) {
      if (entry.role == TypeRole::Subclass) {
        subclasses = true;
        ++count;
        EXPECT_TRUE(entry.name.ends_with("2")) << entry.name;
        // Base and subclass share this lookup key, and the lookup has to give the base. If it gave
        // the subclass itself, appending "2" would make a name ending in "22" and the comparison
        // would fail.
        const TypeEntry* base = FindType(entry.ns, entry.xmlName);
        ASSERT_NE(base, nullptr) << entry.name;
        EXPECT_EQ(std::string(base->name) + "2", entry.name);
      } else {
        EXPECT_FALSE(subclasses) << entry.name << " follows a subclass in " << service->name;
      }
    }
    // Without this, a service that lost its subclasses would pass, since the checks above would
    // not run.
    EXPECT_GT(count, 0u) << service->name;
  }
  for (const Interface* service : {&IPafSvc, &JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap})
    for (const TypeEntry& entry : service->types) EXPECT_NE(entry.role, TypeRole::Subclass) << entry.name;
}

}  // namespace
}  // namespace plenzor::ws
