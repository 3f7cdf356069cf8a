/*
 * Checks the COM building blocks: GUID texts, movable global memory, clipboard format numbers and
 * the release of storage media. GUIDs are turned to text and back, and malformed texts must give
 * no value. Memory handles are followed from allocation through locking to freeing, and the media
 * test builds on them to show who frees the memory a medium carries. Each test frees what it
 * allocates, either itself or through ReleaseStgMedium.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com.h"

namespace {

TEST(ComBasicsTest, GuidTextIsUpperCaseWithBracesAndReadsBack) {
  // The first three fields print as whole numbers, the eight bytes in their order, with the first
  // two of them forming the fourth group.
  const platform::GUID guid{0xCED35248, 0x6B96, 0x4B03, {0xBB, 0xEF, 0xCF, 0x0A, 0x8F, 0x39, 0x0D, 0xCC}};
  EXPECT_EQ(platform::GuidToString(guid), "{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}");
  EXPECT_EQ(platform::GuidToString(platform::IID_IShellExtInit), "{000214E8-0000-0000-C000-000000000046}");
  EXPECT_EQ(platform::GuidFromString("{ced35248-6b96-4b03-bbef-cf0a8f390dcc}"), guid);
  EXPECT_EQ(platform::GuidFromString(platform::GuidToString(platform::IID_IClassFactory)), platform::IID_IClassFactory);
}

TEST(ComBasicsTest, MalformedGuidTextsAreRefused) {
  // Each text fails in its own way: empty, no braces, a digit short, a digit too many, a digit or
  // a plus for a dash, a letter beyond F early or at the very end, and round brackets.
  const char* texts[] = {
      "",
      "CED35248-6B96-4B03-BBEF-CF0A8F390DCC",
      "{CED35248-6B96-4B03-BBEF-CF0A8F390DC}",
      "{CED35248-6B96-4B03-BBEF-CF0A8F390DCCC}",
      "{CED35248-6B96-4B03-BBEFCCF0A8F390DCC}",
      "{CED35248+6B96-4B03-BBEF-CF0A8F390DCC}",
      "{CED3524G-6B96-4B03-BBEF-CF0A8F390DCC}",
      "{CED35248-6B96-4B03-BBEF-CF0A8F390DCZ}",
      "(CED35248-6B96-4B03-BBEF-CF0A8F390DCC)",
  };
  for (const char* text : texts) EXPECT_FALSE(platform::GuidFromString(text).has_value()) << text;
}

TEST(ComBasicsTest, GlobalMemoryKeepsItsSizeAndCountsLocks) {
  platform::HGLOBAL memory = platform::GlobalAlloc(platform::GHND, 24);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(platform::GlobalSize(memory), 24u);
  auto* bytes = static_cast<unsigned char*>(platform::GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  // GHND asks for zeroed memory.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Eight bytes take the seven letters and the closing null.
  std::memcpy(bytes, "printer", 8);
  EXPECT_EQ(platform::GlobalLock(memory), bytes);
  // Two locks are held here. The first unlock leaves one and answers TRUE, the second leaves none
  // and answers FALSE, as does a third with nothing to undo.
  EXPECT_TRUE(platform::GlobalUnlock(memory));
  EXPECT_FALSE(platform::GlobalUnlock(memory));
  EXPECT_FALSE(platform::GlobalUnlock(memory));
  EXPECT_STREQ(static_cast<const char*>(platform::GlobalLock(memory)), "printer");
  platform::GlobalUnlock(memory);
  EXPECT_EQ(platform::GlobalFree(memory), nullptr);

  // A block of no bytes still has a handle, which must be freed like any other.
  platform::HGLOBAL empty = platform::GlobalAlloc(platform::GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(platform::GlobalSize(empty), 0u);
  platform::GlobalFree(empty);
  EXPECT_EQ(platform::GlobalSize(nullptr), 0u);
  EXPECT_EQ(platform::GlobalLock(nullptr), nullptr);
}

TEST(ComBasicsTest, ClipboardFormatsDependOnTheNameAlone) {
  const platform::UINT format = platform::RegisterClipboardFormat("PrinterFriendlyName");
  // Registered formats have the range 0xC000 to 0xFFFF; 0 reports failure, as for the empty name
  // below.
  EXPECT_GE(format, 0xC000u);
  EXPECT_LE(format, 0xFFFFu);
  EXPECT_EQ(platform::RegisterClipboardFormat("printerfriendlyname"), format);
  EXPECT_NE(platform::RegisterClipboardFormat("Shell IDList Array"), format);
  EXPECT_EQ(platform::RegisterClipboardFormat(""), 0u);
}

// Counts references without deleting itself, so it can live on the stack and be read after its
// last Release.
class CountingUnknown : public platform::IUnknown {
 public:
  platform::HRESULT QueryInterface(platform::REFIID, void**) override { return platform::E_NOINTERFACE; }
  platform::ULONG AddRef() override { return ++count; }
  platform::ULONG Release() override { return --count; }
  platform::ULONG count = 1;
};

TEST(ComBasicsTest, ReleasingAMediumFreesItsMemoryOrReleasesItsOwner) {
  platform::STGMEDIUM owned{platform::TYMED_HGLOBAL, platform::GlobalAlloc(platform::GHND, 8), nullptr};
  platform::ReleaseStgMedium(&owned);  // the leak checker sees the memory go
  EXPECT_EQ(owned.hGlobal, nullptr);
  EXPECT_EQ(owned.tymed, platform::TYMED_NULL);

  CountingUnknown owner;
  platform::HGLOBAL memory = platform::GlobalAlloc(platform::GHND, 8);
  // A medium with an owner only lends its memory: releasing it takes one reference off the owner,
  // 1 to 0, and leaves the block for the test to free.
  platform::STGMEDIUM lent{platform::TYMED_HGLOBAL, memory, &owner};
  platform::ReleaseStgMedium(&lent);
  EXPECT_EQ(owner.count, 0u);
  EXPECT_EQ(platform::GlobalSize(memory), 8u);  // still the owner's
  platform::GlobalFree(memory);
}

}  // namespace
