/*
 * Checks how result codes, the platform's last error and caught exceptions become error objects,
 * and which text each ends up with. The cases build an object through one of the library's
 * builders and compare its fields with literal values. Several also pass a text through the
 * calling thread's error information, which is shared state: publishing fills it and reading it
 * uses it up. A case that publishes therefore has to take the text out again, or it could surface
 * in a later case on the same thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

using ErrorHandling::CComErrorRecord;
using ErrorHandling::CGenericError;
using Ostrel::Exception::CException;
// Failure codes have the top bit set, so they are written as unsigned literals and converted to
// the signed type that the library compares.
constexpr auto C = ErrorHandling::Code;

// Reading also removes the information, which the cancelled case below relies on between its two
// Publish calls. With nothing to read, the text stays empty.
std::string TakeThreadErrorText() {
  std::string text;
  ErrorHandling::GetErrorInfoDescription(&text);
  return text;
}

TEST(GenericErrorTest, FromLastErrorAppendsTheSystemText) {
  // Error 2 becomes 0x80070000 + 2 in result, while code stays at the general 0x80040400. A tab
  // separates the caller's text from the system's, which brings its own line end.
  platform::SetLastError(2);
  CGenericError e = CGenericError::FromLastError("Opening");
  EXPECT_EQ(e.type, 4);
  EXPECT_EQ(e.result, C(0x80070002u));
  EXPECT_EQ(e.code, C(0x80040400u));
  EXPECT_EQ(e.message, "Opening\tThe system cannot find the file specified.\r\n");

  // With no last error the type is 0 and nothing is thrown, although code still holds 0x80040400;
  // code alone does not tell whether an error occurred.
  platform::SetLastError(0);
  e = CGenericError::FromLastError("Opening");
  EXPECT_EQ(e.type, 0);
  EXPECT_EQ(e.code, C(0x80040400u));
  EXPECT_EQ(e.message, "Opening\t");
  EXPECT_NO_THROW(e.ThrowIfError());
  EXPECT_EQ(CGenericError::FromLastError("").message, "");
}

TEST(GenericErrorTest, FromResultChoosesTheTypeByCode) {
  // Codes without a type of their own, such as 0x8004040D and 0x80004005, come out as type 11.
  const struct {
    std::uint32_t code;
    std::int32_t type;
  } cases[] = {{0x80040407u, 2}, {0x80040408u, 2}, {0x8004040Cu, 5}, {0x8004040Eu, 8},
               {0x80040414u, 9}, {0x8004040Du, 11}, {0x80004005u, 11}};
  for (const auto& c : cases) {
    const CGenericError e = CGenericError::FromResult(C(c.code), "m");
    EXPECT_EQ(e.type, c.type) << std::hex << c.code;
    EXPECT_EQ(e.result, platform::E_FAIL);
    EXPECT_EQ(e.code, C(c.code));
    EXPECT_EQ(e.message, "m");
  }
  // A code with a clear sign bit is no failure: 5 gives type 0 and keeps its number.
  const CGenericError positive = CGenericError::FromResult(5, "note");
  EXPECT_EQ(positive.type, 0);
  EXPECT_EQ(positive.code, 5);
  EXPECT_EQ(CGenericError::FromResult(0, "dropped").message, "");
}

TEST(GenericErrorTest, BuildersSetResultFromType) {
  EXPECT_EQ(CGenericError::CGenericErrorOfType(0).result, 0);
  const CGenericError typed = CGenericError::CGenericErrorWithTextAndCode(3, "past end", C(0x8004040Du));
  EXPECT_EQ(typed.result, platform::E_FAIL);
  EXPECT_EQ(typed.code, C(0x8004040Du));
  EXPECT_STREQ(typed.what(), "past end");
  // U+00E9 needs two bytes in UTF-8, C3 A9, so the wide text is converted rather than narrowed
  // character by character.
  EXPECT_EQ(CGenericError::CGenericErrorWithWideStringAndCode(2, u"Caf\u00e9", 1).message, "Caf\xC3\xA9");
  // Here the given code lands in result and the type is 11, whereas FromResult puts it in code and
  // sets result to E_FAIL.
  const CGenericError fromResult = CGenericError::CGenericErrorFromResult("x", C(0x80040408u));
  EXPECT_EQ(fromResult.type, 11);
  EXPECT_EQ(fromResult.result, C(0x80040408u));
  CGenericError e;
  e.SetMessage(nullptr);
  EXPECT_EQ(e.message, "");
}

TEST(GenericErrorTest, ThrowIfErrorPublishesAndThrows) {
  const CGenericError e = CGenericError::CGenericErrorWithText(8, "bad head");
  try {
    e.ThrowIfError();
    FAIL() << "nothing thrown";
  } catch (const CGenericError& thrown) {
    EXPECT_EQ(thrown.message, "bad head");
  }
  // The text is still there after the handler has finished, so a caller that sees only a result
  // code can fetch it.
  EXPECT_EQ(TakeThreadErrorText(), "bad head");
}

TEST(GenericErrorTest, FromErrorInfoConsumesTheThreadsInformation) {
  ErrorHandling::PublishErrorText("from below");
  const CGenericError e = CGenericError::FromErrorInfo(C(0x8004040Du));
  EXPECT_EQ(e.message, "from below");
  EXPECT_EQ(CGenericError::FromErrorInfo(C(0x8004040Du)).message, "");
}

TEST(ResultMessageTest, TableTextWinsOverTheGivenText) {
  // For 0x80040400 a given text wins and the table's is the fallback; for 0x80040408 the table
  // wins. 0x8004040A has no entry, so without a given text the message spells out the code.
  const struct {
    std::uint32_t code;
    const char* text;
    const char* want;
  } cases[] = {
      {0x80040400u, "specific", "specific"},
      {0x80040400u, "", "An undescribed internal error has occurred."},
      {0x80040408u, "ignored", "Invalid argument."},
      {0x8004040Eu, "", "The Mailsort database file appears to be corrupt."},
      {0x8004044Au, "", "The request failed because the server could not be contacted."},
      {0x8004040Au, "", "The request has failed with only a result code for description. (0x8004040A)"},
      {0x8004040Au, "own text", "own text"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorHandling::GetResultMessage(C(c.code), c.text), c.want) << std::hex << c.code;
  std::string out = "unchanged";
  EXPECT_FALSE(ErrorHandling::FindResultMessage(C(0x8004040Au), &out));
  EXPECT_EQ(out, "unchanged");
}

TEST(SpecificErrorCodeTest, GeneralCodesBecomeTheProductsOwn) {
  using ErrorHandling::GetSpecificErrorCode;
  // The second argument picks the replacement. 7 and -1 select none and return the general code,
  // as does 0x80040408 even with 2.
  EXPECT_EQ(GetSpecificErrorCode(C(0x8004040Du), 0), C(0x800404D0u));
  EXPECT_EQ(GetSpecificErrorCode(C(0x8004040Eu), 1), C(0x800404CCu));
  EXPECT_EQ(GetSpecificErrorCode(C(0x80040410u), 3), C(0x800404C4u));
  EXPECT_EQ(GetSpecificErrorCode(C(0x80040411u), 6), C(0x800404E5u));
  EXPECT_EQ(GetSpecificErrorCode(C(0x8004040Du), 7), C(0x8004040Du));
  EXPECT_EQ(GetSpecificErrorCode(C(0x8004040Du), -1), C(0x8004040Du));
  EXPECT_EQ(GetSpecificErrorCode(C(0x80040408u), 2), C(0x80040408u));
}

TEST(OstrelExceptionTest, PendingDetailIsAppendedOnceOnItsOwnThread) {
  // Only the pointer is stored, so the text must live until an exception is built from it; a
  // literal does.
  Ostrel::Exception::SetPendingDetailText("UnitOutput value is out of range.");
  std::thread([] {
    // Another thread's failure does not pick up the detail.
    EXPECT_EQ(CException::CExceptionFromResult(C(0x80040408u), nullptr, nullptr).message, "Invalid argument.");
  }).join();
  // The first conversion on this thread appends the detail without a separator and resets the
  // pointer, so the second one gets the plain message.
  const CException first = CException::CExceptionFromResult(C(0x80040408u), nullptr, "src");
  EXPECT_EQ(first.message, "Invalid argument.UnitOutput value is out of range.");
  EXPECT_STREQ(first.source, "src");
  const CException second = CException::CExceptionFromResult(C(0x80040408u), nullptr, nullptr);
  EXPECT_EQ(second.message, "Invalid argument.");
  EXPECT_STREQ(second.source, "");

  // The exception's result comes from the error's code, 77, not from its result field.
  const CException fromError =
      CException::CExceptionFromGenericError(CGenericError::CGenericErrorWithTextAndCode(8, "corrupt", 77));
  EXPECT_EQ(fromError.result, 77);
  EXPECT_STREQ(fromError.what(), "corrupt");
}

TEST(ComErrorRecordTest, FromResultFallsBackToTheThreadsInformationThenToTheCodesText) {
  CComErrorRecord r = CComErrorRecord::FromResult(C(0x8004040Au), "");
  EXPECT_EQ(r.description, "caught an unexpected COM error 8004040a");

  ErrorHandling::PublishErrorText("set by the callee");
  r = CComErrorRecord::FromResult(C(0x8004040Au), "caught an unexpected thing");
  EXPECT_EQ(r.description, "set by the callee");

  // The plain table text shows that the previous call used up the published information.
  r = CComErrorRecord::FromResult(C(0x80040408u), "");
  EXPECT_EQ(r.description, "Invalid argument.");

  r = CComErrorRecord::FromResult(C(0x8004040Du), "specific text");
  EXPECT_EQ(r.description, "specific text");
}

TEST(ComErrorRecordTest, CancelledLeavesTheThreadAloneAndPublishesItsText) {
  ErrorHandling::PublishErrorText("earlier");
  CComErrorRecord r = CComErrorRecord::FromResult(C(0x80040414u), "");
  // For the cancelled code the builder neither takes the thread's text nor fills the description.
  // The first Publish thus keeps "earlier"; once that is taken, the second supplies the code's own
  // text.
  EXPECT_EQ(r.description, "");
  EXPECT_EQ(r.Publish(), C(0x80040414u));
  EXPECT_EQ(TakeThreadErrorText(), "earlier");  // put back unchanged

  EXPECT_EQ(r.Publish(), C(0x80040414u));
  EXPECT_EQ(TakeThreadErrorText(), "User cancelled the operation.");
}

TEST(ComErrorRecordTest, PublishesTheDescriptionWithTheInterfaceId) {
  static const platform::GUID iid{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  CComErrorRecord r = CComErrorRecord::FromGenericError(CGenericError::FromResult(C(0x8004040Du), "no file"));
  // The record holds a pointer, so the GUID must outlive the Publish call.
  r.interfaceId = &iid;
  EXPECT_EQ(r.Publish(), C(0x8004040Du));
  std::shared_ptr<platform::ErrorInfo> info;
  ASSERT_EQ(platform::GetErrorInfo(0, &info), platform::S_OK);
  EXPECT_EQ(info->Description(), u"no file");
  EXPECT_EQ(info->Guid(), iid);
}

TEST(ComErrorRecordTest, BuildersFromEveryKindOfThrownObject) {
  EXPECT_EQ(CComErrorRecord::FromStdException(std::runtime_error("boom")).description,
            "A std exception was caught: boom");
  EXPECT_EQ(CComErrorRecord::FromStdException(std::runtime_error("boom")).result, C(0x800404B9u));

  CComErrorRecord memory = CComErrorRecord::FromMfcException(new platform::CLibMemoryException());
  EXPECT_EQ(memory.result, C(0x80040406u));
  EXPECT_EQ(memory.description, "");
  // The original E_FAIL survives only as its system text, since result becomes the same 0x800404B9
  // as for standard exceptions.
  CComErrorRecord other = CComErrorRecord::FromMfcException(new platform::CLibResultException(platform::E_FAIL));
  EXPECT_EQ(other.result, C(0x800404B9u));
  EXPECT_EQ(other.description, "Unspecified error");

  auto info = std::make_shared<platform::ErrorInfo>();
  info->SetDescription(u"com text");
  EXPECT_EQ(CComErrorRecord::FromComError(platform::ComError(platform::E_FAIL, info)).description, "com text");
  // Without attached information the description stays empty; the text of E_FAIL is not filled in
  // here.
  EXPECT_EQ(CComErrorRecord::FromComError(platform::ComError(platform::E_FAIL)).description, "");
}

}  // namespace
