// Structured data: parsing, typed keyed reads, appending and writing JSON,
// and the error result built from it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <string_view>

#include "structureddata.h"
#include "webservicelibrary.h"

using namespace std::string_literals;
using ytcore::StructuredData;
using ytcore::YTException;

namespace {

// Runs f, which must throw YTException; returns it.
template <typename F>
YTException Thrown(F f) {
  try {
    f();
  } catch (const YTException& e) {
    return e;
  }
  ADD_FAILURE() << "no YTException";
  return YTException(0, "");
}

std::string Nested(unsigned depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(StructuredDataParse, AcceptsExactlyOneValueWithSurroundingWhitespace) {
  for (const char* text : {" {} ", "\t\r\n{}\n", "[1,2]", "\"x\"", "42", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(StructuredData{text});
  }
  EXPECT_EQ(StructuredData(" {  } ").serialize(), "{}");
  EXPECT_EQ(StructuredData(nullptr).serialize(), "{}");
}

TEST(StructuredDataParse, RefusesAnythingElseAsInvalidJson) {
  const std::string cases[] = {
      "",        "   ",       "{}{}",          "{} x",       "{\"a\":1,}", "[1,2,]",
      "{'a':1}", "// c\n{}",  "/* c */ {}",    "{\"a\":}",   "{\"a\" 1}",  "nul",
      "[1e400]", "\"\\x\"",   Nested(100000),  std::string(200000, '['),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    const YTException e = Thrown([&] { StructuredData{text.c_str()}; });
    EXPECT_EQ(e.code(), -2000);
    EXPECT_STREQ(e.what(), "JSON is invalid.");
  }
}

TEST(StructuredDataParse, NestingUpToTheLimitIsKeptAndWrittenBack) {
  const std::string deepest = Nested(StructuredData::kMaxDepth);
  EXPECT_EQ(StructuredData(deepest.c_str()).serialize(), deepest);
  const std::string tooDeep = Nested(StructuredData::kMaxDepth + 1);
  EXPECT_EQ(Thrown([&] { StructuredData{tooDeep.c_str()}; }).code(), -2000);
}

TEST(StructuredDataRead, DuplicateMembersAreKeptAndTheFirstIsRead) {
  StructuredData data(R"({"a": 1, "a": 2})");
  EXPECT_EQ(data.getInteger("a"), 1);
  EXPECT_EQ(data.serialize(), R"({"a":1,"a":2})");
}

TEST(StructuredDataRead, AbsentKeysGiveDefaultsWithoutThrowing) {
  StructuredData data(R"({"present": true, "ab": 3})");
  EXPECT_FALSE(data.getBoolean("x"));
  EXPECT_EQ(data.getInteger("x"), 0);
  EXPECT_EQ(data.getArrayInteger("x", "y"), 0);
  EXPECT_EQ(data.getDouble("x"), 0.0);
  EXPECT_EQ(data.getString("x"), "");
  EXPECT_EQ(data.getWideString("x"), u"");
  EXPECT_EQ(data.getUInt32("x"), 0u);
  EXPECT_EQ(data.getUInt64("x"), 0u);
  EXPECT_FALSE(data.hasItem("x"));
  EXPECT_TRUE(data.hasItem("present"));
  // Keys match with their full length: "a" is not "ab", "abc" is not "ab".
  EXPECT_FALSE(data.hasItem("a"));
  EXPECT_FALSE(data.hasItem("abc"));
  const YTException e = Thrown([&] { data.getItem("x"); });
  EXPECT_EQ(e.code(), -2005);
  EXPECT_STREQ(e.what(), "Item key does not exist.");
}

TEST(StructuredDataRead, KeysAreComparedBytewiseIncludingNul) {
  StructuredData data(R"({"a\u0000b": 7, "A": 8})");
  EXPECT_EQ(data.getInteger("a\0b"s), 7);
  EXPECT_EQ(data.getInteger("a"), 0);
  EXPECT_EQ(data.getInteger("A"), 8);
}

TEST(StructuredDataRead, AcceptedValuesOfEachTypedRead) {
  StructuredData data(R"({"t": true, "f": false, "i": -5000, "imax": 2147483647,
      "seven": 7, "half": 0.5, "i64": 9223372036854775807, "u32": 4294967295,
      "u64": 18446744073709551615, "s": "abc", "nul": "a\u0000b", "w": "Zo\u00eb \u20ac \ud83d\ude00"})");
  EXPECT_TRUE(data.getBoolean("t"));
  EXPECT_FALSE(data.getBoolean("f"));
  EXPECT_EQ(data.getInteger("i"), -5000);
  EXPECT_EQ(data.getInteger("imax"), 2147483647);
  EXPECT_EQ(data.getDouble("seven"), 7.0);
  EXPECT_EQ(data.getDouble("half"), 0.5);
  EXPECT_EQ(data.getDouble("i64"), 9223372036854775807.0);
  EXPECT_EQ(data.getUInt32("u32"), 4294967295u);
  EXPECT_EQ(data.getUInt32("seven"), 7u);
  EXPECT_EQ(data.getUInt64("u64"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(data.getString("s"), "abc");
  EXPECT_EQ(data.getString("nul"), "a");
  EXPECT_EQ(data.getString("w"), "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(data.getWideString("w"), u"Zo\u00eb \u20ac \U0001F600");
}

TEST(StructuredDataRead, ValuesOfAnotherKindAreTypeMismatches) {
  StructuredData data(R"({"timeout": 5000.0, "big": 3000000000, "neg": -1, "s": "x",
      "u64": 18446744073709551615, "u33": 4294967296, "one": 1, "obj": {}})");
  struct Case {
    const char* name;
    std::function<void()> read;
    const char* message;
  };
  const Case cases[] = {
      {"int from double", [&] { data.getInteger("timeout"); }, "Type mismatch for timeout: expected integer."},
      {"int beyond 32 bits", [&] { data.getInteger("big"); }, "Type mismatch for big: expected integer."},
      {"int from string", [&] { data.getInteger("s"); }, "Type mismatch for s: expected integer."},
      {"double from string", [&] { data.getDouble("s"); }, "Type mismatch for s: expected double."},
      {"double beyond int64", [&] { data.getDouble("u64"); }, "Type mismatch for u64: expected double."},
      {"bool from number", [&] { data.getBoolean("one"); }, "Type mismatch for one: expected boolean."},
      {"string from number", [&] { data.getString("one"); }, "Type mismatch for one: expected string."},
      {"wide from object", [&] { data.getWideString("obj"); }, "Type mismatch for obj: expected string."},
      {"uint32 negative", [&] { data.getUInt32("neg"); }, "Type mismatch for neg: expected uint32_t."},
      {"uint32 beyond", [&] { data.getUInt32("u33"); }, "Type mismatch for u33: expected uint32_t."},
      {"uint64 negative", [&] { data.getUInt64("neg"); }, "Type mismatch for neg: expected unsigned int 64."},
      {"uint64 from double", [&] { data.getUInt64("timeout"); },
       "Type mismatch for timeout: expected unsigned int 64."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const YTException e = Thrown(c.read);
    EXPECT_EQ(e.code(), -2001);
    EXPECT_STREQ(e.what(), c.message);
  }
}

TEST(StructuredDataRead, MismatchMessageIsCutAt99Bytes) {
  const std::string key(120, 'k');
  StructuredData data(("{\"" + key + "\": \"text\"}").c_str());
  const YTException e = Thrown([&] { data.getInteger(key); });
  EXPECT_EQ(std::string(e.what()), ("Type mismatch for " + key).substr(0, 99));
}

TEST(StructuredDataRead, ArrayIntegerFindsTheFirstObjectElementHoldingTheSecondKey) {
  StructuredData data(R"({"list": [1, "x", {"m": 2}, {"n": 4}, {"n": 5}, {"s": "t"}], "scalar": 3})");
  EXPECT_EQ(data.getArrayInteger("list", "n"), 4);
  EXPECT_EQ(data.getArrayInteger("list", "absent"), 0);
  const YTException notInteger = Thrown([&] { data.getArrayInteger("list", "s"); });
  EXPECT_EQ(notInteger.code(), -2001);
  EXPECT_STREQ(notInteger.what(), "Type mismatch for s: expected integer.");
  const YTException notArray = Thrown([&] { data.getArrayInteger("scalar", "n"); });
  EXPECT_EQ(notArray.code(), -2001);
  EXPECT_STREQ(notArray.what(), "Type mismatch for scalar: expected array.");
}

TEST(StructuredDataRead, ARootThatIsNotAnObjectHasNoMembers) {
  StructuredData data("[1, 2]");
  EXPECT_FALSE(data.hasItem("0"));
  EXPECT_EQ(data.getInteger("a"), 0);
  EXPECT_EQ(Thrown([&] { data.getItem("a"); }).code(), -2005);
  EXPECT_EQ(data.serialize(), "[1,2]");
}

TEST(StructuredDataWrite, AppendedMembersFollowTheExistingOnes) {
  StructuredData data(R"({"a": 1})");
  data.addItem("a", 2);
  data.addItem("text", "x");
  data.addItem("", "");
  EXPECT_EQ(data.getInteger("a"), 1);
  EXPECT_EQ(data.serialize(), R"({"a":1,"a":2,"text":"x","":""})");
}

TEST(StructuredDataWrite, CompactTextWithOnlyQuoteBackslashAndControlsEscaped) {
  StructuredData data(R"({"s": "q\"b\\c\u0001\u001f\b\f\n\r\t/\u00e9\u007f", "n": [1, -2, 0.1, 1e300, 2.5e-8],
      "o": {"k": null, "b": false}})");
  EXPECT_EQ(data.serialize(),
            "{\"s\":\"q\\\"b\\\\c\\u0001\\u001F\\b\\f\\n\\r\\t/\xC3\xA9\x7F\",\"n\":[1,-2,0.1,1e300,2.5e-8],"
            "\"o\":{\"k\":null,\"b\":false}}");
}

TEST(StructuredDataWrite, DoublesReadBackToTheSameValue) {
  for (const char* number : {"0.1", "3.141592653589793", "-1.7976931348623157e308", "5e-324"}) {
    SCOPED_TRACE(number);
    StructuredData data((std::string("{\"d\":") + number + "}").c_str());
    StructuredData again(data.serialize().c_str());
    EXPECT_EQ(again.getDouble("d"), data.getDouble("d"));
  }
}

// A number is read as the double nearest to its text, so the text sent on
// is the host's number, and reading and writing it again changes nothing.
TEST(StructuredDataWrite, NumbersKeepTheValueTheirTextGives) {
  for (const char* number : {"-1.5e-300", "18446723732036854775808", "18446723732036854775808e3",
                             "2.2250738585072011e-308", "9007199254740993", "0.30000000000000004",
                             "1.7976931348623158e308", "179769313486231580793728971405301e276", "1e-400"}) {
    SCOPED_TRACE(number);
    const StructuredData data((std::string("[") + number + "]").c_str());
    const std::string written = data.serialize();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(std::strtod(written.substr(1, written.size() - 2).c_str(), nullptr), std::strtod(number, nullptr))
        << written;
    EXPECT_EQ(StructuredData(written.c_str()).serialize(), written);
  }
}

// Beyond the range of a double a number is refused like any invalid text,
// whatever the length of its digits (none reads as infinity or as another
// number).
TEST(StructuredDataRead, NumbersBeyondTheRangeOfADoubleAreInvalid) {
  for (const char* number : {"1e309", "-1e309", "2222222222222222222222222222222221e308",
                             "2222222222222222222222222222222221e280", "-2222222222222222222222222222222221e280"}) {
    SCOPED_TRACE(number);
    try {
      StructuredData data((std::string("[") + number + "]").c_str());
      ADD_FAILURE() << "read as " << data.serialize();
    } catch (const YTException& failure) {
      EXPECT_STREQ(failure.what(), "JSON is invalid.");
    }
  }
}

// Integers keep their kind: those of 64 bits read back exactly, and one
// beyond 64 bits becomes the nearest double.
TEST(StructuredDataRead, IntegersKeepTheirExactValue) {
  const StructuredData data(
      R"({"small": -2147483648, "large": 18446744073709551615, "negative": -9223372036854775808,)"
      R"( "beyond": 18446744073709551616})");
  EXPECT_EQ(data.serialize(),
            R"({"small":-2147483648,"large":18446744073709551615,"negative":-9223372036854775808,)"
            R"("beyond":18446744073709553000.0})");
}

TEST(StructuredDataWrite, ACopiedValueBecomesAnIndependentDocument) {
  std::unique_ptr<StructuredData> source =
      std::make_unique<StructuredData>(R"({"body": "h\u00e9llo", "obj": {"a": [1, {"b": "c"}]}})");
  StructuredData text(source->getItem("body"));
  StructuredData object(source->getItem("obj"));
  source.reset();
  EXPECT_EQ(text.serialize(), "\"h\xC3\xA9llo\"");
  EXPECT_EQ(object.serialize(), R"({"a":[1,{"b":"c"}]})");
}

TEST(StructuredDataException, CopiesCodeAndMessage) {
  const YTException original(-2001, "m");
  const YTException copy = original;
  EXPECT_EQ(copy.code(), -2001);
  EXPECT_STREQ(copy.what(), "m");
}

TEST(ErrorResult, IsCompactWithTheMessageCopiedLiterally) {
  EXPECT_EQ(webservice::buildErrorJson("JSON is invalid.", std::nullopt),
            R"({"warnings":[],"errorCode":-5,"errorMessage":"JSON is invalid."})");
  EXPECT_EQ(webservice::buildErrorJson("100% \"sure\" %s\\ \n", std::nullopt),
            R"({"warnings":[],"errorCode":-5,"errorMessage":"100% \"sure\" %s\\ \n"})");
}

TEST(ErrorResult, CarriesTheAnswerBodyOfAFailedHttpStatus) {
  EXPECT_EQ(webservice::buildErrorJson("HTTP status 500 (Internal Server Error).", "{\"e\":\"x\"}"s),
            R"({"warnings":[],"errorCode":-5,"errorMessage":"HTTP status 500 (Internal Server Error).",)"
            R"("responseBody":"{\"e\":\"x\"}"})");
}
