// What libtarnwick.so makes when it is loaded: the mutex "zip4", there for as
// long as the library is loaded in the process; and what it gives back when
// it unloads.
#include <ace/Log_Priority.h>
#include <ace/Log_Record.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tarnwick/tarnwick.h"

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

// ACE keeps only pointers to the names of the priorities. The library's
// names live in its own image: once it unloads, ACE has the names it had
// before, and a later line of ACE's naming its priority reads no freed text.
TEST(LibraryLoadTest, UnloadingTheLibraryGivesAceBackItsPriorityNames) {
  testkit::PrivateTemp temp;
  const char* const before = ACE_Log_Record::priority_name(LM_ERROR);
  const std::string beforeText = before;
  auto library = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  EXPECT_EQ(library->Function<int(ZIP4_PARM*)>("z4adrinq")(&parm), 2);
  EXPECT_STREQ(ACE_Log_Record::priority_name(LM_ERROR), "ACE_ERROR");
  EXPECT_NE(ACE_Log_Record::priority_name(LM_ERROR), before);
  library.reset();
  EXPECT_EQ(ACE_Log_Record::priority_name(LM_ERROR), before);
  EXPECT_EQ(ACE_Log_Record::priority_name(LM_ERROR), beforeText);
}

}  // namespace
