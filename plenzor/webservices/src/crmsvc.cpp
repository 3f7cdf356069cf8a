// The CRM service: customer prices with volume discounts and current
// subscriptions of an account.
#include "fieldtable.h"
#include "namespaces.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
using namespace table;

// Untyped, so it has no field table and the content of such an element cannot be read through
// Record getters.
const RecordType CRMSvc_Records = Untyped("Records", ns::kCrmTypes);

namespace {
// One price row, valid for the quantities from RangeLow to RangeHigh. The fields wrapped in Nil
// get occurrence code 5, the others 1: ProductName gives 5, DiscountPercent 1. The record built on
// this table is Optional, so a field is written only after its setter ran.
constexpr FieldSpec kCrmPriceRowFields[] = {
    Decimal("DiscountPercent"), Decimal("DiscountedPrice"), Nil(Int32s("RqProcessIds")), Int32("Expirable"),
    Decimal("PriceLevelPrice"), Nil(Text("ProductName")), Nil(Text("ProductNumber")), Int64("RangeHigh"),
    Int64("RangeLow")};
constexpr FieldSpec kCrmSubscriptionFields[] = {Boolean("IsZVKSubscription"), Nil(Text("ProductDescription")),
                                                Nil(Text("ProductNumber")), DateTime("RenewalDate")};
}  // namespace

// The record keeps only a span of the field table, so the table must have static storage and stay
// unchanged while the record type is in use.
const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord =
    Optional("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord",
             "CRMSvc.TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord", ns::kCrmTypes, kCrmPriceRowFields);
const RecordType CRMSvc_TAccount_GetCurrentSubscriptionsArray =
    Optional("CRMSvc_TAccount_GetCurrentSubscriptionsArray", "CRMSvc.TAccount_GetCurrentSubscriptionsArray",
             ns::kCrmTypes, kCrmSubscriptionFields);

namespace {
// The two price results differ only in Records: here it is one untyped object, in
// kCrmPriceSimpleFields an array of typed price rows. Code that needs the single prices has to use
// the Simple operation.
constexpr FieldSpec kCrmPriceFields[] = {Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
                                         Nil(Object("Records", CRMSvc_Records))};
constexpr FieldSpec kCrmPriceSimpleFields[] = {
    Nil(Text("ErrorMessage")), Int32("ErrorNumber"),
    Nil(Array("Records", CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord))};
constexpr FieldSpec kCrmSubscriptionsFields[] = {
    Nil(Array("AccountSubscriptions", CRMSvc_TAccount_GetCurrentSubscriptionsArray)), Int32("ElapsedTime"),
    Nil(Text("ErrorMessage")), Int32("ErrorNumber"), Int64("SystemLogId")};
}  // namespace

const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult =
    Optional("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult",
             "CRMSvc.TProduct_GetCustomerPrice_VolumeDiscountsResult", ns::kCrmTypes, kCrmPriceFields);
const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult =
    Optional("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult",
             "CRMSvc.TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult", ns::kCrmTypes, kCrmPriceSimpleFields);
const RecordType CRMSvc_TAccount_GetCurrentSubscriptionsResult =
    Optional("CRMSvc_TAccount_GetCurrentSubscriptionsResult", "CRMSvc.TAccount_GetCurrentSubscriptionsResult",
             ns::kCrmTypes, kCrmSubscriptionsFields);

namespace {
// Both price operations share this table, so a change here alters both requests. The order is the
// order of the parameters in the request, and since requests are Plain, every parameter is written
// even when the caller set none.
constexpr FieldSpec kCrmPriceParams[] = {Text("authKey"),       Text("userId"),          Text("portalPassword"),
                                         Text("accountNumber"), Guid("pricelevelId"),    Texts("productNumbers"),
                                         Int32s("rqProcessIds")};
constexpr FieldSpec kCrmAccountParams[] = {Text("authKey"), Text("userId"), Text("portalPassword"),
                                           Text("accountNumber")};

// Each row names the operation, its namespace, its parameters and the kind of its answer. Callers
// must pass the row itself to Call, because Call compares its address with what Find returns.
constexpr Operation kCrmOperations[] = {
    Op("Product_GetCustomerPrice_VolumeDiscounts", ns::kCrm, kCrmPriceParams,
       Object("", CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult)),
    Op("Product_GetCustomerPrice_VolumeDiscountsSimple", ns::kCrm, kCrmPriceParams,
       Object("", CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult)),
    Op("Account_GetCurrentSubscriptions", ns::kCrm, kCrmAccountParams,
       Object("", CRMSvc_TAccount_GetCurrentSubscriptionsResult)),
};

// Rows stand in registration order. A subclass row carries the XML name and namespace of its base,
// and FindType returns the first match, so each record must come before its subclass. The table is
// const and not constexpr because Registered and SubclassOf read names out of record types that
// are themselves only const; those are defined higher up in this file, so they are ready when this
// table is filled.
const TypeEntry kCrmTypes[] = {
    Registered(CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult),
    Registered(CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult),
    Registered(CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord),
    Registered(CRMSvc_TAccount_GetCurrentSubscriptionsResult),
    Registered(CRMSvc_TAccount_GetCurrentSubscriptionsArray),
    Registered(CRMSvc_Records),
    ArrayType("ArrayOfstring", "ArrayOfstring", ns::kArrays),
    ArrayType("ArrayOfint", "ArrayOfint", ns::kArrays),
    ArrayType("ArrayOfCRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord",
              "ArrayOfCRMSvc.TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord", ns::kCrmTypes),
    ArrayType("ArrayOfCRMSvc_TAccount_GetCurrentSubscriptionsArray",
              "ArrayOfCRMSvc.TAccount_GetCurrentSubscriptionsArray", ns::kCrmTypes),
    TypeEntry{"guid", "guid", ns::kSerialization, TypeRole::Guid},
    SubclassOf("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult2",
               CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult),
    SubclassOf("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult2",
               CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult),
    SubclassOf("CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord2",
               CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord),
    SubclassOf("CRMSvc_TAccount_GetCurrentSubscriptionsResult2", CRMSvc_TAccount_GetCurrentSubscriptionsResult),
    SubclassOf("CRMSvc_TAccount_GetCurrentSubscriptionsArray2", CRMSvc_TAccount_GetCurrentSubscriptionsArray),
};
}  // namespace

// The last argument is the table of type rows above, not the namespace constant ns::kCrmTypes that
// the records use. The SOAP action joins namespace, middle part and operation name, so it ends in
// "/ICRMSvc/Account_GetCurrentSubscriptions" for that operation. Encoding and style keep their
// defaults, "utf-8" and "document".
const Interface ICRMSvc{"ICRMSvc",  "{FF12B0E5-B4D5-47F9-B009-388184F6D569}",
                        "wsdlimp11.ProductWebIntegrations.CrmSvc", ns::kCrm, "/ICRMSvc/", kCrmOperations,
                        kCrmTypes};

}  // namespace plenzor::ws
