// What libtarnwick.so makes when it is loaded: the mutex "zip4", there for as
// long as the library is loaded in the process.
#include <gtest/gtest.h>

#include <memory>

#include "support/named_mutex.h"
#include "testing/environment.h"

namespace {

TEST(LibraryLoadTest, TheMutexZip4ExistsWhileTheLibraryIsLoaded) {
  testkit::PrivateTemp temp;
  EXPECT_FALSE(NamedMutex("zip4", false, 0).Existed());
  auto library = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
  EXPECT_TRUE(NamedMutex("zip4", false, 0).Existed());
  library.reset();
  EXPECT_FALSE(NamedMutex("zip4", false, 0).Existed());
}

}  // namespace
