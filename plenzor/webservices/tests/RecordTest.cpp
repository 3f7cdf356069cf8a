/*
 * Exercises Record, which holds the fields of a declared type, and the XML that WriteRequest makes
 * from it. Setters check the field and the value and throw std::invalid_argument on a mismatch,
 * and Stored tells whether a field has been set. Nested objects are handed over by unique pointer,
 * so a record owns them, frees them when they are replaced, and copies them in Clone. The tests on
 * writing fill the arguments from MakeRequest and compare the text between the operation's tags.
 */
#include <gtest/gtest.h>

#include "plenzor/webservices/client.h"
#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {
namespace {

// The request body between the operation's tags.
std::string Arguments(const Operation& operation, const Record& arguments) {
  const std::string whole = WriteRequest(operation, arguments);
  // The space after the name makes the search match the start tag with its attributes, and not a
  // longer name that begins the same way.
  const std::string open = "<" + std::string(operation.Name()) + " ";
  // Skips the attributes by going on to the bracket that closes the start tag.
  const std::size_t start = whole.find('>', whole.find(open)) + 1;
  return whole.substr(start, whole.find("</" + std::string(operation.Name()) + ">") - start);
}

const Operation& OperationOf(const Interface& service, std::string_view name) {
  const Operation* operation = service.Find(name);
  EXPECT_NE(operation, nullptr) << name;
  return *operation;
}

// Shows two ways of treating unset fields side by side: the operation's arguments are written as
// empty elements, such as <authKey/>, while the job leaves its own unset fields out.
TEST(WebServiceRecord, AnOptionalRecordWithoutSettersWritesNoField) {
  const Operation& save = OperationOf(IRellquistSvc, "ZVK_CreateUpdateJob");
  Record arguments = MakeRequest(save);
  arguments.SetRecord("zvkJob", std::make_unique<Record>(RellquistSvc_TZvk_JobInfo));
  EXPECT_EQ(Arguments(save, arguments), "<authKey/><userId/><portalPassword/><zvkJob></zvkJob>");
}

TEST(WebServiceRecord, ZeroFalseAndEmptyTextAreWrittenOnceSet) {
  struct Case {
    const char* field;
    // A plain function pointer will do, since the lambdas below capture nothing.
    void (*set)(Record&);
    const char* written;
  };
  const Case cases[] = {
      {"JEVRAJobId", [](Record& r) { r.SetInt32("JEVRAJobId", 0); }, "<JEVRAJobId>0</JEVRAJobId>"},
      {"FacilityType", [](Record& r) { r.SetByte("FacilityType", 0); }, "<FacilityType>0</FacilityType>"},
      {"JobTitle", [](Record& r) { r.SetText("JobTitle", ""); }, "<JobTitle/>"},
      {"ServiceTypes", [](Record& r) { r.SetInt64("ServiceTypes", 0); }, "<ServiceTypes>0</ServiceTypes>"},
      {"PaymentMethod", [](Record& r) { r.SetEnum("PaymentMethod", "Amex"); }, "<PaymentMethod>Amex</PaymentMethod>"},
      {"ZvkMailGroups", [](Record& r) { r.SetTexts("ZvkMailGroups", {}); }, "<ZvkMailGroups></ZvkMailGroups>"},
  };
  const Operation& save = OperationOf(IRellquistSvc, "ZVK_CreateUpdateJob");
  for (const Case& c : cases) {
    auto job = std::make_unique<Record>(RellquistSvc_TZvk_JobInfo);
    // Checked before the setter runs, so that the same check afterwards proves that the setter
    // made the difference.
    EXPECT_FALSE(job->Stored(c.field));
    c.set(*job);
    EXPECT_TRUE(job->Stored(c.field)) << c.field;
    // New arguments and a new job for each case, so that the expected text holds one field of the
    // job and no leftovers.
    Record arguments = MakeRequest(save);
    arguments.SetRecord("zvkJob", std::move(job));
    EXPECT_EQ(Arguments(save, arguments),
              std::string("<authKey/><userId/><portalPassword/><zvkJob>") + c.written + "</zvkJob>")
        << c.field;
  }
}

// Setting false must mark the field as stored, while a date that nobody set stays absent.
TEST(WebServiceRecord, AnEmptyBooleanFieldOfASubscriptionIsStillWrittenOnceSet) {
  Record subscription(CRMSvc_TAccount_GetCurrentSubscriptionsArray);
  subscription.SetBoolean("IsZVKSubscription", false);
  EXPECT_TRUE(subscription.Stored("IsZVKSubscription"));
  EXPECT_FALSE(subscription.Stored("RenewalDate"));
}

// A setter that replaces an owned object frees the one it replaces; under the
// leak checker a lost object fails this test.
TEST(WebServiceRecord, ReplacingAnOwnedObjectFreesTheOldOne) {
  Record job(RellquistSvc_TZvk_JobInfo);
  job.SetDateTime("MailDate", XsDateTime::Parse("2026-01-01T00:00:00"));
  job.SetDateTime("MailDate", XsDateTime::Parse("2026-02-02T00:00:00"));
  job.SetDecimal("PriceSetup", XsDecimal::Parse("1.5"));
  job.SetDecimal("PriceSetup", XsDecimal::Parse("2.25"));
  std::vector<RecordPtr> drops;
  drops.push_back(std::make_unique<Record>(RellquistSvc_TJob_GetZVKDropInfo));
  job.SetRecords("DropInfo", std::move(drops));
  // Replaces a list of one record by an empty one, which has to free that record.
  job.SetRecords("DropInfo", {});
  Record answer(RellquistSvc_TZvkJob);
  answer.SetRecord("ZVKJobInfo", std::make_unique<Record>(RellquistSvc_TZvk_JobInfo));
  // Hands over a copy, so job keeps its own objects and can still be read below.
  answer.SetRecord("ZVKJobInfo", job.Clone());
  EXPECT_EQ(job.DateTime("MailDate")->Text(), "2026-02-02T00:00:00");
  EXPECT_EQ(job.Decimal("PriceSetup")->Text(), "2.25");
  EXPECT_TRUE(job.Records("DropInfo").empty());
  EXPECT_EQ(answer.Child("ZVKJobInfo")->DateTime("MailDate")->Text(), "2026-02-02T00:00:00");
}

TEST(WebServiceRecord, EmptyObjectFieldsAndEmptyArraySlotsAreReleasedUntouched) {
  {
    // The inner block destroys both records at its end without an object ever having been set in
    // them; reading such a field gives a null pointer.
    Record status(TEncoderStatus);
    EXPECT_EQ(status.DateTime("ZIP4Date"), nullptr);
    Record result(PafSvc_TPaf_GetResult);
    EXPECT_EQ(result.Child("Paf"), nullptr);
  }
  Record page(PafSvc_TPafs_GetList_SimpleResult);
  std::vector<RecordPtr> rows;
  // Null slots around a real row are accepted and keep their places, so the size below is 3 and
  // not 1.
  rows.push_back(nullptr);
  rows.push_back(std::make_unique<Record>(PafSvc_TPafs_GetList_SimpleRecord));
  rows.push_back(nullptr);
  page.SetRecords("Records", std::move(rows));
  const Operation& list = OperationOf(IPafSvc, "Pafs_GetList_Simple");
  EXPECT_EQ(page.Records("Records").size(), 3u);
  // A plain record writes every field but leaves out an empty object.
  Record arguments = MakeRequest(list);
  EXPECT_EQ(Arguments(list, arguments).find("expirationStartDate"), std::string::npos);
}

// Covers an unknown field name, a text for JevraPafId, an enum name that BalaType does not have, a
// record of another type and a null record. These are mistakes in the calling code, so they throw
// at the setter and do not wait for the request to be written.
TEST(WebServiceRecord, MisuseByTheCallingCodeIsRefused) {
  Record form(PafSvc_TPaf);
  EXPECT_THROW(form.SetText("NoSuchField", "x"), std::invalid_argument);
  EXPECT_THROW(form.SetText("JevraPafId", "x"), std::invalid_argument);
  EXPECT_THROW(form.SetEnum("BalaType", "Nobody"), std::invalid_argument);
  Record result(PafSvc_TPaf_GetResult);
  EXPECT_THROW(result.SetRecord("Paf", std::make_unique<Record>(TEncoderStatus)), std::invalid_argument);
  EXPECT_THROW(result.SetAt(*PafSvc_TPaf_GetResult.FieldIndex("Paf"), RecordPtr()), std::invalid_argument);
  // A refused call leaves the field as it was.
  EXPECT_EQ(result.Child("Paf"), nullptr);
}

TEST(WebServiceRecord, GuidFieldsTakeOnlyGuids) {
  // Upper and lower case both pass. Braces, missing hyphens and an empty text are refused, and the
  // last row has the right shape but ends in G, which is no hexadecimal digit.
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"0738da36-9846-4585-a675-a4b866f6ac65", true},
      {"0738DA36-9846-4585-A675-A4B866F6AC65", true},
      {"", false},
      {"token", false},
      {"{0738DA36-9846-4585-A675-A4B866F6AC65}", false},
      {"0738DA3698464585A675A4B866F6AC65", false},
      {"0738DA36-9846-4585-A675-A4B866F6AC6G", false},
  };
  for (const auto& c : cases) {
    Record token(FileTransferSvc_TAuthorizeUploadResult);
    if (c.taken) {
      token.SetText("GuidToken", c.text);
      EXPECT_EQ(token.Text("GuidToken"), c.text);
    } else {
      EXPECT_THROW(token.SetText("GuidToken", c.text), std::invalid_argument) << c.text;
      // The check comes before the store, so a refused text leaves the field absent.
      EXPECT_FALSE(token.Stored("GuidToken")) << c.text;
    }
  }
}

TEST(WebServiceRecord, ACloneOwnsCopiesOfEveryObject) {
  Record job(RellquistSvc_TZvk_JobInfo);
  job.SetDecimal("PriceTotalAmount", XsDecimal::Parse("10.50"));
  std::vector<RecordPtr> drops;
  drops.push_back(std::make_unique<Record>(RellquistSvc_TJob_GetZVKDropInfo));
  drops.back()->SetText("Facility", "NDC");
  drops.push_back(nullptr);
  job.SetRecords("DropInfo", std::move(drops));
  const RecordPtr copy = job.Clone();
  // The original is emptied after the copy was made. Had the two shared any object, the checks
  // below would find it gone or changed.
  job.SetRecords("DropInfo", {});
  job.SetDecimal("PriceTotalAmount", nullptr);
  ASSERT_EQ(copy->Records("DropInfo").size(), 2u);
  EXPECT_EQ(copy->Records("DropInfo")[0]->Text("Facility"), "NDC");
  // A null slot is copied as a null slot, so positions in the list stay the same.
  EXPECT_EQ(copy->Records("DropInfo")[1], nullptr);
  EXPECT_EQ(copy->Decimal("PriceTotalAmount")->Text(), "10.50");
  EXPECT_FALSE(copy->Stored("JobTitle"));
}

TEST(WebServiceRecord, ATextNoXmlCanCarryIsAnErrorOfTheRequest) {
  const Operation& exists = OperationOf(JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap, "FileExists");
  // In order: a control character that XML 1.0 forbids, a lead byte followed by a plain "(", the
  // UTF-8 form of the surrogate U+D800, and a three-byte sequence cut after two bytes.
  const char* texts[] = {"bell\x07", "\xC3(", "\xED\xA0\x80", "cut \xE2\x82"};
  for (const char* text : texts) {
    Record arguments = MakeRequest(exists);
    arguments.SetText("filename", text);
    // SetText above takes such a text without complaint; it is refused when the request is
    // written.
    EXPECT_THROW(WriteRequest(exists, arguments), std::invalid_argument) << text;
  }
  Record arguments = MakeRequest(exists);
  // The carriage return has to go out as &#13;, because an XML reader turns a raw "\r\n" into "\n"
  // and the return would be lost. Line feed, tab and the three bytes of the euro sign are written
  // as they are.
  arguments.SetText("filename", "a\r\nb\t\xE2\x82\xAC");
  EXPECT_EQ(Arguments(exists, arguments),
            "<securityKey/><filename>a&#13;\nb\t\xE2\x82\xAC</filename>");
}

}  // namespace
}  // namespace plenzor::ws
