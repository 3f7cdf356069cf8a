// Numbers of geographic texts read the same whatever the process locale:
// under a locale whose decimal mark is a comma, "39.78" stays 39.78.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>

#include "geodata/GeoPostalPointsData.h"
#include "geodata/GeoText.h"
#include "testing/environment.h"
#include "testing/geocode_cas.h"
#include "testing/process.h"
#include "testing/tempdir.h"

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Sets LC_NUMERIC to a locale whose decimal mark is a comma while it lives,
// then gives the process its numeric locale back. Where the locale is not
// installed it is made from the system's locale sources into a temporary
// folder that LOCPATH names for that time.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    if (!Set()) {
      testkit::RunProgram({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8", folder_.Join(kCommaLocale)});
      locpath_.emplace("LOCPATH", folder_.path());
      Set();
    }
  }
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool active() const { return std::string_view(std::localeconv()->decimal_point) == ","; }

 private:
  static bool Set() { return std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr; }

  std::string saved_;
  testkit::TempDir folder_;
  std::optional<testkit::ScopedEnv> locpath_;
};

TEST(GeoTextTest, NumbersReadAlikeUnderACommaDecimalLocale) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"39.78", 39.78f}, {"  -74.0060", -74.006f}, {"+1.5e2", 150.0f}, {".5", 0.5f},
      {"12", 12.0f},     {"40.7128 N", 40.7128f},  {"39,78", 39.0f},   {"", 0.0f},
      {"-", 0.0f},       {"x1.5", 0.0f},           {"1e99", 0.0f},
  };
  CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a comma decimal mark can be made on this machine";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(GeoData::ParseFloatOrZero(c.text), c.value);
  }
}

TEST(GeoTextTest, ALineUnderACommaDecimalLocaleKeepsItsFractions) {
  testkit::geocode::GeoLine line;
  line.zip = "12345";
  line.latitude = "39.78";
  line.longitudeWest = "104.9903";
  CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a comma decimal mark can be made on this machine";
  GeoData::US::GeoPostalPointsData record;
  record.ParseLine(testkit::geocode::BuilderLine(line));
  EXPECT_FLOAT_EQ(record.Latitude, 39.78f);
  EXPECT_FLOAT_EQ(record.Longitude, -104.9903f);
}

}  // namespace
