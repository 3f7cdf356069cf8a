// The Quaddex service: standardises and ZIP+4-encodes one address per call
// and reports the state of its address data.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

namespace {
// Valid indexes run from 0 to 4. SetEnum with "Mixed" stores index 2, while an index of 5 is
// refused by the check in Record::SetAt.
constexpr std::string_view kQuaddexCases[] = {"Upper", "Lower", "Mixed", "Automatic", "AsIs"};
}  // namespace

// Both names are the same here, without the service prefix that the PAF and Rellquist types carry.
const EnumType ECase{"ECase", "ECase", ns::kQuaddex, kQuaddexCases};

namespace {
// Apart from ReturnCase, each option is a Boolean that starts as false in a new record. A caller
// therefore has to set the options it wants to true; leaving one out is the same as turning it off
// under the Plain convention. The numbered Reserved fields are part of the declared layout and
// keep their place.
constexpr FieldSpec kQuaddexOptionFields[] = {
    Enum("ReturnCase", ECase), Boolean("FirmAsIs"), Boolean("UseCapitalizationTable"),
    Boolean("SwapAddressLines"), Boolean("StandardizeDeliveryAddress"), Boolean("StandardizeCity"),
    Boolean("AbbreviateCity"), Boolean("ExtendedMatching"), Boolean("UseSmallTownDefault"),
    Boolean("HyphenateZIPCode"), Boolean("IgnoreNonUSPS"), Boolean("Reserved2"), Boolean("Reserved3"),
    Boolean("Reserved4"), Boolean("StandardizeCountry"), Boolean("GeoCodeAddress"),
    Boolean("ReturnZIP5GeoCodes"), Boolean("RDILookup"), Boolean("AddCountryInformation"),
    Boolean("AreaCodeTimeZoneLookup"), Boolean("ReturnZIP5CheckDigit"), Boolean("LACSLinkLookup"),
    Boolean("UseSecondaryAddress"), Boolean("ReturnCounty"), Boolean("ReturnParsedAddressInformation"),
    Boolean("FourStateCustomerBarcode"), Boolean("SuiteLinkLookup")};
// Codes such as Zipcode, DeliveryPoint and CheckDigit are Text, which keeps leading zeros: "02134"
// would become 2134 as a number. Latitude and Longitude start at 0.0, so a zero alone does not
// show whether a coordinate was delivered. The raw address lines are declared in the order 3, 2,
// 1, the reverse of Address1 to Address3.
constexpr FieldSpec kQuaddexResponseFields[] = {
    Text("UserDefinedId"), Text("Firm"), Text("Address1"), Text("Address2"), Text("Address3"),
    Text("SecondaryAddressInfo"), Text("Urbanization"), Text("City"), Text("State"), Text("Zipcode"),
    Text("CityAbbreviation"), Text("County"), Text("DeliveryPoint"), Text("CheckDigit"),
    Text("CarrierRoute"), Text("ELOT"), Text("DPV"), Text("DPVCMRA"), Text("DPVFP"), Text("DPVFootnotes"),
    Text("RDI"), Text("RecordType"), Text("FIPSCountyCode"), Text("LACSIndicator"),
    Text("LACSLinkReturnCode"), Text("LACSLinkIndicator"), Text("CongressionalDistrict"),
    Int32("ReturnCode"), Text("Footnotes"), Text("CountryCode"), Boolean("GeoCoded"), Double("Latitude"),
    Double("Longitude"), Text("ParsedPMBDesignator"), Text("ParsedPMBNumber"), Text("ParsedPostDirectional"),
    Text("ParsedPreDirectional"), Text("ParsedPrimaryNumber"), Text("ParsedStreetName"),
    Text("ParsedSuffix"), Text("ParsedUnitDesignator"), Text("ParsedUnitNumber"), Text("AreaCode"),
    Text("TimeZone"), Boolean("DayLightSavings"), Text("StatusMessage"), Text("Country"),
    Text("FinanceNumber"), Text("SuiteLinkReturnCode"), Boolean("DPVDisabled"), Boolean("LACSLinkDisabled"),
    Text("RawFirm"), Text("RawSecondaryAddressLine"), Text("RawAddressLine3"), Text("RawAddressLine2"),
    Text("RawAddressLine1"), Text("RawUrbanization"), Text("RawCity"), Text("RawCountyName"),
    Text("RawCountry"), Text("RawParsedStreetName"), Text("RawParsedSuffix"),
    Text("RawParsedUnitDesignator"), Text("ErrorMessage"), Int32("ErrorNumber")};
// Spelling varies between neighbouring names and must be copied exactly. The suiteLink fields
// start in lower case, although the encoding response has SuiteLinkReturnCode;
// CountryLookupAvailable stands beside CountryLookUpInstalled, and AreaCodeLookUpAvailable beside
// AreaCodeLookupMessage. A wrong letter case makes the accessor throw. The date fields start
// empty, so Record::DateTime returns null for a date that was never set.
constexpr FieldSpec kQuaddexStatusFields[] = {
    Boolean("Active"), Text("ActiveMessage"), DateTime("ZIP4Date"), Int32("DaysRemaining"),
    Boolean("AMSAPILoaded"), Text("AMSAPIVersion"), Boolean("ZIP4Open"), Text("ZIP4OpenMessage"),
    Boolean("ZIP4Installed"), Text("ZIP4InstalledMessage"), Boolean("CountyNamesAvailable"),
    Text("CountyNamesMessage"), Boolean("ELOTOpen"), Text("ELOTOpenMessage"), Boolean("ELOTInstalled"),
    Text("ELOTInstalledMessage"), Text("ELOTFileVersions"), DateTime("ELOTDate"), Boolean("EWSInstalled"),
    Boolean("EWSOpen"), DateTime("EWSDate"), Boolean("DPVInstalled"), Boolean("DPVOpen"),
    DateTime("DPVDate"), Boolean("LatLonOpen"), Text("LatLonOpenMessage"), Boolean("LatLonInstalled"),
    Text("LatLonInstalledMessage"), Text("LatLonFileVersions"), DateTime("LatLonDate"),
    Boolean("CountryLookupAvailable"), Text("CountryLookupMessage"), Text("CountryLookupFileVersions"),
    DateTime("CountryLookupDate"), Text("QuaddexVersion"), Boolean("RDIOpen"), Boolean("RDIInstalled"),
    Text("RDIMessage"), DateTime("RDIDate"), Int32("DaysRemainingAPI"), Boolean("CountryLookUpInstalled"),
    Boolean("AreaCodeLookUpInstalled"), Boolean("AreaCodeLookUpAvailable"), Text("AreaCodeLookupMessage"),
    Text("AreaCodeLookupFileVersions"), DateTime("AreaCodeLookUpDate"), Boolean("DPVAPILoaded"),
    Text("DPVInstalledMessage"), Text("DPVOpenMessage"), Boolean("DPVDisabled"), Int32("DPVDaysRemaining"),
    Text("DPVAPIVersion"), Boolean("LACSLinkInstalled"), Text("LACSLinkInstalledMessage"),
    Boolean("LACSLinkOpen"), Text("LACSLinkOpenMessage"), Boolean("LACSLinkDisabled"),
    DateTime("LACSLinkDate"), Int32("LACSLinkReleaseNumber"), Int32("LACSLinkDaysRemaining"),
    Text("LACSLinkDataType"), Boolean("suiteLinkInstalled"), Text("suiteLinkInstalledMessage"),
    Boolean("suiteLinkOpen"), Text("suiteLinkOpenMessage"), DateTime("suiteLinkDate"),
    Int32("suiteLinkReleaseNumber"), Int32("suiteLinkDaysRemaining"), Text("suiteLinkDataType"),
    Int32("ErrorNumber"), Text("ErrorMessage")};
}  // namespace

// Used only as input, nested in the encode request; the two types after it are replies.
const RecordType TWSEncodingOptions = Plain("TWSEncodingOptions", "TWSEncodingOptions", ns::kQuaddex, kQuaddexOptionFields);
const RecordType TEncodingResponseFull =
    Plain("TEncodingResponseFull", "TEncodingResponseFull", ns::kQuaddex, kQuaddexResponseFields);
const RecordType TEncoderStatus = Plain("TEncoderStatus", "TEncoderStatus", ns::kQuaddex, kQuaddexStatusFields);

namespace {
// Written companyId here but CompanyId in the encode request below, so the two names are not
// interchangeable.
constexpr FieldSpec kQuaddexStatusParams[] = {Int32("companyId")};
// Options is a nested record that is empty until set, and a missing record is not the same as one
// whose switches are all false. UserDefinedId is also a field of the response, under the same
// name.
constexpr FieldSpec kQuaddexEncodeParams[] = {
    Int32("CompanyId"), Object("Options", TWSEncodingOptions), Text("UserDefinedId"), Text("Firm"),
    Text("Address1"), Text("Address2"), Text("Address3"), Text("SecondaryAddressInfo"), Text("Urbanization"),
    Text("City"), Text("State"), Text("Zipcode"), Text("Country")};

// Status and encoding have separate reply types, each with its own ErrorNumber and ErrorMessage,
// so read the error from the record the operation returned.
constexpr Operation kQuaddexOperations[] = {
    Op("GetQuaddexStatus", ns::kQuaddex, kQuaddexStatusParams, Object("", TEncoderStatus)),
    Op("EncodeAddressCL2010", ns::kQuaddex, kQuaddexEncodeParams, Object("", TEncodingResponseFull)),
};

// No ArrayType entries are needed because no field table of this service holds an array. Adding an
// Array field would call for one, as in the PAF and Rellquist tables.
const TypeEntry kQuaddexTypes[] = {Registered(ECase), Registered(TEncoderStatus), Registered(TWSEncodingOptions),
                                       Registered(TEncodingResponseFull)};
}  // namespace

// In XML name encoding _x0020_ stands for a space, which neither an XML name nor a C++ identifier
// may contain. The decoded name has ordinary spaces; the encoded form has to be kept in both the
// identifier and the string.
const Interface JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap{
    "JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap",
    "{6A020E87-AA0E-4251-B16A-781DB6310224}",
    "ZIP4WebService",
    ns::kQuaddex,
    "/",
    kQuaddexOperations,
    kQuaddexTypes};

}  // namespace plenzor::ws
