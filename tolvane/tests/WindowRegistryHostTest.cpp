// The engine library lets a host find the windows it opens: it exports the
// registry of its own copy of the window layer.
#include <gtest/gtest.h>

#include "HostWindowRegistry.h"
#include "platform/window.h"

namespace {

TEST(WindowRegistryHostTest, TheLibraryExportsTheRegistryOfItsOwnWindows) {
  platform::WindowRegistry* registry = hostwindows::LibraryRegistry();
  ASSERT_NE(registry, nullptr);
  // The library's copy, not the host's.
  EXPECT_NE(registry, platform::ThisCopysWindowRegistry());
  EXPECT_TRUE(registry->Open().empty());
  // Added to the host's copy, its windows count among the host's.
  platform::AddWindowRegistry(registry);
  EXPECT_TRUE(platform::OpenWindows().empty());
}

}  // namespace
