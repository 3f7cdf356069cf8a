// Random bits fed to the packed readers of address numbers and ranges: every
// input must end in a clean error of the reader (end of data, corrupt data,
// too many sections) or in values, and no read may pass the end of the data.
//
// The first byte chooses what is read again and again until the data ends:
// ranges, numbers, or bit fields of widths taken from the data; the other
// bytes are the bit stream.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "datafiles/DataSourceBuffer.h"
#include "errorhandling/GenericError.h"
#include "datatypes/AddressRange.h"
#include "fuzz_setup.h"

using AddressMatching::DataFiles::CDataSourceBuffer;
using AddressMatching::DataTypes::CAddressNumber;
using AddressMatching::DataTypes::CAddressRange;
using AddressMatching::DataTypes::CNumberMatch;

namespace {

using fuzzing::Check;

// Uses a number read from the data the way the matcher does.
void Exercise(const CAddressNumber& n, const CAddressRange& range) {
  const std::string text = n.Format();
  CAddressNumber again;
  again.Parse(text);
  Check(n.GetSectionCount() <= CAddressNumber::MaxSections);
  for (int i = 0; i <= n.GetSectionCount(); ++i) {
    Check(n.GetSectionLength(i) <= CAddressNumber::MaxSectionLength);
    n.GetSeparator(i);
    n.GetFractionValue(i);
  }
  CNumberMatch match;
  range.MatchNumberOrSwapped(n, match, true);
  match.Format();
  CAddressNumber swapped;
  n.SwapMixedPair(swapped);
  CAddressNumber joined = n;
  joined.Append(again);
  joined.Format();
  n.ExtractSections(1, CAddressNumber::MaxSections).Format();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t mode = data[0] % 3;
  CDataSourceBuffer buffer;
  if (buffer.Open(data + 1, size - 1).IsError()) return 0;
  CAddressRange previous;
  try {
    for (;;) {
      switch (mode) {
        case 0: {
          CAddressRange r;
          r.ReadPacked(buffer);
          r.Format();
          r.GetKind();
          Exercise(r.low, previous);
          Exercise(r.high, r);
          RangesOverlap(r, previous);
          previous = r;
          break;
        }
        case 1: {
          CAddressNumber n;
          n.ReadPacked(buffer);
          Exercise(n, previous);
          previous.low = previous.high;
          previous.high = n;
          break;
        }
        default: {
          const unsigned width = buffer.ReadBits(5) + 1;
          buffer.ReadBits(width);
          buffer.ReadBit();
          break;
        }
      }
      Check(buffer.GetPosition() <= size - 1);
    }
  } catch (const ErrorHandling::CGenericError&) {
  } catch (const std::out_of_range&) {
  }
  Check(buffer.GetPosition() <= size - 1);
  return 0;
}
