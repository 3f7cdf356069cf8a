// libZemmitt.so as a host meets it: loaded with dlopen from beside its DDPV
// and geolocator modules, opened once through z4opencfg over the sample data
// set with every product on (DPV, DDPV, EWS, ORA, eLOT, abbreviated
// streets, LACSLink, SuiteLink, geolocator, ZIP+4 for multiple responses).
// The first byte picks what the rest feeds:
//   0  the address browse: an ADDR_REC and a key text through z4adrget,
//      then z4adrnxt or z4adrprv by the bits of the next byte;
//   1  the cross-reference inquiry: a ZIP4_PARM's input area through
//      z4xrfinq and up to three z4scroll;
//   2  an address inquiry and what a host asks after it: a sample inquiry
//      (picked by the next byte) whose input area the rest of the input
//      changes byte by byte (so texts may lose their terminators) through
//      z4adrinq with the inquiry's DPV step; then, when the next byte is
//      odd, the output area overwritten by the host, and z4ABSQuery,
//      z4GEOLOCQuery, the trace records and z4DpvResolveMultiResp;
//   3  z4Dpv: a DPV_QUERY_REC, then the DPV getters with the table numbers
//      of the input;
//   4  z4getenv and z4GEOLOCInfo: blocks holding whatever the host left;
//   5  z4scall: a service number and its records and texts.
// Every block sits between guard bytes; every text the library writes into
// a block must end inside its field; answers stay within their ranges.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "testing/environment.h"
#include "testing/fuzz_blocks.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"
#include "zemmitt_exports_set.h"

namespace {

using testkit::FuzzInput;
using testkit::GuardedBlock;
using testkit::WrittenTexts;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Host {
  Host() : library(OSTREL_LIB_ZEMMITT), data(zemmittfuzz::WriteExportFuzzData(dir)) {
    Z4OPEN_PARM parm{};
    parm.fname = data.configFolder.c_str();
    // A set-up that does not open every product would test less than it says.
    Check(Export<int(Z4OPEN_PARM*)>("z4opencfg")(&parm) == 0);
  }
  template <typename F>
  F* Export(const char* name) const {
    return library.Function<F>(name);
  }
  testkit::TempDir dir;
  testkit::LoadedLibrary library;
  zemmittfuzz::ExportFuzzData data;
};

const Host& TheHost() {
  static const Host* const host = new Host;  // open for the whole process
  // Closed and its folder removed at exit.
  static const bool closes = std::atexit([] {
    host->Export<int()>("z4close")();
    delete host;
  }) == 0;
  (void)closes;
  return *host;
}

template <typename Block>
void CheckEnds(const WrittenTexts<Block>& written, const Block& after, std::initializer_list<const char*> fields,
               std::size_t size) {
  for (const char* field : fields) Check(written.Ends(after, field, size));
}

void CheckAddress(const WrittenTexts<ADDR_REC>& written, const ADDR_REC& r) {
  const auto ends = [&](const char* field, std::size_t size) { Check(written.Ends(r, field, size)); };
  ends(r.zip_code, sizeof r.zip_code);
  ends(r.carr_rt, sizeof r.carr_rt);
  ends(r.pre_dir, sizeof r.pre_dir);
  ends(r.str_name, sizeof r.str_name);
  ends(r.suffix, sizeof r.suffix);
  ends(r.post_dir, sizeof r.post_dir);
  ends(r.prim_low, sizeof r.prim_low);
  ends(r.prim_high, sizeof r.prim_high);
  ends(r.unit, sizeof r.unit);
  ends(r.sec_low, sizeof r.sec_low);
  ends(r.sec_high, sizeof r.sec_high);
  ends(r.addon_low, sizeof r.addon_low);
  ends(r.addon_high, sizeof r.addon_high);
  ends(r.finance, sizeof r.finance);
  ends(r.state_abbrev, sizeof r.state_abbrev);
  ends(r.county_no, sizeof r.county_no);
  ends(r.congress_dist, sizeof r.congress_dist);
  ends(r.urbanization, sizeof r.urbanization);
  ends(r.last_line, sizeof r.last_line);
}

void CheckInquiry(const WrittenTexts<ZIP4_PARM>& written, const ZIP4_PARM& p) {
  const auto ends = [&](const char* field, std::size_t size) { Check(written.Ends(p, field, size)); };
  ends(p.dadl1, sizeof p.dadl1);
  ends(p.dadl2, sizeof p.dadl2);
  ends(p.dadl3, sizeof p.dadl3);
  ends(p.dlast, sizeof p.dlast);
  ends(p.dprurb, sizeof p.dprurb);
  ends(p.dctys, sizeof p.dctys);
  ends(p.dstas, sizeof p.dstas);
  ends(p.dctya, sizeof p.dctya);
  ends(p.abcty, sizeof p.abcty);
  ends(p.dstaa, sizeof p.dstaa);
  ends(p.zipc, sizeof p.zipc);
  ends(p.addon, sizeof p.addon);
  ends(p.dpbc, sizeof p.dpbc);
  ends(p.cris, sizeof p.cris);
  ends(p.county, sizeof p.county);
  ends(p.ppnum, sizeof p.ppnum);
  ends(p.psnum, sizeof p.psnum);
  ends(p.punit, sizeof p.punit);
  ends(p.ppnam, sizeof p.ppnam);
  ends(p.mpnum, sizeof p.mpnum);
  ends(p.msnum, sizeof p.msnum);
  ends(p.pmbnum, sizeof p.pmbnum);
  ends(p.footnotes, sizeof p.footnotes);
  Check(p.respn >= 0 && p.respn <= Z4_RESPONSE_STACK_SIZE);
  const int entries = std::min<int>(p.respn, static_cast<int>(sizeof p.stack / sizeof p.stack[0]));
  for (int i = 0; i < entries; ++i) {
    const ADDR_REC& r = p.stack[i];
    ends(r.zip_code, sizeof r.zip_code);
    ends(r.str_name, sizeof r.str_name);
    ends(r.prim_low, sizeof r.prim_low);
    ends(r.prim_high, sizeof r.prim_high);
    ends(r.last_line, sizeof r.last_line);
  }
}

// The input area of a ZIP4_PARM: from line 1 up to the first output field.
constexpr std::size_t kInputStart = offsetof(ZIP4_PARM, iadl1);
constexpr std::size_t kInputEnd = offsetof(ZIP4_PARM, dadl3);

unsigned char* Bytes(ZIP4_PARM& p) { return reinterpret_cast<unsigned char*>(&p); }

void FuzzBrowse(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<ADDR_REC> block;
  in.Raw(block.get(), sizeof(ADDR_REC));
  const unsigned steps = in.Unsigned();
  const std::string key = in.Text();
  WrittenTexts<ADDR_REC> written(*block.get());
  int answer = host.Export<int(ADDR_REC*, const char*)>("z4adrget")(block.get(), key.c_str());
  Check(answer >= 0 && answer <= 2);
  for (int i = 0; i < 8; ++i) {
    const char* step = (steps >> i) & 1 ? "z4adrprv" : "z4adrnxt";
    answer = host.Export<int(ADDR_REC*)>(step)(block.get());
    Check(answer >= 0 && answer <= 2);
  }
  Check(block.GuardsIntact());
  CheckAddress(written, *block.get());
}

void FuzzCrossReference(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<ZIP4_PARM> block;
  ZIP4_PARM& p = *block.get();
  const int pages = in.Unsigned() % 4;
  in.Raw(Bytes(p) + kInputStart, kInputEnd - kInputStart);
  in.Fill(p.zipc, sizeof p.zipc);
  in.Fill(p.addon, sizeof p.addon);
  const WrittenTexts<ZIP4_PARM> written(p);
  host.Export<int(ZIP4_PARM*)>("z4xrfinq")(&p);
  for (int i = 0; i < pages; ++i) host.Export<int(ZIP4_PARM*)>("z4scroll")(&p);
  Check(block.GuardsIntact());
  CheckInquiry(written, p);
}

void PutSampleInquiry(ZIP4_PARM& p, const testkit::SampleInquiry& q) {
  const auto put = [](char* field, std::size_t size, const std::string& text) {
    std::memcpy(field, text.data(), std::min(size - 1, text.size()));
  };
  put(p.iadl1, sizeof p.iadl1, q.line1);
  put(p.iadl2, sizeof p.iadl2, q.line2);
  put(p.ictyi, sizeof p.ictyi, q.city);
  put(p.istai, sizeof p.istai, q.state);
  put(p.izipc, sizeof p.izipc, q.zip);
  put(p.iprurb, sizeof p.iprurb, q.urbanization);
}

void AskAfterInquiry(const Host& host, FuzzInput& in, ZIP4_PARM& p) {
  GuardedBlock<ABS_REC> abs;
  in.Raw(abs.get(), sizeof(ABS_REC));
  const WrittenTexts<ABS_REC> absBefore(*abs.get());
  const int abbreviated = host.Export<int(ZIP4_PARM*, ABS_REC*)>("z4ABSQuery")(&p, abs.get());
  Check(abbreviated == 0 || abbreviated == 1);
  Check(abs.GuardsIntact());
  Check(absBefore.Ends(*abs.get(), abs.get()->abbr_line, sizeof abs.get()->abbr_line));
  Check(absBefore.Ends(*abs.get(), abs.get()->addr.str_name, sizeof abs.get()->addr.str_name));

  GuardedBlock<GEOLOC_RESULT> geo;
  in.Raw(geo.get(), sizeof(GEOLOC_RESULT));
  Check(host.Export<int(ZIP4_PARM*, GEOLOC_RESULT*)>("z4GEOLOCQuery")(&p, geo.get()) == 0);
  Check(geo.GuardsIntact());

  const int count = host.Export<int(void*)>("GetCountZ4U")(nullptr);
  Check(count >= 0);
  for (int i = 0; i < 3; ++i) {
    const int index = static_cast<signed char>(in.Byte());
    const int line = static_cast<signed char>(in.Byte());
    const char* message = host.Export<const char*(void*, int, int)>("GetMessageZ4U")(nullptr, index, line);
    Check(message != nullptr && std::strlen(message) < 4096);
    GuardedBlock<Z4U_RECORD> record;
    in.Raw(record.get(), sizeof(Z4U_RECORD));
    const int got = host.Export<int(void*, int, Z4U_RECORD*)>("EnumRecordZ4U")(nullptr, index, record.get());
    Check(got >= 0 && record.GuardsIntact());
    const int group = static_cast<signed char>(in.Byte());
    const int bit = static_cast<signed char>(in.Byte());
    host.Export<int(void*, int, int, int)>("IsFlagZ4U")(nullptr, index, group, bit);
    const char* flag = host.Export<const char*(void*, int, int)>("EnumFlagZ4U")(nullptr, group, bit);
    Check(flag == nullptr || std::strlen(flag) < 256);
  }
  const int settled = host.Export<int(ZIP4_PARM*)>("z4DpvResolveMultiResp")(&p);
  Check(settled == 0 || settled == 1);
}

void FuzzInquiry(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<ZIP4_PARM> block;
  ZIP4_PARM& p = *block.get();
  const std::vector<testkit::SampleInquiry>& inquiries = host.data.inquiries;
  PutSampleInquiry(p, inquiries[in.Unsigned() % inquiries.size()]);
  const bool hostOutput = (in.Unsigned() & 1) != 0;
  const std::string changes = in.Text();
  for (std::size_t i = 0; i < changes.size() && i < kInputEnd - kInputStart; ++i) {
    Bytes(p)[kInputStart + i] ^= static_cast<unsigned char>(changes[i]);
  }
  WrittenTexts<ZIP4_PARM> written(p);
  const int answer = host.Export<int(ZIP4_PARM*)>("z4adrinq")(&p);
  Check(answer >= 0 && answer <= 2);
  Check(block.GuardsIntact());
  CheckInquiry(written, p);
  if (hostOutput) in.Raw(Bytes(p) + kInputEnd, sizeof(ZIP4_PARM) - kInputEnd);
  AskAfterInquiry(host, in, p);
  Check(block.GuardsIntact());
}

void FuzzDpv(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<DPV_QUERY_REC> block;
  in.Raw(block.get(), sizeof(DPV_QUERY_REC));
  const int code = host.Export<int(DPV_QUERY_REC*)>("z4Dpv")(block.get());
  Check(code == 'Y' || code == 'N' || code == 'S' || code == 'D' || code == ' ');
  Check(block.GuardsIntact());
  for (int i = 0; i < 2; ++i) {
    const int table = static_cast<signed char>(in.Byte());
    host.Export<int(int)>("z4DpvGetCode")(table);
    host.Export<int(int)>("z4DpvIsConfirmed")(table);
  }
  const char* footnotes = host.Export<const char*()>("z4DpvGetFootnotes")();
  Check(footnotes == nullptr || std::strlen(footnotes) < 256);
  for (const char* getter : {"z4DpvGetDlvryType", "z4DpvGetDropCnt", "z4DpvGetNDDValue", "z4DpvGetNSRValue"}) {
    host.Export<int()>(getter)();
  }
}

void FuzzEnvironment(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<Z4_ENV> env;
  in.Raw(env.get(), sizeof(Z4_ENV));
  const WrittenTexts<Z4_ENV> written(*env.get());
  Check(host.Export<int(Z4_ENV*)>("z4getenv")(env.get()) == 0);
  Check(env.GuardsIntact());
  const Z4_ENV& e = *env.get();
  CheckEnds(written, e, {e.strConfigFile, e.address1, e.addrindex, e.cdrom, e.citystate, e.crossref, e.system,
                         e.elot, e.elotindex, e.llkpath, e.ewspath, e.fnsnpath, e.stelnkpath, e.abrstpath},
            301);
  GuardedBlock<GEOLOC_INFO> info;
  in.Raw(info.get(), sizeof(GEOLOC_INFO));
  Check(host.Export<int(GEOLOC_INFO*)>("z4GEOLOCInfo")(info.get()) == 0);
  Check(info.GuardsIntact());
}

// The texts and plain records of the services; a service that needs the
// engine's working records (with their pointers) gets none and refuses.
void FuzzService(FuzzInput& in) {
  const Host& host = TheHost();
  auto* call = host.Export<int(int, void*, void*, void*, void*, void*)>("z4scall");
  const int service = static_cast<signed char>(in.Byte());
  const std::string first = in.Text();
  const std::string second = in.Text();
  GuardedBlock<std::uint8_t[16]> key;
  GuardedBlock<RANGE_TEST> range;
  in.Raw(range.get(), sizeof(RANGE_TEST));
  GuardedBlock<std::uint8_t[512]> header;
  in.Raw(header.get(), sizeof(std::uint8_t[512]));
  std::uint32_t length = static_cast<std::uint32_t>(in.Int32()) % (sizeof(std::uint8_t[512]) + 1);
  void* text = const_cast<char*>(first.c_str());
  switch (service) {
    case 0: case 2: call(service, text, key.get(), nullptr, nullptr, nullptr); break;
    case 3: call(service, range.get(), nullptr, nullptr, nullptr, nullptr); break;
    case 8: call(service, text, const_cast<char*>(second.c_str()), nullptr, nullptr, nullptr); break;
    case 9: call(service, header.get(), &length, nullptr, nullptr, nullptr); break;
    default: Check(call(service, nullptr, nullptr, nullptr, nullptr, nullptr) == -1); break;
  }
  Check(key.GuardsIntact() && range.GuardsIntact() && header.GuardsIntact());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzInput in(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0: FuzzBrowse(in); break;
    case 1: FuzzCrossReference(in); break;
    case 2: FuzzInquiry(in); break;
    case 3: FuzzDpv(in); break;
    case 4: FuzzEnvironment(in); break;
    default: FuzzService(in); break;
  }
  return 0;
}
