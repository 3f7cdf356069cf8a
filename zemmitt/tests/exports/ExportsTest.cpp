// The library as a host loads it: the z4 exports and their STD twins are
// plain C symbols; nothing internal is visible.
#include <gtest/gtest.h>

#include <cstring>

#include "testing/environment.h"
#include "z4/z4.h"

namespace {

TEST(Exports, GetErrorAndItsTwinAnswerFromTheLoadedLibrary) {
  testkit::LoadedLibrary library(OSTREL_LIB_ZEMMITT);
  auto* geterror = library.Function<int(Z4_ERROR*)>("z4geterror");
  auto* geterrorStd = library.Function<int(Z4_ERROR*)>("z4geterrorSTD");
  Z4_ERROR error;
  std::memset(&error, 0x5A, sizeof error);
  EXPECT_EQ(geterror(&error), 0);
  const Z4_ERROR zero{};
  EXPECT_EQ(std::memcmp(&error, &zero, sizeof error), 0);
  std::memset(&error, 0x5A, sizeof error);
  EXPECT_EQ(geterrorStd(&error), 0);
  EXPECT_EQ(std::memcmp(&error, &zero, sizeof error), 0);
  EXPECT_EQ(geterror(nullptr), 0);
}

TEST(Exports, InternalsStayHidden) {
  testkit::LoadedLibrary library(OSTREL_LIB_ZEMMITT);
  EXPECT_EQ(library.Symbol("_ZN7zemmitt14set_last_errorEiiPKc"), nullptr);
  EXPECT_EQ(library.Symbol("_ZN7zemmitt10config_getEPKci"), nullptr);
  EXPECT_EQ(library.Symbol("set_last_error"), nullptr);
}

}  // namespace
