/*
 * Tests the SOAP client end to end, mostly against a loopback server in the same process. A
 * typical test fills a request record, sends it through CallAndCheck(), which compares the
 * recorded request with a golden text byte for byte, and then reads the decoded answer through
 * RecordResult(). FillSample() and ExpectSample() share one rule for values, so large records can
 * be written and checked without listing their fields. The later tests turn to failures: broken
 * answers, the time-out, refused URLs and TLS. There the kind of failure, its message and often
 * the elapsed time or the number of requests received are checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "namespaces.h"
#include "plenzor/webservices/client.h"
#include "plenzor/webservices/declarations.h"
#include "soapanswers.h"
#include "transport.h"
#include "testing/loopbackserver.h"
#include "testing/selfsignedcert.h"
#include "testing/tempdir.h"

namespace plenzor::ws {
namespace {

using loopback::LoopbackServer;
using loopback::RecordedRequest;
using loopback::Reply;
using testanswers::Answer;

// Golden bodies are compared as bytes, so the declaration, the quotes, the order of the namespace
// attributes and the absence of white space between elements all count.
constexpr std::string_view kEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>";
constexpr std::string_view kEnvelopeEnd = "</s:Body></s:Envelope>";
// The items of text and integer arrays are in this namespace, not in that of the service. It is
// written out here, so the golden texts do not follow a change in namespaces.h.
constexpr std::string_view kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// PLENZOR_WS_TEST_DATA comes from the build and has to be a string literal, because it is joined
// with the slash at compile time.
std::string Data(const std::string& name) { return testkit::ReadFile(std::string(PLENZOR_WS_TEST_DATA "/") + name); }

// Places the arguments into the envelope as they are. A caller whose values need escaping must
// pass them already escaped, and in the order in which the operation declares its parameters.
std::string Golden(std::string_view operation, std::string_view ns, std::string_view arguments) {
  return std::string(kEnvelopeStart) + "<" + std::string(operation) + " xmlns=\"" + std::string(ns) + "\">" +
         std::string(arguments) + "</" + std::string(operation) + ">" + std::string(kEnvelopeEnd);
}

// The default of five seconds bounds a call that hangs. Tests that wait for the time-out pass a
// shorter one.
Endpoint At(std::string url, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  Endpoint endpoint;
  endpoint.url = std::move(url);
  endpoint.timeout = timeout;
  return endpoint;
}

// Knows two reason phrases: every status other than 200 is sent as "Internal Server Error", so use
// Reply::Http directly for other statuses.
Reply XmlReply(int status, const std::string& body) {
  return Reply::Http(status, status == 200 ? "OK" : "Internal Server Error", "text/xml; charset=utf-8", body);
}

// One call against a loopback server answering `answer`; checks the request
// the server received byte for byte.
CallResult CallAndCheck(const Interface& service, std::string_view operation, const Record& arguments,
                        const std::string& answer, const std::string& goldenBody) {
  // The handler refers to the caller's answer without copying it. That holds because the server is
  // destroyed when this function returns, while the argument is still alive.
  LoopbackServer server([&](const RecordedRequest&) { return XmlReply(200, answer); });
  // The result of Find() is dereferenced unchecked, so the operation must belong to the service
  // passed with it.
  CallResult result = Call(service, *service.Find(operation), arguments, At(server.Url("/svc/x.svc")));
  const auto requests = server.Requests();
  EXPECT_EQ(requests.size(), 1u);
  // EXPECT_EQ does not stop the function, and front() on an empty list is undefined. An ASSERT
  // cannot be used here, because it returns without a value and this function returns one.
  if (requests.empty()) return result;
  const RecordedRequest& request = requests.front();
  EXPECT_EQ(request.requestLine, "POST /svc/x.svc HTTP/1.1");
  EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
  // The header value includes the double quotes around the action, as SOAP 1.1 writes it.
  EXPECT_EQ(request.Header("SOAPAction"), "\"" + service.SoapAction(*service.Find(operation)) + "\"");
  // The length counts bytes and not characters, which is what size() gives.
  EXPECT_EQ(request.Header("Content-Length"), std::to_string(goldenBody.size()));
  EXPECT_EQ(request.body, goldenBody);
  return result;
}

// The three credentials most operations start with.
void SetCredentials(Record& arguments) {
  // Fits operations that spell the second parameter userId. AuthorizeUpload declares UserId, so
  // its test sets the three values itself.
  arguments.SetText("authKey", "k");
  arguments.SetText("userId", "u");
  arguments.SetText("portalPassword", "p");
}

// Moves the record out, so the result's value must not be read afterwards. Gives null if the call
// failed or returned another kind of value. The failed check does not end the calling test, so
// callers assert on the pointer before they use it.
RecordPtr RecordResult(CallResult& result) {
  EXPECT_TRUE(result.Ok()) << result.message;
  auto* record = std::get_if<RecordPtr>(&result.value);
  return record ? std::move(*record) : nullptr;
}

// The values the sample forms carry: "<field> value" for a text, 100 plus the
// field's position for an integer, true at even positions, a day of March.
std::string SampleText(const FieldSpec& field) { return std::string(field.name) + " value"; }
// The remainder keeps the day between 01 and 28, always two digits and a valid date: index 2 gives
// 2026-03-03, index 27 gives the 28th, and index 28 starts again at the 1st.
std::string SampleDate(std::size_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-03-%02zuT08:30:00Z", 1 + index % 28);
  return text;
}

// Sets each field of the record by the rule above. Since most values depend on the field's name or
// position, a field written in the wrong place changes the body. Kinds without a case here, such
// as arrays or nested records, end the filling with a failure.
void FillSample(Record& record) {
  const auto fields = record.Type().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& field = fields[i];
    switch (field.kind) {
      case Kind::Text: record.SetText(field.name, SampleText(field)); break;
      // The field at position 3 gets 103, for example, so two integer fields of one record cannot
      // be mistaken for each other.
      case Kind::Int32: record.SetInt32(field.name, static_cast<std::int32_t>(100 + i)); break;
      case Kind::Boolean: record.SetBoolean(field.name, i % 2 == 0); break;
      case Kind::DateTime: record.SetDateTime(field.name, XsDateTime::Parse(SampleDate(i))); break;
      case Kind::Enumeration:
        // Knows two enumerations: PafSvc_EBalaType gets Broker_Agent and any other gets ePaf. A
        // record with a third enumeration needs its own value both here and in ExpectSample().
        record.SetEnum(field.name, field.enumeration == &PafSvc_EBalaType ? "Broker_Agent" : "ePaf");
        break;
      default: FAIL() << field.name;
    }
  }
}

// The reading side of FillSample(). The two must change together, and so must the stored answers
// Paf_Get.answer.xml and GetQuaddexStatus.answer.xml, which are checked against the same rule.
void ExpectSample(const Record& record) {
  const auto fields = record.Type().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& field = fields[i];
    switch (field.kind) {
      case Kind::Text: EXPECT_EQ(record.Text(field.name), SampleText(field)); break;
      case Kind::Int32: EXPECT_EQ(record.Int32(field.name), static_cast<std::int32_t>(100 + i)) << field.name; break;
      case Kind::Boolean: EXPECT_EQ(record.Boolean(field.name), i % 2 == 0) << field.name; break;
      case Kind::DateTime:
        // An absent date is a null pointer, so this stops before the dereference below. It leaves
        // this function only, and the calling test goes on.
        ASSERT_NE(record.DateTime(field.name), nullptr) << field.name;
        EXPECT_EQ(record.DateTime(field.name)->Text(), SampleDate(i));
        break;
      case Kind::Enumeration:
        EXPECT_EQ(record.Enum(field.name), field.enumeration == &PafSvc_EBalaType ? "Broker_Agent" : "ePaf");
        break;
      // Reports the unknown kind and continues, so the remaining fields are still checked. FAIL()
      // in FillSample() returns at once instead.
      default: ADD_FAILURE() << field.name;
    }
  }
}

// Sends a full form of 59 fields and reads back a short result. The expected body is kept in a
// data file, which depends on the sample rule and must be renewed if the rule or the form's fields
// change.
TEST(WebServiceCall, PafInsertWritesTheWholeFormInDeclaredOrder) {
  Record arguments = MakeRequest(*IPafSvc.Find("Paf_Insert"));
  arguments.SetText("authKey", "key");
  arguments.SetText("userId", "user");
  // Holds the characters that XML text must escape, so a writer that copied them as they are would
  // produce a broken body.
  arguments.SetText("portalPassword", "pw &<>");
  auto form = std::make_unique<Record>(PafSvc_TPaf);
  FillSample(*form);
  // The form is handed over to the request here, so it has to be filled before this line.
  arguments.SetRecord("paf", std::move(form));
  CallResult result = CallAndCheck(
      IPafSvc, "Paf_Insert", arguments,
      Answer("Paf_Insert", ns::kPaf, ns::kPaf,
             "<a:BalaId>B1</a:BalaId><a:JevraPafId>4711</a:JevraPafId><a:BrokerAgentId i:nil=\"true\"/>"
             "<a:ErrorMessage/><a:ErrorNumber>0</a:ErrorNumber><a:ListAdministratorId>LA</a:ListAdministratorId>"
             "<a:ListId>L-2</a:ListId><a:PafId>P-9</a:PafId>"),
      Data("Paf_Insert.request.xml"));
  const RecordPtr inserted = RecordResult(result);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->Int32("JevraPafId"), 4711);
  EXPECT_EQ(inserted->Text("BalaId"), "B1");
  // The answer marks this element as nil, and reading it as a text gives an empty string, not an
  // error.
  EXPECT_EQ(inserted->Text("BrokerAgentId"), "");
  EXPECT_EQ(inserted->Text("PafId"), "P-9");
}

// The opposite direction to Paf_Insert: a small request and an answer that carries the whole form
// as a nested record.
TEST(WebServiceCall, PafGetDecodesAWholeForm) {
  Record arguments = MakeRequest(*IPafSvc.Find("Paf_Get"));
  SetCredentials(arguments);
  arguments.SetInt32("accountNumber", 12);
  arguments.SetInt32("jevraPafId", 4711);
  CallResult result = CallAndCheck(
      IPafSvc, "Paf_Get", arguments, Data("Paf_Get.answer.xml"),
      Golden("Paf_Get", ns::kPaf,
             "<authKey>k</authKey><userId>u</userId><portalPassword>p</portalPassword>"
             "<accountNumber>12</accountNumber><jevraPafId>4711</jevraPafId>"));
  const RecordPtr answer = RecordResult(result);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->Int32("ErrorNumber"), 0);
  // Child() gives null for a missing record, so the test stops here before ExpectSample() takes a
  // reference to it.
  ASSERT_NE(answer->Child("Paf"), nullptr);
  ExpectSample(*answer->Child("Paf"));
}

// Unset fields inside a nested record are left out of the body: 5 of the job's 37 fields are set,
// and exactly those 5 elements appear in the golden text. The answer then covers nil, absent and
// repeated elements.
TEST(WebServiceCall, RellquistJobWritesOnlyItsSetFieldsAndReadsItsDrops) {
  Record arguments = MakeRequest(*IRellquistSvc.Find("ZVK_CreateUpdateJob"));
  SetCredentials(arguments);
  auto job = std::make_unique<Record>(RellquistSvc_TZvk_JobInfo);
  job->SetInt32("JEVRAJobId", 5);
  job->SetEnum("ClassPieceType", "StandardFlats");
  // Has no zone, and the golden text repeats it without one, so the writer must not add a zone or
  // convert the time.
  job->SetDateTime("MailDate", XsDateTime::Parse("2026-04-01T00:00:00"));
  // Decimals keep the digits they were given. Passing through a floating-point number would turn
  // 12.50 into 12.5 and change the body.
  job->SetDecimal("PriceSetup", XsDecimal::Parse("12.50"));
  job->SetTexts("ZvkMailGroups", {"A", "B"});
  arguments.SetRecord("zvkJob", std::move(job));
  // Every array item declares the array namespace again as its default, because the enclosing
  // element is in the namespace of the service.
  const std::string item = "xmlns=\"" + std::string(kArrays) + "\"";
  CallResult result = CallAndCheck(
      IRellquistSvc, "ZVK_CreateUpdateJob", arguments,
      Answer("ZVK_CreateUpdateJob", ns::kRellquist, ns::kRellquist,
             "<a:ElapsedTime>3</a:ElapsedTime><a:ErrorMessage i:nil=\"true\"/><a:ErrorNumber>0</a:ErrorNumber>"
             "<a:SystemLogId>9000000000</a:SystemLogId><a:ZVKJobInfo><a:JEVRAJobId>5</a:JEVRAJobId>"
             "<a:DropInfo><a:RellquistSvc.TJob_GetZVKDropInfo><a:DropDate>2026-04-02T00:00:00</a:DropDate>"
             "<a:Facility>NDC</a:Facility><a:FacilityType>2</a:FacilityType></a:RellquistSvc.TJob_GetZVKDropInfo>"
             "<a:RellquistSvc.TJob_GetZVKDropInfo i:nil=\"true\"/></a:DropInfo>"
             "<a:PaymentMethod>PayPal</a:PaymentMethod><a:PriceTotalAmount>99.95</a:PriceTotalAmount>"
             "<a:ZvkMailGroups><b:string>A</b:string><b:string>C</b:string></a:ZvkMailGroups></a:ZVKJobInfo>"),
      Golden("ZVK_CreateUpdateJob", ns::kRellquist,
             "<authKey>k</authKey><userId>u</userId><portalPassword>p</portalPassword><zvkJob>"
             "<JEVRAJobId>5</JEVRAJobId><ClassPieceType>StandardFlats</ClassPieceType>"
             "<MailDate>2026-04-01T00:00:00</MailDate><PriceSetup>12.50</PriceSetup><ZvkMailGroups><string " +
                 item + ">A</string><string " + item + ">B</string></ZvkMailGroups></zvkJob>"));
  const RecordPtr answer = RecordResult(result);
  ASSERT_NE(answer, nullptr);
  // Larger than the int32 maximum of 2147483647, so a narrower read would not return it.
  EXPECT_EQ(answer->Int64("SystemLogId"), 9000000000);
  // A nil element counts as not stored. The upload test shows the other case, an empty element,
  // which is stored as an empty text.
  EXPECT_FALSE(answer->Stored("ErrorMessage"));
  const Record* job2 = answer->Child("ZVKJobInfo");
  ASSERT_NE(job2, nullptr);
  // A nil item keeps its place in the list. The answer has one drop and one nil item, so the size
  // is 2 and the second entry is a null pointer.
  ASSERT_EQ(job2->Records("DropInfo").size(), 2u);
  const Record& drop = *job2->Records("DropInfo")[0];
  EXPECT_EQ(drop.Text("Facility"), "NDC");
  EXPECT_EQ(drop.Byte("FacilityType"), 2);
  EXPECT_EQ(drop.DateTime("DropDate")->Text(), "2026-04-02T00:00:00");
  EXPECT_EQ(job2->Records("DropInfo")[1], nullptr);
  EXPECT_EQ(job2->Enum("PaymentMethod"), "PayPal");
  EXPECT_EQ(job2->Decimal("PriceTotalAmount")->Text(), "99.95");
  EXPECT_EQ(job2->Texts("ZvkMailGroups"), (std::vector<std::string>{"A", "C"}));
  // The request set this field but the answer omits it. The decoded job must hold what the answer
  // said and nothing taken over from the request.
  EXPECT_FALSE(job2->Stored("ClassPieceType"));
}

// The operation returns an array of records directly, with no enclosing result record, so
// RecordResult() does not apply here.
TEST(WebServiceCall, JobFilesListingReadsItsFileElements) {
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  Record arguments = MakeRequest(*files.Find("GetReturnJobFileListingByCustomer"));
  arguments.SetText("securityKey", "s");
  arguments.SetText("customerNumber", "C1");
  CallResult result = CallAndCheck(
      files, "GetReturnJobFileListingByCustomer", arguments,
      Answer("GetReturnJobFileListingByCustomer", ns::kJobFiles, ns::kJobFiles,
             "<a:TRqReturnJobListing><a:File>a.zip</a:File><a:Size>1024</a:Size>"
             "<a:MDate>2026-01-02T03:04:05</a:MDate></a:TRqReturnJobListing>"
             "<a:TRqReturnJobListing><a:File>b &amp; c.zip</a:File><a:Size>0</a:Size></a:TRqReturnJobListing>"),
      Golden("GetReturnJobFileListingByCustomer", ns::kJobFiles,
             "<securityKey>s</securityKey><customerNumber>C1</customerNumber>"));
  ASSERT_TRUE(result.Ok()) << result.message;
  // The reference points into the result, which therefore has to stay alive while the listing is
  // read. std::get throws if the value is of another kind, which fails the test.
  const auto& listing = std::get<std::vector<RecordPtr>>(result.value);
  ASSERT_EQ(listing.size(), 2u);
  // The field is called File_ but its element is File. Records are read by field name, not by
  // element name.
  EXPECT_EQ(listing[0]->Text("File_"), "a.zip");
  EXPECT_EQ(listing[0]->Int64("Size"), 1024);
  EXPECT_EQ(listing[0]->DateTime("MDate")->Text(), "2026-01-02T03:04:05");
  // The answer carries this name with an escaped ampersand, so the reader has to resolve the
  // entity.
  EXPECT_EQ(listing[1]->Text("File_"), "b & c.zip");
  // The second item has no MDate element. A missing date reads as null and does not make the item
  // invalid.
  EXPECT_EQ(listing[1]->DateTime("MDate"), nullptr);
}

// The answers in the other tests pass one namespace twice, but here the response and its record
// types have different ones. A decoder that looked for the record's fields in the service's
// namespace would find none.
TEST(WebServiceCall, CrmPricesTravelWithGuidsArraysAndDecimals) {
  Record arguments = MakeRequest(*ICRMSvc.Find("Product_GetCustomerPrice_VolumeDiscountsSimple"));
  SetCredentials(arguments);
  arguments.SetText("accountNumber", "A-1");
  // A GUID is set and sent as plain text, and the golden body shows it unchanged, in lower case
  // and without braces.
  arguments.SetText("pricelevelId", "70d6e223-d073-4177-97da-453b270fc1b6");
  arguments.SetTexts("productNumbers", {"P1", "P2"});
  arguments.SetInt32s("rqProcessIds", {3, -4});
  const std::string item = "xmlns=\"" + std::string(kArrays) + "\"";
  CallResult result = CallAndCheck(
      ICRMSvc, "Product_GetCustomerPrice_VolumeDiscountsSimple", arguments,
      Answer("Product_GetCustomerPrice_VolumeDiscountsSimple", ns::kCrm, ns::kCrmTypes,
             "<a:ErrorMessage i:nil=\"true\"/><a:ErrorNumber>0</a:ErrorNumber><a:Records>"
             "<a:CRMSvc.TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord>"
             "<a:DiscountPercent>10.0</a:DiscountPercent><a:DiscountedPrice>89.10</a:DiscountedPrice>"
             "<a:RqProcessIds><b:int>3</b:int><b:int>4</b:int></a:RqProcessIds><a:Expirable>1</a:Expirable>"
             "<a:ProductName>NCOA</a:ProductName><a:RangeHigh>5000000000</a:RangeHigh><a:RangeLow>-1</a:RangeLow>"
             "</a:CRMSvc.TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord></a:Records>"),
      Golden("Product_GetCustomerPrice_VolumeDiscountsSimple", ns::kCrm,
             "<authKey>k</authKey><userId>u</userId><portalPassword>p</portalPassword>"
             "<accountNumber>A-1</accountNumber><pricelevelId>70d6e223-d073-4177-97da-453b270fc1b6</pricelevelId>"
             "<productNumbers><string " + item + ">P1</string><string " + item + ">P2</string></productNumbers>"
             "<rqProcessIds><int " + item + ">3</int><int " + item + ">-4</int></rqProcessIds>"));
  const RecordPtr answer = RecordResult(result);
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->Records("Records").size(), 1u);
  const Record& row = *answer->Records("Records")[0];
  // The trailing zero has to survive decoding, just as it does when a decimal is written.
  EXPECT_EQ(row.Decimal("DiscountPercent")->Text(), "10.0");
  EXPECT_EQ(row.Decimal("DiscountedPrice")->Text(), "89.10");
  // Not part of the answer. A missing decimal is a null pointer, which keeps it apart from a price
  // of zero.
  EXPECT_EQ(row.Decimal("PriceLevelPrice"), nullptr);
  EXPECT_EQ(row.Int32s("RqProcessIds"), (std::vector<std::int32_t>{3, 4}));
  // Beyond the int32 range, and RangeLow below is negative, so together they check the width and
  // the sign of the int64 reader.
  EXPECT_EQ(row.Int64("RangeHigh"), 5000000000);
  EXPECT_EQ(row.Int64("RangeLow"), -1);
  EXPECT_FALSE(row.Stored("ProductNumber"));
}

TEST(WebServiceCall, FileTransferUploadSendsItsEnumerationAndReadsItsToken) {
  Record arguments = MakeRequest(*IFileTransferSvc.Find("AuthorizeUpload"));
  // The credentials are set one by one because this operation spells its second parameter UserId,
  // which SetCredentials() does not set.
  arguments.SetText("authKey", "k");
  arguments.SetText("UserId", "u");
  arguments.SetText("portalPassword", "p");
  arguments.SetText("filename", "f.zip");
  arguments.SetEnum("fileType", "ZVK");
  // A size above 4 GiB, which does not fit in 32 bits even when unsigned.
  arguments.SetInt64("fileSize", 5000000000);
  CallResult result = CallAndCheck(
      IFileTransferSvc, "AuthorizeUpload", arguments,
      Answer("AuthorizeUpload", ns::kFileTransfer, ns::kFileTransfer,
             "<a:ErrorMessage/><a:ErrorNumber>0</a:ErrorNumber>"
             "<a:GuidToken>0738da36-9846-4585-a675-a4b866f6ac65</a:GuidToken>"),
      Golden("AuthorizeUpload", ns::kFileTransfer,
             "<authKey>k</authKey><UserId>u</UserId><portalPassword>p</portalPassword><filename>f.zip</filename>"
             "<fileType>ZVK</fileType><fileSize>5000000000</fileSize>"));
  const RecordPtr answer = RecordResult(result);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->Text("GuidToken"), "0738da36-9846-4585-a675-a4b866f6ac65");
  // The answer has an empty ErrorMessage element and not a nil one, so the field is stored and its
  // text is empty.
  EXPECT_TRUE(answer->Stored("ErrorMessage"));
  EXPECT_EQ(answer->Text("ErrorMessage"), "");
}

const Interface& Quaddex() { return JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap; }

// Reads all 71 fields of the encoder status through the sample rule. Two fields are then checked
// with literal values, so that the rule itself is not the only witness.
TEST(WebServiceCall, QuaddexStatusDecodesTheWholeEncoderStatus) {
  Record arguments = MakeRequest(*Quaddex().Find("GetQuaddexStatus"));
  arguments.SetInt32("companyId", 7);
  CallResult result = CallAndCheck(Quaddex(), "GetQuaddexStatus", arguments, Data("GetQuaddexStatus.answer.xml"),
                                   Golden("GetQuaddexStatus", ns::kQuaddex, "<companyId>7</companyId>"));
  const RecordPtr status = RecordResult(result);
  ASSERT_NE(status, nullptr);
  ExpectSample(*status);
  EXPECT_EQ(status->Text("suiteLinkDataType"), "suiteLinkDataType value");
  // Day 3 follows from the rule for a position that leaves 2 when divided by 28, since 1 + 2 = 3.
  EXPECT_EQ(status->DateTime("ZIP4Date")->Text(), "2026-03-03T08:30:00Z");
}

TEST(WebServiceCall, QuaddexEncodingWritesAllOptionsAndReadsTheResponse) {
  Record arguments = MakeRequest(*Quaddex().Find("EncodeAddressCL2010"));
  arguments.SetInt32("CompanyId", 7);
  auto options = std::make_unique<Record>(TWSEncodingOptions);
  const auto fields = TWSEncodingOptions.fields;
  // Starts at 1 because field 0 is ReturnCase, an enumeration that is set below. The flags are
  // true at positions 3, 6, 9 and so on, so a list shifted by one position gives a different body.
  // The stored request file follows the same pattern.
  for (std::size_t i = 1; i < fields.size(); ++i) options->SetBoolean(fields[i].name, i % 3 == 0);
  options->SetEnum("ReturnCase", "Mixed");
  arguments.SetRecord("Options", std::move(options));
  const std::pair<const char*, const char*> address[] = {
      {"UserDefinedId", "id-1"}, {"Firm", "Jevra"},        {"Address1", "1 Main St"}, {"SecondaryAddressInfo", "Ste 5"},
      {"City", "Springfield"},   {"State", "IL"},          {"Zipcode", "62701"},      {"Country", "US"}};
  // Each name has to be a text parameter of the operation. The integer CompanyId and the Options
  // record are set separately above.
  for (const auto& [field, text] : address) arguments.SetText(field, text);
  CallResult result = CallAndCheck(
      Quaddex(), "EncodeAddressCL2010", arguments,
      Answer("EncodeAddressCL2010", ns::kQuaddex, ns::kQuaddex,
             "<a:City>SPRINGFIELD</a:City><a:ReturnCode>31</a:ReturnCode><a:GeoCoded>true</a:GeoCoded>"
             "<a:Latitude>39.7817</a:Latitude><a:Longitude>-89.6501</a:Longitude><a:ErrorMessage/>"
             "<a:ErrorNumber>0</a:ErrorNumber>"),
      Data("EncodeAddressCL2010.request.xml"));
  const RecordPtr encoded = RecordResult(result);
  ASSERT_NE(encoded, nullptr);
  EXPECT_EQ(encoded->Text("City"), "SPRINGFIELD");
  EXPECT_EQ(encoded->Int32("ReturnCode"), 31);
  EXPECT_TRUE(encoded->Boolean("GeoCoded"));
  // Coordinates are read as floating-point numbers, so they are compared with a small tolerance,
  // unlike the decimals, whose text must match.
  EXPECT_DOUBLE_EQ(encoded->Double("Latitude"), 39.7817);
  EXPECT_DOUBLE_EQ(encoded->Double("Longitude"), -89.6501);
}

// Every operation of the six services goes out under its own action with its
// parameters in order and comes back as a value of its result kind.
TEST(WebServiceCall, EveryOperationEncodesAndDecodes) {
  // The handler reads these three strings by reference when a request arrives. They have to be set
  // before each call, and declared before the server so that they outlive it.
  std::string operationName;
  std::string serviceNs;
  std::string resultText;
  LoopbackServer server([&](const RecordedRequest&) {
    return XmlReply(200, Answer(operationName, serviceNs, serviceNs, resultText));
  });
  std::size_t calls = 0;
  for (const Interface* service : Services()) {
    for (const Operation& operation : service->operations) {
      operationName = operation.Name();
      serviceNs = service->ns;
      const Kind kind = operation.result.kind;
      // A minimal answer for each result kind. Empty content stands for a record without fields or
      // an array without items, and both must decode without an error.
      resultText = kind == Kind::Boolean ? "true" : kind == Kind::Int32 ? "5" : "";
      // The server is shared by all the calls, so its log is cleared to let the check below expect
      // exactly one request.
      server.ForgetRequests();
      CallResult result = Call(*service, operation, MakeRequest(operation), At(server.Url("/")));
      ASSERT_TRUE(result.Ok()) << operationName << ": " << result.message;
      ++calls;
      switch (kind) {
        case Kind::Boolean: EXPECT_TRUE(std::get<bool>(result.value)); break;
        case Kind::Int32: EXPECT_EQ(std::get<std::int32_t>(result.value), 5); break;
        case Kind::RecordArray: EXPECT_TRUE(std::get<std::vector<RecordPtr>>(result.value).empty()); break;
        // A result kind without a case above fails here, so a new kind has to be added to this
        // switch and, if empty content does not suit it, to the answer above.
        default:
          ASSERT_EQ(kind, Kind::Record) << operationName;
          // Compares addresses: the decoded record must refer to the same type description that
          // the operation declares as its result.
          EXPECT_EQ(&std::get<RecordPtr>(result.value)->Type(), operation.result.record) << operationName;
      }
      const auto requests = server.Requests();
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].Header("SOAPAction"), "\"" + service->SoapAction(operation) + "\"");
      const std::string& body = requests[0].body;
      const std::string start = std::string(kEnvelopeStart) + "<" + operationName + " xmlns=\"" + serviceNs + "\">";
      EXPECT_TRUE(body.starts_with(start)) << body;
      // The search for each parameter starts where the previous one was found, so a parameter
      // written too early is missed and reported. For Paf_Get, userId is looked for from authKey
      // onwards.
      std::size_t at = start.size();
      for (const FieldSpec& parameter : operation.request.fields) {
        if (parameter.kind == Kind::DateTime || parameter.kind == Kind::Record) continue;  // empty: left out
        // Has no closing bracket, so it also matches an empty element or one with attributes.
        // Parameters of the kinds not skipped above must appear even though nothing was set.
        const std::size_t found = body.find("<" + std::string(parameter.name), at);
        EXPECT_NE(found, std::string::npos) << operationName << " " << parameter.name;
        // After a miss the position stays where it was, so one missing parameter does not make the
        // later ones fail as well.
        at = found == std::string::npos ? at : found;
      }
      EXPECT_TRUE(body.ends_with("</" + operationName + ">" + std::string(kEnvelopeEnd))) << body;
    }
  }
  // Guards against a loop that quietly covers less: 7 + 11 + 2 + 3 + 2 + 2 operations.
  EXPECT_EQ(calls, 27u);
}

// The transport's failures, each reported with what failed.
TEST(WebServiceCall, TransportFailuresAreReportedNeverHalfRead) {
  const std::string fault = testanswers::Fault("Invalid authKey");
  // A correct answer that the truncated case cuts in half while Content-Length still announces the
  // full size. The client can only notice by comparing the two.
  const std::string good = Answer("FileExists", ns::kJobFiles, ns::kJobFiles, "true");
  // A status of 500 is reported in two ways: as Fault with the fault's own text if the body holds
  // one, otherwise as HttpStatus. Transport failures carry status 0, even in the truncated case,
  // where a 200 status line did arrive.
  const struct {
    const char* name;
    Reply reply;
    CallFailure failure;
    int status;
    const char* message;
  } cases[] = {
      {"fault", XmlReply(500, fault), CallFailure::Fault, 500, "Invalid authKey"},
      {"status 500", Reply::Http(500, "Internal Server Error", "text/html", "<h1>down</h1>"),
       CallFailure::HttpStatus, 500, "HTTP status 500"},
      {"not XML", Reply::Http(200, "OK", "text/plain", "hello"), CallFailure::Answer, 200, "no well-formed XML"},
      {"truncated", Reply::Raw("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(good.size()) + "\r\n\r\n" +
                               good.substr(0, good.size() / 2)),
       CallFailure::Transport, 0, "cut short"},
      {"garbage", Reply::Raw("SSH-2.0-OpenSSH\r\n"), CallFailure::Transport, 0, "failed"},
      {"silence", Reply::Silence(), CallFailure::Transport, 0, "time-out"},
  };
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  const Operation& exists = *files.Find("FileExists");
  for (const auto& c : cases) {
    LoopbackServer server([&](const RecordedRequest&) { return c.reply; });
    const auto started = std::chrono::steady_clock::now();
    // The 500 milliseconds matter for the silent server, which ends through the time-out.
    const CallResult result =
        Call(files, exists, MakeRequest(exists), At(server.Url("/"), std::chrono::milliseconds(500)));
    EXPECT_EQ(result.failure, c.failure) << c.name << ": " << result.message;
    EXPECT_EQ(result.httpStatus, c.status) << c.name;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
    // A failed call must leave the value empty, so a caller cannot pick up a partly decoded
    // result.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result.value)) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
  }
}

// Gives a usable address after the delay, so a client that waited for it would go on to the
// exchange. An abandoned lookup can still be sleeping after its case has ended, so this uses
// nothing that belongs to the test.
std::vector<std::string> LoopbackAfter(std::chrono::milliseconds delay) {
  std::this_thread::sleep_for(delay);
  return {"127.0.0.1"};
}

// The host lookup and the exchange share the one time-out of the call; a
// lookup that does not end is abandoned when it runs out.
TEST(WebServiceCall, OneTimeOutBoundsTheLookupAndTheExchange) {
  using std::chrono::milliseconds;
  // The last column proves how the time is shared. In the slow case the lookup takes 700 of 1000
  // milliseconds and leaves 300 for the exchange. A fresh time-out for the exchange would end near
  // 1700, above the limit of 1450. The cases that fail at once have a limit of 900, below their
  // time-out of 1000, so waiting for the time-out would fail them.
  const struct {
    const char* name;
    HostLookup lookup;
    milliseconds timeout;
    const char* message;
    milliseconds within;
  } cases[] = {
      {"lookup never ends", [](const std::string&, const std::string&) { return LoopbackAfter(milliseconds(30000)); },
       milliseconds(300), "time-out (resolving the host)", milliseconds(1500)},
      {"slow lookup, silent server",
       [](const std::string&, const std::string&) { return LoopbackAfter(milliseconds(700)); }, milliseconds(1000),
       "time-out", milliseconds(1450)},
      {"lookup fails",
       [](const std::string&, const std::string&) -> std::vector<std::string> {
         // An exception from the lookup has to reach the caller as a TransportError that includes
         // its text.
         throw std::runtime_error("no such host");
       },
       milliseconds(1000), "resolving the host failed: no such host", milliseconds(900)},
      {"no address", [](const std::string&, const std::string&) { return std::vector<std::string>{}; },
       milliseconds(1000), "found no address", milliseconds(900)},
      {"outside address over http",
       [](const std::string&, const std::string&) { return std::vector<std::string>{"127.0.0.1", "192.0.2.1"}; },
       milliseconds(1000), "only allowed to a loopback address", milliseconds(900)},
  };
  for (const auto& c : cases) {
    // The server accepts and stays silent, so a call that gets as far as the exchange can end only
    // by the time-out.
    LoopbackServer server([](const RecordedRequest&) { return Reply::Silence(); });
    const auto started = std::chrono::steady_clock::now();
    try {
      // Calls the transport directly, because it takes the lookup to use as an argument. At this
      // level failures are thrown, while Call() reports them in its result.
      PostSoap(At(server.Url("/"), c.timeout), "urn:action", "<x/>", c.lookup);
      ADD_FAILURE() << c.name << ": the call succeeded";
    } catch (const TransportError& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << c.name << ": " << failure.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, c.within) << c.name;
  }
}

// The requests carry credentials in their body, so plain http is accepted for loopback addresses
// alone. The other rows are URLs that cannot be taken apart without doubt, among them ports
// outside 1 to 65535. Each message names the rule that was broken.
TEST(WebServiceCall, EndpointsThatWouldExposeThePasswordAreRefused) {
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  const Operation& exists = *files.Find("FileExists");
  const struct {
    const char* url;
    const char* message;
  } cases[] = {
      {"http://192.0.2.1:8080/svc", "only allowed to a loopback address"},
      {"ftp://127.0.0.1/", "no http or https URL"},
      {"http://user@127.0.0.1:1/", "names no host"},
      {"http://[::1/", "malformed"},
      {"http://127.0.0.1:8x/", "port is malformed"},
      {"http://127.0.0.1:70000/", "port is malformed"},
      {"http://127.0.0.1:0/", "port is malformed"},
  };
  for (const auto& c : cases) {
    const CallResult result = Call(files, exists, MakeRequest(exists), At(c.url));
    EXPECT_EQ(result.failure, CallFailure::Transport) << c.url;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.url << ": " << result.message;
  }
  // An operation of another service is refused before anything is sent.
  const CallResult other = Call(IPafSvc, exists, MakeRequest(exists), At("http://127.0.0.1:1/"));
  // The failure is Request and not Transport: the operation does not belong to the service, which
  // is a mistake in the arguments and has nothing to do with the endpoint.
  EXPECT_EQ(other.failure, CallFailure::Request);
}

// A URL whose path or host holds a byte that cannot stand in a request line
// or header is refused before anything is sent: it would end the line early
// and make the rest a header of the caller's choosing.
TEST(WebServiceCall, EndpointsWithBytesNoRequestCanCarryAreRefused) {
  const std::string answer = Answer("FileExists", ns::kJobFiles, ns::kJobFiles, "true");
  LoopbackServer server([&](const RecordedRequest&) { return XmlReply(200, answer); });
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  const Operation& exists = *files.Find("FileExists");
  // Covers a blank, line breaks, a tab, a NUL, DEL and non-ASCII bytes in the path, and line
  // breaks in the host. The NUL case passes its length of 6, since a plain literal would end after
  // "/svc" and test nothing.
  const std::string cases[] = {
      server.Url("/svc HTTP/1.1\r\nX-Injected: 1\r\n\r\n"),
      server.Url("/svc\nX-Injected: 1"),
      server.Url("/svc\tx"),
      server.Url(std::string("/svc\0x", 6)),
      server.Url("/svc\x7F"),
      server.Url("/sv\xC3\xA9"),
      "http://127.0.0.1\r\nX-Injected: 1/svc",
  };
  for (const std::string& url : cases) {
    const CallResult result = Call(files, exists, MakeRequest(exists), At(url));
    EXPECT_EQ(result.failure, CallFailure::Transport) << url;
    EXPECT_NE(result.message.find("blank, control or non-ASCII"), std::string::npos) << url << ": " << result.message;
  }
  // An error message alone would not prove that nothing was sent, so the server's own log is
  // checked as well.
  EXPECT_TRUE(server.Requests().empty());
  // Escaped, the same bytes travel.
  const CallResult escaped = Call(files, exists, MakeRequest(exists), At(server.Url("/svc?a=%20b%0D%0A")));
  EXPECT_TRUE(escaped.Ok()) << escaped.message;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The escapes must arrive exactly as given. Decoding them on the way would put the refused bytes
  // back into the request line.
  EXPECT_EQ(requests.front().requestLine, "POST /svc?a=%20b%0D%0A HTTP/1.1");
}

// Makes three calls to one server: with an unknown certificate, with the certificate trusted, and
// with the certificate trusted but another host name. Only the second may get through.
TEST(WebServiceCall, HttpsChecksTheCertificateAndTheHostName) {
  // The certificate is self-signed, so it can serve as its own trusted root further down.
  const loopback::TlsIdentity identity = loopback::MakeSelfSignedIdentity();
  const std::string answer = Answer("FileExists", ns::kJobFiles, ns::kJobFiles, "true");
  LoopbackServer server([&](const RecordedRequest&) { return XmlReply(200, answer); }, identity);
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  const Operation& exists = *files.Find("FileExists");
  const std::string url = server.Url("/svc");
  // Makes sure that the server really speaks TLS. Over plain http to a loopback address the first
  // call would be accepted and the test would check something else.
  ASSERT_TRUE(url.starts_with("https://127.0.0.1:"));

  const CallResult untrusted = Call(files, exists, MakeRequest(exists), At(url));
  EXPECT_EQ(untrusted.failure, CallFailure::Transport);
  EXPECT_NE(untrusted.message.find("TLS handshake"), std::string::npos) << untrusted.message;
  // The handshake fails before the request is written, so the credentials in its body have not
  // left the client.
  EXPECT_TRUE(server.Requests().empty());

  Endpoint trusted = At(url);
  // Trust is given for this one endpoint, and the same certificate that was refused above is now
  // accepted.
  trusted.trustedCertificatesPem = identity.certificatePem;
  const CallResult accepted = Call(files, exists, MakeRequest(exists), trusted);
  ASSERT_TRUE(accepted.Ok()) << accepted.message;
  EXPECT_TRUE(std::get<bool>(accepted.value));

  // Trusted, but issued to 127.0.0.1 and not to the name called.
  trusted.url = "https://localhost:" + std::to_string(server.port()) + "/svc";
  const CallResult otherName = Call(files, exists, MakeRequest(exists), trusted);
  EXPECT_EQ(otherName.failure, CallFailure::Transport) << otherName.message;
  EXPECT_NE(otherName.message.find("TLS handshake"), std::string::npos) << otherName.message;
  // Still the one request of the accepted call, so the call under the other name sent nothing.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace plenzor::ws
