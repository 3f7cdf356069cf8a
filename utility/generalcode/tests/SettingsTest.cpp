/*
 * Checks a settings object that keeps bool, int and string values under numeric identifiers. It
 * can be read in two ways: the Get...Property calls answer false on failure and leave the output
 * alone, while the typed getters throw. Strings are handed out as heap objects that the caller
 * deletes, and a slot that already holds one has it released first, so a slot must start as null
 * or with a live object. The last tests cover which objects are accepted as the library's own and
 * that the string factories copy their text.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>

#include "generalcode/KvString.h"
#include "generalcode/TolvaneSettings.h"

namespace {

using namespace GeneralCode;

// Counts its destructions, so a test can see that a handle released it.
class CountedString : public IKvString {
 public:
  explicit CountedString(int* destroyed) : destroyed_(destroyed) {}
  ~CountedString() override { ++*destroyed_; }
  const char* GetString() override { return "old"; }

 private:
  // Points to a counter owned by the test, which must outlive this object.
  int* destroyed_;
};

// The slot starts as null because the getter releases whatever it finds there. The text is copied
// before the object is deleted.
std::string ReadString(TolvaneSettings& s, int id) {
  IKvString* text = nullptr;
  EXPECT_TRUE(s.GetStringProperty(id, &text));
  std::string value = text != nullptr ? text->GetString() : "<null>";
  delete text;
  return value;
}

TEST(SettingsTest, FreshObjectHoldsTheDefaults) {
  TolvaneSettings s;
  EXPECT_EQ(ReadString(s, 7301), "FATAL");
  EXPECT_EQ(ReadString(s, 7294), "");
  EXPECT_EQ(ReadString(s, 7300), "");
  EXPECT_EQ(ReadString(s, 7323), "");
  // Starts as true, so the false below must have been written by the getter.
  bool flag = true;
  EXPECT_TRUE(s.GetBoolProperty(7322, &flag));
  EXPECT_FALSE(flag);
  EXPECT_EQ(s.GetString(7301), "FATAL");
  EXPECT_FALSE(s.GetBool(7322));
}

TEST(SettingsTest, IdentifiersOutsideTheListAreRefusedEverywhere) {
  TolvaneSettings s;
  // 7295 lies between the valid 7294 and 7300, so the identifiers are a list with gaps and not a
  // range.
  for (int id : {200, 0, -1, 7295, 7324}) {
    EXPECT_FALSE(s.SetBoolProperty(id, true)) << id;
    EXPECT_FALSE(s.SetIntProperty(id, 1)) << id;
    EXPECT_FALSE(s.SetStringProperty(id, "x")) << id;
    // The outputs get recognisable values, to show that a refused call does not write to them.
    bool b = true;
    int i = 42;
    IKvString* text = nullptr;
    EXPECT_FALSE(s.GetBoolProperty(id, &b));
    EXPECT_FALSE(s.GetIntProperty(id, &i));
    EXPECT_FALSE(s.GetStringProperty(id, &text));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(IsValidSettingsPropertyId(id));
    try {
      s.GetString(id);
      ADD_FAILURE() << "no error for " << id;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid TolvaneSettings property id");
    }
  }
}

TEST(SettingsTest, EachSetterStoresItsOwnType) {
  TolvaneSettings s;
  ASSERT_TRUE(s.SetStringProperty(7294, "/data/us"));
  // A null text is refused and the value stored before it stays.
  EXPECT_FALSE(s.SetStringProperty(7294, nullptr));
  EXPECT_EQ(ReadString(s, 7294), "/data/us");

  // This identifier held a string by default. The type belongs to the stored value, not to the
  // identifier, so the last setter decides which getters succeed.
  ASSERT_TRUE(s.SetIntProperty(7300, 5));
  int i = 0;
  EXPECT_TRUE(s.GetIntProperty(7300, &i));
  EXPECT_EQ(i, 5);
  bool b = true;
  EXPECT_FALSE(s.GetBoolProperty(7300, &b));
  EXPECT_TRUE(b);
  // A stored value of another type answers false instead of raising.
  IKvString* text = nullptr;
  EXPECT_FALSE(s.GetStringProperty(7300, &text));
  EXPECT_EQ(text, nullptr);
  // The typed getter reports the same mismatch by throwing, where GetStringProperty answered
  // false.
  EXPECT_THROW(s.GetString(7300), std::bad_any_cast);
  EXPECT_EQ(s.GetInt(7300), 5);

  ASSERT_TRUE(s.SetBoolProperty(7322, true));
  EXPECT_TRUE(s.GetBool(7322));
}

TEST(SettingsTest, HandleReleasesTheStringItHeld) {
  TolvaneSettings s;
  int destroyed = 0;
  IKvString* slot = new CountedString(&destroyed);
  ASSERT_TRUE(s.GetStringProperty(7301, &slot));
  // The old object was destroyed exactly once, by the getter, so the test must not delete it
  // again.
  EXPECT_EQ(destroyed, 1);
  EXPECT_STREQ(slot->GetString(), "FATAL");
  IKvString* first = slot;
  ASSERT_TRUE(s.GetStringProperty(7300, &slot));
  EXPECT_NE(slot, first);
  EXPECT_STREQ(slot->GetString(), "");
  delete slot;
}

TEST(SettingsTest, OnlyTheEnginesOwnObjectIsAccepted) {
  // Implements the full interface, yet is refused: sharing the base class is not enough to be
  // accepted.
  class HostSettings : public ITolvaneSettings {
   public:
    bool SetBoolProperty(int, bool) override { return false; }
    bool SetIntProperty(int, int) override { return false; }
    bool SetStringProperty(int, const char*) override { return false; }
    bool GetBoolProperty(int, bool*) override { return false; }
    bool GetIntProperty(int, int*) override { return false; }
    bool GetStringProperty(int, IKvString**) override { return false; }
  };
  HostSettings foreign;
  EXPECT_EQ(AsTolvaneSettings(&foreign), nullptr);
  EXPECT_EQ(AsTolvaneSettings(nullptr), nullptr);
  std::unique_ptr<ITolvaneSettings> own(CreateTolvaneSettings());
  EXPECT_EQ(AsTolvaneSettings(own.get()), own.get());
}

TEST(KvStringTest, FactoriesCopyTheText) {
  std::string source = "1 Main St";
  KvStringHandle a = CreateKvStringFromStdString(source);
  // Changes the source after the call; a handle that merely pointed at it would now read "2 Main
  // St".
  source[0] = '2';
  EXPECT_STREQ(a->GetString(), "1 Main St");
  KvStringHandle b = CreateKvStringFromChars("");
  EXPECT_STREQ(b->GetString(), "");
}

}  // namespace
