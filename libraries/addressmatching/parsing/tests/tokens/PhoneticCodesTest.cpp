#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SampleTable.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/PhoneticCodes.h"
#include "platform/clock.h"

namespace {

using namespace AddressMatching::Parsing;
using sampletable::LoadSample;

TEST(PhoneticCodesTest, CodeModesKeepVowelsDifferently) {
  // Every code of the word; a vowel after the first code only in mode 1.
  EXPECT_EQ(BuildPhoneticCode("MAIN", 0), "MN");
  EXPECT_EQ(BuildPhoneticCode("MAIN", 1), "MAN");
  EXPECT_EQ(BuildPhoneticCode("OAK", 0), "AK");
  EXPECT_EQ(BuildPhoneticCode("OAK", 1), "AK");
  EXPECT_EQ(BuildPhoneticCode("THOMAS", 0)[0], 'T');
  EXPECT_EQ(BuildPhoneticCode("CHURCH", 0), "cRc");
  EXPECT_EQ(BuildPhoneticCode("SMITH", 0), "SMt");
  // Digits come through, punctuation does not.
  EXPECT_EQ(BuildPhoneticCode("12B", 0), "12B");
  EXPECT_EQ(BuildPhoneticCode("A-1", 1), "A1");
  EXPECT_EQ(BuildPhoneticCode("", 1), "");
}

TEST(PhoneticCodesTest, AdapterSlots) {
  std::string out = "old";
  AddressMatching::DataTypes::CNarrowStringPhoneticAdapter adapter(out, 0);
  EXPECT_FALSE(adapter.HasKey());
  adapter.Reset();
  EXPECT_EQ(out, "");
  adapter.AddVowel();
  adapter.AddSH();
  adapter.AddCH();
  adapter.AddTH();
  adapter.AddVowel();
  adapter.AddOtherChar('7');
  adapter.AddOtherChar(' ');
  adapter.AddOtherChar('.');
  adapter.AddOtherChar('\x01');
  EXPECT_EQ(out, "AXct7");
}

TEST(PhoneticCodesTest, TableWordsAreCachedPerMode) {
  LoadSample();
  CPhoneticCodeCache cache;
  const CParseToken main("MAIN");
  EXPECT_EQ(cache.GetTokenCode(main, 0), "MN");
  EXPECT_EQ(cache.GetTokenCode(main, 1), "MAN");
  EXPECT_EQ(cache.GetCachedCount(0), 1u);
  EXPECT_EQ(cache.GetCachedCount(1), 1u);
  // AVE is coded as the text its key stands for, in the key's form.
  EXPECT_EQ(cache.GetTokenCode(CParseToken("ave"), 0), BuildPhoneticCode("AVE", 0));
  EXPECT_EQ(cache.GetCachedCount(0), 2u);

  // Words outside the table, and other modes, are never cached.
  EXPECT_EQ(cache.GetTokenCode(CParseToken("XYZZY"), 0), BuildPhoneticCode("XYZZY", 0));
  EXPECT_EQ(cache.GetTokenCode(CParseToken("12"), 0), "12");
  EXPECT_EQ(cache.GetTokenCode(main, 2), BuildPhoneticCode("MAIN", 2));
  EXPECT_EQ(cache.GetCachedCount(0), 2u);

  CAvailableTokenList tokens;
  tokens.Reserve(2);
  tokens.Append(std::make_shared<CParseToken>("MAIN"));
  tokens.Append(std::make_shared<CParseToken>("OAK"));
  EXPECT_EQ(cache.GetListCode(tokens, 0), "MNAK");
  EXPECT_EQ(cache.GetListCode(CAvailableTokenList(), 0), "");

  cache.ClearCodeCaches();
  EXPECT_EQ(cache.GetCachedCount(0), 0u);
  EXPECT_EQ(cache.GetCachedCount(1), 0u);
}

TEST(PhoneticCodesTest, AKeyOfFormZeroAndThePlainKeyOfItsIdKeepTheirOwnCodes) {
  // QUILL's key of form zero stands for MOSS: the two keys share an id but
  // not a text, so whichever is coded first must not decide the other's code.
  const sampletable::WrittenCas& file = LoadSample(sampletable::SampleWithZeroFormsElsewhere());
  const std::int32_t id = file.Id("QUILL");
  constexpr std::uint8_t kPlain = 255, kZero = 254;
  auto tokenOf = [id](std::uint8_t form) {
    CParseToken token;
    token.SetKey(AddressMatching::DataFiles::CNormStringKey(id, form));
    return token;
  };
  auto codeOf = [](std::uint8_t form, int mode) { return BuildPhoneticCode(form == kPlain ? "QUILL" : "MOSS", mode); };
  struct Case {
    std::uint8_t first;
    int mode;
  };
  const Case cases[] = {{kPlain, 0}, {kZero, 0}, {kPlain, 1}, {kZero, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first form " << int{c.first} << ", mode " << c.mode);
    ASSERT_NE(codeOf(kPlain, c.mode), codeOf(kZero, c.mode));
    CPhoneticCodeCache cache;
    const std::uint8_t second = c.first == kPlain ? kZero : kPlain;
    EXPECT_EQ(cache.GetTokenCode(tokenOf(c.first), c.mode), codeOf(c.first, c.mode));
    EXPECT_EQ(cache.GetTokenCode(tokenOf(second), c.mode), codeOf(second, c.mode));
    EXPECT_EQ(cache.GetTokenCode(tokenOf(c.first), c.mode), codeOf(c.first, c.mode));
    EXPECT_EQ(cache.GetCachedCount(c.mode), 2u);
  }
}

TEST(PhoneticCodesTest, IdleCodesArePurgedOnALaterMiss) {
  LoadSample();
  CPhoneticCodeCache cache;
  // The time of the last purge is shared by every cache of the process and
  // an earlier cache may have set it: the hand-driven clock starts now, so
  // that it never stands before that time.
  platform::SetManualClock(platform::UnixTimeNow());
  cache.GetTokenCode(CParseToken("MAIN"), 0);
  cache.GetTokenCode(CParseToken("OAK"), 0);
  platform::AdvanceManualClock(30000);
  cache.GetTokenCode(CParseToken("OAK"), 0);  // a hit keeps OAK fresh
  platform::AdvanceManualClock(40000);
  EXPECT_EQ(cache.GetCachedCount(0), 2u);  // idle MAIN survives until the next miss
  cache.GetTokenCode(CParseToken("ELM"), 0);
  EXPECT_EQ(cache.GetCachedCount(0), 2u);  // MAIN went, ELM came
  cache.GetTokenCode(CParseToken("ELM"), 1);
  EXPECT_EQ(cache.GetCachedCount(1), 1u);
  platform::ClearManualClock();
}

TEST(PhoneticCodesTest, ManyThreadsShareTheCaches) {
  LoadSample();
  CPhoneticCodeCache cache;
  std::vector<std::string> codes(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    threads.emplace_back([&, i] {
      const CParseToken token(i % 2 == 0 ? "MAIN" : "OAK");
      for (int k = 0; k < 50; ++k) codes[i] = cache.GetTokenCode(token, static_cast<int>(i % 2));
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], i % 2 == 0 ? "MN" : "AK");
}

}  // namespace
