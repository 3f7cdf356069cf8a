// The service entry's table of routines.
#include "exports/service_entry.h"

#include "data/address_file.h"
#include "data/city_state_file.h"
#include "data/header_scramble.h"
#include "data/keys.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "lookup/engine_dispatch.h"
#include "lookup/last_line_validation.h"
#include "result/line_builder.h"
#include "rules/standardize.h"
#include "scan/address_number_range.h"
#include "scan/record_scan.h"
#include "scan/similarity_score.h"

namespace zemmitt {
namespace {

// Runs an engine routine chosen by number on untyped pointers. run_service checks the number, then
// the pointers against a bit mask per service, and only then lets the switch cast them and make
// the call. The service number indexes the mask table and selects the case, so count, table and
// switch must be changed together.
constexpr int kServiceCount = 14;

// Bit k set: argument p(k+1) must not be null. The candidate of the
// last-line step (p3) may be: the step answers for its absence itself.
constexpr std::uint8_t kServiceNeeds[kServiceCount] = {
    0x03, 0x01, 0x03, 0x01, 0x03, 0x01, 0x1B, 0x03, 0x03, 0x03, 0x01, 0x01, 0x01, 0x01,
};

// Bit k of the mask stands for args[k]. Service 6 has 0x1B, binary 11011, so p1, p2, p4 and p5 are
// required and p3 may be null.
bool ServiceArgumentsPresent(int service, void* const (&args)[5]) {
  for (int k = 0; k < 5; ++k) {
    if ((kServiceNeeds[service] & (1u << k)) != 0 && args[k] == nullptr) return false;
  }
  return true;
}

template <typename T>
T* ServiceArg(void* p) {
  // The cast checks nothing; the caller must pass the record type its service expects.
  return static_cast<T*>(p);
}

// The operation letter is passed by address, and only its first byte is read.
int ServiceLetter(void* p) { return *static_cast<const unsigned char*>(p); }

int RunServiceRoutine(int service, void* p1, void* p2, void* p3, void* p4, void* p5) {
  switch (service) {
    case 0: return name_key(ServiceArg<const char>(p1), ServiceArg<std::uint8_t>(p2));
    // Routines without a result of their own answer 0, which keeps them apart from the -1 of a
    // refused call.
    case 1: standardize_address(ServiceArg<PARSED_ADDR>(p1)); return 0;
    case 2: number_key(ServiceArg<const char>(p1), ServiceArg<std::uint8_t>(p2)); return 0;
    case 3: return test_number_in_range(ServiceArg<RANGE_TEST>(p1));
    case 4: return build_address_lines(ServiceArg<PARSED_ADDR>(p1), ServiceArg<LINE_REC>(p2));
    case 5: return zip4_engine_dispatch(ServiceArg<ENGINE_REQ>(p1));
    case 6:
      return last_line_step(ServiceArg<PARSED_ADDR>(p1), ServiceArg<MATCH_CTX>(p2), ServiceArg<CANDIDATE_REC>(p3),
                            ServiceArg<CITY_ZIP_REC>(p4), ServiceArg<CITY_NAME_REC>(p5), nullptr);
    case 7: scan_address_records(ServiceArg<PARSED_ADDR>(p1), ServiceArg<MATCH_CTX>(p2)); return 0;
    case 8: return similarity_score(ServiceArg<const char>(p1), ServiceArg<const char>(p2));
    case 9: unscramble_header(p1, *ServiceArg<std::uint32_t>(p2)); return 0;
    case 10: return address_file_op(ServiceLetter(p1), p2, p3);
    case 11: return city_state_file_op(ServiceLetter(p1), p2, ServiceArg<CITY_DETAIL>(p3));
    case 12: return zip5_file_op(ServiceLetter(p1), ServiceArg<const char>(p2), ServiceArg<ZIP5_DETAIL>(p3));
    case 13:
      return xref_file_op(ServiceLetter(p1), ServiceArg<const char>(p2), ServiceArg<ADDR_DETAIL>(p3),
                          ServiceArg<STACK_ENTRY>(p4), ServiceArg<std::int16_t>(p5));
    default: return -1;
  }
}

}  // namespace

int run_service(int service, void* p1, void* p2, void* p3, void* p4, void* p5) {
  // Must come first, because the argument check uses the number as a table index.
  if (service < 0 || service >= kServiceCount) return -1;
  void* const args[5] = {p1, p2, p3, p4, p5};
  if (!ServiceArgumentsPresent(service, args)) return -1;
  return RunServiceRoutine(service, p1, p2, p3, p4, p5);
}

}  // namespace zemmitt
