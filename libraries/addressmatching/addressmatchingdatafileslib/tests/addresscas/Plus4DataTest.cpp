#include <gtest/gtest.h>

#include <utility>

#include "datafiles/Plus4Data.h"
#include "testing/bytes.h"
#include "testing/packed_numbers.h"

namespace {

using AddressMatching::DataFiles::CDataSourceBuffer;
using AddressMatching::DataFiles::CPlus4Data;
using ErrorHandling::CGenericError;

// The fixed head of a record: type, route, county, district, finance number
// and the flag word.
testkit::BitWriter& Head(testkit::BitWriter& w, unsigned type, unsigned route, unsigned flags) {
  // The widths add up to 65 bits (3 + 13 + 12 + 7 + 20 + 10), so a record without optional fields
  // fills nine bytes once aligned. County 17, district 3 and finance number 1234 are the same for
  // every caller.
  return w.Bits(type, 3).Bits(route, 13).Bits(17, 12).Bits(3, 7).Bits(1234, 20).Bits(flags, 10);
}

// Decodes the first record of the bits.
bool Decode(const testkit::BitWriter& bits, CPlus4Data& record) {
  // The open is checked with EXPECT because a fatal gtest assertion cannot stand in a function
  // that returns a value.
  CDataSourceBuffer buffer;
  EXPECT_FALSE(buffer.Open(bits.bytes().data(), bits.bytes().size()).IsError());
  return record.ReadFromBuffer(buffer);
}

TEST(Plus4DataTest, TheEndMarkEndsTheWalkAndClears) {
  testkit::BitWriter w;
  w.Bits(6, 3).AlignToByte();
  CPlus4Data record;
  record.carrierRoute = "C001";
  record.financeCode = 5;
  EXPECT_FALSE(Decode(w, record));
  EXPECT_EQ(record.recordType, CPlus4Data::EndOfData);
  EXPECT_TRUE(record.carrierRoute.empty());
  EXPECT_EQ(record.financeCode, 5);  // the finance key is not the record's to clear
}

TEST(Plus4DataTest, CarrierRouteNumbers) {
  const std::pair<unsigned, const char*> routes[] = {{999, ""}, {1000, "B000"}, {3012, "R012"}, {5999, "G999"},
                                                     {6000, ""}};
  for (const auto& [number, text] : routes) {
    testkit::BitWriter w;
    Head(w, 4, number, 0).AlignToByte();
    CPlus4Data record;
    ASSERT_TRUE(Decode(w, record));
    EXPECT_EQ(record.carrierRoute, text) << number;
  }
  // Decoded over the record before: the new route alone, or none.
  CPlus4Data reused;
  for (const auto& [number, text] : routes) {
    testkit::BitWriter w;
    Head(w, 4, number, 0).AlignToByte();
    ASSERT_TRUE(Decode(w, reused));
    EXPECT_EQ(reused.carrierRoute, text) << number << " over the record before";
  }
}

TEST(Plus4DataTest, FlagWordZeroLeavesTheOptionalFieldsAtTheirNoneValues) {
  testkit::BitWriter w;
  Head(w, 2, 4001, 0).AlignToByte();
  CPlus4Data record;
  ASSERT_TRUE(Decode(w, record));
  EXPECT_EQ(record.recordType, CPlus4Data::TypeH);
  EXPECT_EQ(record.carrierRoute, "C001");
  EXPECT_EQ(record.county, 17);
  EXPECT_EQ(record.GetCongressionalDistrictText(), "03");
  EXPECT_EQ(record.GetFinanceNumberText(), "001234");
  // An absent add-on reads as -2 and an absent secondary code as -1, which keeps them apart from a
  // real 0.
  EXPECT_EQ(record.addOnLow, -2);
  EXPECT_EQ(record.addOnHigh, -2);
  EXPECT_EQ(record.secondaryCode, -1);
  EXPECT_TRUE(record.nameKeys.IsEmpty());
  EXPECT_TRUE(record.primaryRange.IsEmpty());
  EXPECT_TRUE(record.IsHighRiseDefault());
  EXPECT_FALSE(record.IsHighRiseExact());
}

TEST(Plus4DataTest, EveryOptionalFieldInStreamOrder) {
  testkit::BitWriter w;
  // All ten flag bits are on, so every field below must follow in this order; one bit too many or
  // too few would shift everything behind it.
  Head(w, 5, 1001, 0x3FF);
  w.Bit(true).Bits(10, 14).Bits(20, 14);            // add-on 0010-0020
  testkit::PackedNumberWriter(w).RangeHead(1, true);  // primary 100 to 198 even
  testkit::PackedNumberWriter(w).Plain(100);
  testkit::PackedNumberWriter(w).Plain(198);
  // A key comes in three shapes: a 0 bit and a 24-bit id without a form, bits 1 0 and a 24-bit id
  // with form 0, or bits 1 1 and 32 bits with the id above a form byte.
  w.Bits(77, 16).Bit(false).Bits(1000600, 24);      // first key: no form
  w.Bits(88, 16).Bit(true).Bit(false).Bits(1000601, 24);  // second key: form 0
  // With false only one number follows, and it serves as both ends of the range, hence "5 to 5
  // Both" below.
  testkit::PackedNumberWriter(w).RangeHead(0, false);     // secondary 5
  testkit::PackedNumberWriter(w).Plain(5);
  w.Bits(300, 12);                                  // secondary code
  w.Bits(4, 4);                                     // four name keys
  w.Bit(false).Bits(1000602, 24);
  w.Bit(true).Bit(false).Bits(1000603, 24);
  w.Bit(true).Bit(true).Bits((1000604u << 8) | 9u, 32);
  w.Bit(false).Bits(42, 24);
  w.AlignToByte();
  CPlus4Data record;
  ASSERT_TRUE(Decode(w, record));
  // No bits were written for these two after the head, so their values have to come out of the
  // flag word itself.
  EXPECT_EQ(record.flag8, 1);
  EXPECT_EQ(record.lacsStatus, 1);
  EXPECT_EQ(record.addOnLow, 10);
  EXPECT_EQ(record.addOnHigh, 20);
  EXPECT_EQ(record.primaryRange.Format(), "100 to 198 Even");
  EXPECT_EQ(record.firstKeyNumber, 77);
  EXPECT_EQ(record.firstKeyKeys.GetAt(0).GetId(), 1000600);
  EXPECT_TRUE(record.firstKeyKeys.GetAt(0).GetForm().IsUnset());
  EXPECT_EQ(record.secondKeyNumber, 88);
  EXPECT_EQ(record.secondKeyKeys.GetAt(0).GetForm().GetByte(), 0);
  EXPECT_EQ(record.secondaryRange.Format(), "5 to 5 Both");
  EXPECT_EQ(record.secondaryCode, 300);
  ASSERT_EQ(record.nameKeys.GetCount(), 4);
  EXPECT_EQ(record.nameKeys.GetAt(2).GetId(), 1000604);
  EXPECT_EQ(record.nameKeys.GetAt(2).GetForm().GetByte(), 9);
  EXPECT_EQ(record.nameKeys.GetAt(3).GetId(), 42);
  EXPECT_TRUE(record.IsHighRiseExact() == false && record.HasSecondaryRange());

  CPlus4Data copy;
  copy.CopyAssign(record);
  EXPECT_TRUE(copy == record);
  copy.county = 1;
  copy.secondKeyNumber = 1;
  EXPECT_TRUE(copy == record);  // neither is compared
  copy.congressionalDistrict = 1;
  EXPECT_FALSE(copy == record);
}

// Every field a record may hold, compared or not, and the finance key.
void ExpectSameRecord(const CPlus4Data& a, const CPlus4Data& b, const char* what) {
  // Equality passes over county and secondKeyNumber, so a move that lost either would go unnoticed
  // without the separate checks below.
  EXPECT_TRUE(a == b) << what;
  EXPECT_EQ(a.county, b.county) << what;
  EXPECT_EQ(a.secondKeyNumber, b.secondKeyNumber) << what;
  EXPECT_EQ(a.financeCode, b.financeCode) << what;
  EXPECT_EQ(a.financePosition, b.financePosition) << what;
  EXPECT_EQ(a.flag, b.flag) << what;
}

TEST(Plus4DataTest, AMovedRecordHoldsWhatTheRecordHeld) {
  struct Row {
    const char* what;
    void (*fill)(CPlus4Data&);
  };
  const Row rows[] = {
      {"empty", [](CPlus4Data&) {}},
      {"name keys",
       [](CPlus4Data& r) {
         r.nameKeys.AddId(1000602);
         r.nameKeys.AddId(42);
       }},
      {"carrier route longer than a short string",
       [](CPlus4Data& r) { r.carrierRoute = "C001 and a tail past the short-string buffer"; }},
      {"both key lists",
       [](CPlus4Data& r) {
         r.firstKeyNumber = 77;
         r.firstKeyKeys.AddId(1000600);
         r.secondKeyKeys.AddId(1000601);
       }},
      {"fields not compared",
       [](CPlus4Data& r) {
         r.county = 17;
         r.secondKeyNumber = 88;
       }},
      {"finance key",
       [](CPlus4Data& r) {
         r.financeCode = 5;
         r.financePosition = 900;
         r.flag = 1;
       }},
      {"everything",
       [](CPlus4Data& r) {
         r.recordType = CPlus4Data::TypeH;
         r.flag8 = 1;
         r.addOnLow = 10;
         r.addOnHigh = 20;
         r.secondaryCode = 300;
         r.nameKeys.AddId(7);
         r.carrierRoute = "R012";
         r.firstKeyKeys.AddId(8);
         r.secondKeyKeys.AddId(9);
         r.lacsStatus = 1;
         r.congressionalDistrict = 3;
         r.financeNumber = 1234;
         r.financeCode = 2;
       }},
  };
  for (const Row& row : rows) {
    CPlus4Data record;
    row.fill(record);
    // The moves take from copies, which leaves record untouched as the yardstick for both
    // construction and assignment.
    CPlus4Data source = record;
    const CPlus4Data constructed(std::move(source));
    ExpectSameRecord(constructed, record, row.what);

    // Into a record holding other keys, and back into the moved-from one.
    CPlus4Data target;
    // Key 5 and route B000 must be replaced by the assignment, not kept or added to.
    target.nameKeys.AddId(5);
    target.carrierRoute = "B000";
    target.county = 1;
    CPlus4Data second = record;
    target = std::move(second);
    ExpectSameRecord(target, record, row.what);
    second = target;
    ExpectSameRecord(second, record, row.what);
  }
}

TEST(Plus4DataTest, SingleAddOnAndShortNameKeyCounts) {
  testkit::BitWriter w;
  // The two flags in 0x042 announce an add-on and a pair of name keys. No four-bit count precedes
  // the keys, unlike in the full record above, so the flags alone must tell the decoder that there
  // are two.
  Head(w, 0, 0, 0x042);
  w.Bit(false).Bits(1234, 14);
  w.Bit(false).Bits(7, 24).Bit(false).Bits(8, 24);
  w.AlignToByte();
  CPlus4Data record;
  ASSERT_TRUE(Decode(w, record));
  EXPECT_EQ(record.addOnLow, 1234);
  EXPECT_EQ(record.addOnHigh, 1234);
  EXPECT_EQ(record.nameKeys.GetCount(), 2);
}

TEST(Plus4DataTest, TextsOfDistrictsAndRoutes) {
  CPlus4Data record;
  // District numbers are padded to two digits, 0 gives no text, and both 127 and 255 stand for
  // "AL".
  const std::pair<int, const char*> districts[] = {{0, ""}, {7, "07"}, {127, "AL"}, {255, "AL"}, {12, "12"}};
  for (const auto& [district, text] : districts) {
    record.congressionalDistrict = district;
    EXPECT_EQ(record.GetCongressionalDistrictText(), text);
  }
  record.SetCarrierRoute("R00123");
  EXPECT_EQ(record.carrierRoute, "R001");
  record.SetCarrierRoute("H1");
  EXPECT_EQ(record.carrierRoute, "H1");
}

TEST(Plus4DataTest, ASecondaryRangeMakesAHighRiseDefaultExact) {
  CPlus4Data record;
  record.recordType = CPlus4Data::TypeH;
  ASSERT_TRUE(record.IsHighRiseDefault());
  AddressMatching::DataTypes::CAddressNumber low;
  AddressMatching::DataTypes::CAddressNumber high;
  ASSERT_TRUE(low.Parse("101"));
  ASSERT_TRUE(high.Parse("199"));
  record.SetSecondaryRange(low, high, AddressMatching::DataTypes::CAddressRange::Odd);
  EXPECT_EQ(record.secondaryRange.Format(), "101 to 199 Odd");
  EXPECT_TRUE(record.IsHighRiseExact());
  EXPECT_FALSE(record.IsHighRiseDefault());
}

TEST(Plus4DataTest, ARecordCutShortRaisesTheBuffersError) {
  testkit::BitWriter w;
  // Flag 0x020 announces a field, but the 65 bits of the head leave only seven padding bits in the
  // ninth byte, so reading it must run off the end.
  Head(w, 5, 1001, 0x020);
  w.AlignToByte();
  CPlus4Data record;
  CDataSourceBuffer buffer;
  ASSERT_FALSE(buffer.Open(w.bytes().data(), w.bytes().size()).IsError());
  try {
    record.ReadFromBuffer(buffer);
    ADD_FAILURE() << "nothing raised";
  } catch (const CGenericError& e) {
    EXPECT_EQ(e.message, "End of File.");
  }
}

}  // namespace
