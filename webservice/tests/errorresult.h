#pragma once
// Reads an error result the way a host would and checks its fixed shape.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace strandeltest {

struct ErrorResult {
  std::string message;
  std::optional<std::string> responseBody;
};

// The members of an error result, after checking that it starts with
// "warnings" (empty), "errorCode" (-5) and "errorMessage" in that order.
inline ErrorResult ReadErrorResult(const std::string& text) {
  ErrorResult result;
  rapidjson::Document document;
  document.Parse(text.c_str());
  EXPECT_FALSE(document.HasParseError()) << text;
  if (document.HasParseError() || !document.IsObject() || document.MemberCount() < 3) {
    ADD_FAILURE() << "not an error result: " << text;
    return result;
  }
  auto member = document.MemberBegin();
  EXPECT_STREQ(member->name.GetString(), "warnings");
  EXPECT_TRUE(member->value.IsArray() && member->value.Empty());
  ++member;
  EXPECT_STREQ(member->name.GetString(), "errorCode");
  EXPECT_TRUE(member->value.IsInt() && member->value.GetInt() == -5);
  ++member;
  EXPECT_STREQ(member->name.GetString(), "errorMessage");
  if (member->value.IsString()) {
    result.message.assign(member->value.GetString(), member->value.GetStringLength());
  }
  ++member;
  if (member != document.MemberEnd() && std::string(member->name.GetString()) == "responseBody" &&
      member->value.IsString()) {
    result.responseBody.emplace(member->value.GetString(), member->value.GetStringLength());
  }
  return result;
}

}  // namespace strandeltest
