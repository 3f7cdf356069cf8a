/*
 * Feeds hand-made SOAP answers to ReadAnswer and checks the CallResult that comes back. The
 * helpers wrap a fragment of XML in an otherwise good envelope, so that a test varies just the
 * part it is about. A success holds a record, a scalar or an array in its value. A failure names
 * its kind, carries a message, and leaves the value at std::monostate, so that no caller can take
 * half-read data for a result. The tables compare fragments of the messages to make sure that the
 * intended check refused the answer and not an earlier one.
 */
#include <gtest/gtest.h>

#include "namespaces.h"
#include "plenzor/webservices/client.h"
#include "plenzor/webservices/declarations.h"
#include "soapanswers.h"

namespace plenzor::ws {
namespace {

using testanswers::Answer;

const Operation& ZvkGetJob() { return *IRellquistSvc.Find("ZVK_GetJob"); }

// Puts the given XML inside ZVKJobInfo, after a result header that is valid by itself, so that a
// failure can be blamed on the job's content.
std::string ZvkJobAnswer(std::string_view jobInfo) {
  return Answer("ZVK_GetJob", ns::kRellquist, ns::kRellquist,
                std::string("<a:ElapsedTime>1</a:ElapsedTime><a:ErrorNumber>0</a:ErrorNumber><a:ZVKJobInfo>") +
                    std::string(jobInfo) + "</a:ZVKJobInfo>");
}

// Elements that match no field are skipped together with their content: the JobID inside Extra
// must not end up as the job's own. A known name in no namespace or in another one does not match
// either, and nil counts in both spellings, "true" and "1". InsertBy comes last to show that
// reading goes on after all of these, while MailDate is not in the answer at all.
TEST(WebServiceAnswer, NilUnknownAndForeignElementsLeaveFieldsAbsent) {
  const CallResult result = ReadAnswer(
      ZvkGetJob(), 200,
      ZvkJobAnswer("<a:JEVRAJobId>8</a:JEVRAJobId><a:JobTitle i:nil=\"true\"/><a:Extra><a:JobID>x</a:JobID></a:Extra>"
                   "<JobID xmlns=\"\">no namespace</JobID><b:OwnerId>3</b:OwnerId><a:DropInfo i:nil=\"1\"/>"
                   "<a:InsertBy>me</a:InsertBy>"));
  // Stops the test here on failure, since std::get below would throw on a value that holds no
  // record.
  ASSERT_TRUE(result.Ok()) << result.message;
  const Record& job = *std::get<RecordPtr>(result.value)->Child("ZVKJobInfo");
  EXPECT_EQ(job.Int32("JEVRAJobId"), 8);
  EXPECT_EQ(job.Text("InsertBy"), "me");
  for (const char* absent : {"JobTitle", "JobID", "OwnerId", "DropInfo", "MailDate"})
    EXPECT_FALSE(job.Stored(absent)) << absent;
  EXPECT_FALSE(std::get<RecordPtr>(result.value)->Stored("ErrorMessage"));
}

TEST(WebServiceAnswer, AValueThatDoesNotParseFailsTheWholeCall) {
  // Each value is just outside what its field takes: 2147483648 is one above the largest 32-bit
  // integer, 256 one above the largest byte, February has no 30th day, a decimal has no exponent,
  // "amex" differs from the declared name by its case, and an empty text is no date.
  const struct {
    const char* element;
    const char* value;
  } cases[] = {
      {"JEVRAJobId", "12x"},       {"JEVRAJobId", "2147483648"}, {"FacilityType", "256"},
      {"ServiceTypes", "1.5"},     {"MailDate", "2026-02-30T00:00:00"}, {"PriceSetup", "1e3"},
      {"PaymentMethod", "Bitcoin"}, {"PaymentMethod", "amex"},   {"InsertDate", ""},
  };
  for (const auto& c : cases) {
    const std::string field = std::string("<a:") + c.element + ">" + c.value + "</a:" + c.element + ">";
    // A valid JEVRAJobId goes first, so that something has been read by the time the bad value
    // turns up; the check for monostate below proves that it is dropped.
    const CallResult result = ReadAnswer(ZvkGetJob(), 200, ZvkJobAnswer("<a:JEVRAJobId>1</a:JEVRAJobId>" + field));
    EXPECT_EQ(result.failure, CallFailure::Answer) << field;
    // The message must name the field and quote the value as received, as in FacilityType: "256".
    EXPECT_NE(result.message.find(std::string(c.element) + ": \"" + c.value + "\""), std::string::npos)
        << result.message;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result.value)) << field;
  }
}

TEST(WebServiceAnswer, AnswersOfAnotherShapeAreErrors) {
  // A hundred levels, all closed again, so that the text is well-formed and depth is the one thing
  // to refuse.
  std::string nested;
  for (int i = 0; i < 100; ++i) nested += "<a:x>";
  for (int i = 0; i < 100; ++i) nested += "</a:x>";
  std::string many;
  // The bound is inclusive, so this makes 100001 elements, which is over kMaxElements even before
  // the envelope around them is counted.
  for (int i = 0; i <= 100000; ++i) many += "<x/>";
  // The nil case finds "Result xmlns:a" in the answer and replaces its first six characters, the
  // word "Result", to slip the nil attribute into the start tag. The last rows fix the order of
  // the checks: a fault is reported as a fault under status 200 as well as 500, a 500 without one
  // falls back to the HTTP status, and a 404 fails even when its body is a good answer.
  const struct {
    const char* name;
    int status;
    std::string body;
    CallFailure failure;
    const char* message;
  } cases[] = {
      {"empty", 200, "", CallFailure::Answer, "no well-formed XML"},
      {"not XML", 200, "<html><body>Oops", CallFailure::Answer, "no well-formed XML"},
      {"SOAP 1.2", 200,
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>",
       CallFailure::Answer, "no SOAP 1.1 envelope"},
      {"no body", 200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", CallFailure::Answer,
       "no Body"},
      {"other operation", 200, Answer("ZVK_CreateUpdateJob", ns::kRellquist, ns::kRellquist, ""),
       CallFailure::Answer, "no ZVK_GetJobResponse"},
      {"nil result", 200,
       Answer("ZVK_GetJob", ns::kRellquist, ns::kRellquist, "").replace(
           Answer("ZVK_GetJob", ns::kRellquist, ns::kRellquist, "").find("Result xmlns:a"), 6, "Result i:nil=\"true\" "),
       CallFailure::Answer, "no ZVK_GetJobResult"},
      {"wrong namespace", 200, Answer("ZVK_GetJob", ns::kPaf, ns::kRellquist, ""), CallFailure::Answer,
       "no ZVK_GetJobResponse"},
      {"document type", 200,
       "<!DOCTYPE s [<!ENTITY e \"x\">]><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>",
       CallFailure::Answer, "document type"},
      {"too deep", 200, ZvkJobAnswer(nested), CallFailure::Answer, "too deeply"},
      {"too many elements", 200, ZvkJobAnswer(many), CallFailure::Answer, "too many elements"},
      {"too large", 200, std::string(kMaxAnswerBytes + 1, ' '), CallFailure::Answer, "larger than the limit"},
      {"fault with 200", 200, testanswers::Fault("No such job"), CallFailure::Fault, "No such job (s:Client)"},
      {"fault with 500", 500, testanswers::Fault("Bad &amp; worse"), CallFailure::Fault, "Bad & worse"},
      {"500 without fault", 500, "<html>Internal error</html>", CallFailure::HttpStatus, "HTTP status 500"},
      {"404 with an answer", 404, ZvkJobAnswer(""), CallFailure::HttpStatus, "HTTP status 404"},
  };
  for (const auto& c : cases) {
    const CallResult result = ReadAnswer(ZvkGetJob(), c.status, c.body);
    EXPECT_EQ(result.failure, c.failure) << c.name << ": " << result.message;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
    // The HTTP status is passed on whatever the kind of failure.
    EXPECT_EQ(result.httpStatus, c.status) << c.name;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result.value)) << c.name;
  }
}

// A result whose elements are all of another namespace holds none of its
// fields: an error, not an empty success.
TEST(WebServiceAnswer, AResultOfForeignElementsOnlyIsAnError) {
  const Operation& subscriptions = *ICRMSvc.Find("Account_GetCurrentSubscriptions");
  const Operation& paf = *IPafSvc.Find("Paf_Get");
  // The error number 7 does not make the call fail: Ok() says that the answer could be read, and
  // what the service reports in its fields is left to the caller.
  const std::string crmFields = "<a:ErrorNumber>7</a:ErrorNumber><a:ErrorMessage>no account</a:ErrorMessage>";
  // One field of the right namespace is enough for success, even with a foreign element beside it.
  // A result with no elements at all also passes, since nothing in it speaks for a wrong
  // namespace.
  const struct {
    const char* name;
    const Operation* operation;
    std::string body;
    bool ok;
  } cases[] = {
      {"CRM types namespace", &subscriptions,
       Answer("Account_GetCurrentSubscriptions", ns::kCrm, ns::kCrmTypes, crmFields), true},
      {"CRM interface namespace (case differs)", &subscriptions,
       Answer("Account_GetCurrentSubscriptions", ns::kCrm, ns::kCrm, crmFields), false},
      {"CRM unqualified", &subscriptions,
       Answer("Account_GetCurrentSubscriptions", ns::kCrm, ns::kCrmTypes, "<ErrorNumber xmlns=\"\">7</ErrorNumber>"),
       false},
      {"CRM empty", &subscriptions, Answer("Account_GetCurrentSubscriptions", ns::kCrm, ns::kCrmTypes, ""), true},
      {"PAF foreign", &paf, Answer("Paf_Get", ns::kPaf, ns::kRellquist, "<a:ErrorNumber>0</a:ErrorNumber>"), false},
      {"PAF one field among foreign ones", &paf,
       Answer("Paf_Get", ns::kPaf, ns::kPaf, "<b:x/><a:ErrorNumber>3</a:ErrorNumber>"), true},
  };
  for (const auto& c : cases) {
    const CallResult result = ReadAnswer(*c.operation, 200, c.body);
    if (c.ok) {
      ASSERT_TRUE(result.Ok()) << c.name << ": " << result.message;
      continue;
    }
    EXPECT_EQ(result.failure, CallFailure::Answer) << c.name;
    EXPECT_NE(result.message.find("holds none of the fields"), std::string::npos) << c.name << ": " << result.message;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result.value)) << c.name;
  }
  // Reads the first case once more to show that its fields arrive with their values, which the
  // loop does not look at.
  const CallResult read = ReadAnswer(subscriptions, 200, cases[0].body);
  ASSERT_TRUE(read.Ok()) << read.message;
  EXPECT_EQ(std::get<RecordPtr>(read.value)->Int32("ErrorNumber"), 7);
}

TEST(WebServiceAnswer, ScalarAndArrayResultsAreRead) {
  const auto& files = JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;
  const CallResult exists = ReadAnswer(*files.Find("FileExists"), 200,
                                       Answer("FileExists", ns::kJobFiles, ns::kJobFiles, "true"));
  ASSERT_TRUE(exists.Ok()) << exists.message;
  EXPECT_EQ(std::get<bool>(exists.value), true);
  // White space around a number is dropped, so " -17 " reads as -17.
  const CallResult test = ReadAnswer(*IRellquistSvc.Find("test1"), 200,
                                     Answer("test1", ns::kRellquist, ns::kRellquist, " -17 "));
  ASSERT_TRUE(test.Ok()) << test.message;
  EXPECT_EQ(std::get<std::int32_t>(test.value), -17);
  // An empty array is a success that holds an empty vector, which std::get tells apart from no
  // value.
  const CallResult none = ReadAnswer(*files.Find("GetReturnJobFileListingByCustomer"), 200,
                                     Answer("GetReturnJobFileListingByCustomer", ns::kJobFiles, ns::kJobFiles, ""));
  ASSERT_TRUE(none.Ok()) << none.message;
  EXPECT_TRUE(std::get<std::vector<RecordPtr>>(none.value).empty());
}

// Records holds nothing but a foreign element, yet this is no error here, unlike at the level of
// the result. The field still gets a record of its declared type, and reading goes on to the total
// after it.
TEST(WebServiceAnswer, UntypedContentIsNotMapped) {
  const CallResult result = ReadAnswer(
      *IRellquistSvc.Find("Jobs_GetList"), 200,
      Answer("Jobs_GetList", ns::kRellquist, ns::kRellquist,
             "<a:ErrorNumber>0</a:ErrorNumber><a:Records><x:anything xmlns:x=\"urn:x\"><y>1</y></x:anything>"
             "</a:Records><a:TotalNumberOfRecords>1</a:TotalNumberOfRecords>"));
  ASSERT_TRUE(result.Ok()) << result.message;
  const Record& page = *std::get<RecordPtr>(result.value);
  ASSERT_NE(page.Child("Records"), nullptr);
  // Compared by address: a record refers to the declared type object itself.
  EXPECT_EQ(&page.Child("Records")->Type(), &RellquistSvc_Records);
  EXPECT_EQ(page.Int32("TotalNumberOfRecords"), 1);
}

}  // namespace
}  // namespace plenzor::ws
