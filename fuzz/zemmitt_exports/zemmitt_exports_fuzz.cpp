// libZemmitt.so as a host meets it: loaded with dlopen from beside its DDPV
// and geolocator modules, opened once through z4opencfg over the sample data
// set with every product on (DPV, DDPV, EWS, ORA, eLOT, abbreviated
// streets, LACSLink, SuiteLink, geolocator, ZIP+4 for multiple responses).
// The first byte picks what the rest feeds:
//   0  the address browse: a key text through z4adrget into an ADDR_REC
//      holding what the host left, then eight z4adrnxt or z4adrprv by the
//      bits of a byte;
//   1  the cross-reference inquiry: the ZIP+4 of a sample answer in the
//      input area, which the input changes byte by byte, through z4xrfinq
//      and up to three z4scroll;
//   2  an address inquiry and what a host asks after it: a sample inquiry
//      (picked by the next byte) whose input area the input changes byte
//      by byte (so texts may lose their terminators) through z4adrinq with
//      the inquiry's DPV step; then, when the byte after the pick is odd,
//      part of the output area overwritten by the host; then
//      z4ABSQuery, z4GEOLOCQuery, the trace records (entry, line, group
//      and bit numbers of the input) and z4DpvResolveMultiResp;
//   3  z4Dpv: a DPV_QUERY_REC, then the DPV getters with table numbers of
//      the input;
//   4  z4getenv and z4GEOLOCInfo: blocks holding whatever the host left;
//   5  z4scall: a service number and its records and texts;
//   6  an inquiry as in 2, then z4adrstd, z4adrkey, z4lline and z4xrfinq11
//      on its block;
//   7  z4getzip, z4ctyget and z4ctynxt over a sample city.
// Every block sits between guard bytes; every text the library writes into
// a block must end inside its field; answers stay within their ranges.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz_setup.h"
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

using fuzzing::Check;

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

// A block the library writes into, holding the byte the host left in every
// place.
template <typename Block>
void Leftover(FuzzInput& in, GuardedBlock<Block>& block) {
  std::memset(static_cast<void*>(block.get()), in.Unsigned(), sizeof(Block));
}

// Changes the input area byte by byte with the next text of the input (a
// zero byte keeps the byte; texts may lose their terminators).
void ChangeInputArea(FuzzInput& in, ZIP4_PARM& p) {
  const std::string changes = in.Text();
  for (std::size_t i = 0; i < changes.size() && i < kInputEnd - kInputStart; ++i) {
    Bytes(p)[kInputStart + i] ^= static_cast<unsigned char>(changes[i]);
  }
}

const testkit::SampleInquiry& SampleInquiry(const Host& host, FuzzInput& in) {
  const std::vector<testkit::SampleInquiry>& inquiries = host.data.inquiries;
  return inquiries[in.Unsigned() % inquiries.size()];
}

void FuzzBrowse(FuzzInput& in) {
  const Host& host = TheHost();
  const unsigned steps = in.Unsigned();
  GuardedBlock<ADDR_REC> block;
  Leftover(in, block);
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
  const testkit::SampleInquiry& q = SampleInquiry(host, in);
  std::snprintf(p.izipc, sizeof p.izipc, "%05u%04d", static_cast<unsigned>(q.answerZip) % 100000,
                q.answerAddon % 10000);
  ChangeInputArea(in, p);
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
  Leftover(in, abs);
  const WrittenTexts<ABS_REC> absBefore(*abs.get());
  const int abbreviated = host.Export<int(ZIP4_PARM*, ABS_REC*)>("z4ABSQuery")(&p, abs.get());
  Check(abbreviated == 0 || abbreviated == 1);
  Check(abs.GuardsIntact());
  Check(absBefore.Ends(*abs.get(), abs.get()->abbr_line, sizeof abs.get()->abbr_line));
  Check(absBefore.Ends(*abs.get(), abs.get()->addr.str_name, sizeof abs.get()->addr.str_name));

  GuardedBlock<GEOLOC_RESULT> geo;
  Leftover(in, geo);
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
    Leftover(in, record);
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

// The host's own bytes over part of the output area: the next text of the
// input, placed at an offset the next byte picks.
void OverwriteOutput(FuzzInput& in, ZIP4_PARM& p) {
  constexpr std::size_t kOutputSize = sizeof(ZIP4_PARM) - kInputEnd;
  const std::size_t offset = (std::size_t{in.Unsigned()} * 16) % kOutputSize;
  const std::string bytes = in.Text();
  std::memcpy(Bytes(p) + kInputEnd + offset, bytes.data(), std::min(bytes.size(), kOutputSize - offset));
}

// A sample inquiry changed by the input through z4adrinq; then, when the
// byte after the pick is odd, part of the output area overwritten by the
// host.
void RunInquiry(const Host& host, FuzzInput& in, GuardedBlock<ZIP4_PARM>& block) {
  ZIP4_PARM& p = *block.get();
  PutSampleInquiry(p, SampleInquiry(host, in));
  const bool hostOutput = (in.Unsigned() & 1) != 0;
  ChangeInputArea(in, p);
  WrittenTexts<ZIP4_PARM> written(p);
  const int answer = host.Export<int(ZIP4_PARM*)>("z4adrinq")(&p);
  Check(answer >= 0 && answer <= 2);
  Check(block.GuardsIntact());
  CheckInquiry(written, p);
  if (hostOutput) OverwriteOutput(in, p);
}

void FuzzInquiry(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<ZIP4_PARM> block;
  RunInquiry(host, in, block);
  AskAfterInquiry(host, in, *block.get());
  Check(block.GuardsIntact());
}

// The calls on a finished inquiry's block: the standardization of a
// candidate, the address key, the last line, then the delivery point code
// inquiry over the answer's eleven digits (changed by the input).
void FuzzAfterInquiry(FuzzInput& in) {
  const Host& host = TheHost();
  const int index = static_cast<signed char>(in.Byte());
  GuardedBlock<ZIP4_PARM> block;
  ZIP4_PARM& p = *block.get();
  RunInquiry(host, in, block);
  const int standardized = host.Export<int(ZIP4_PARM*, int)>("z4adrstd")(&p, index);
  Check(standardized >= 0 && standardized <= 2);
  host.Export<int(ZIP4_PARM*)>("z4adrkey")(&p);
  GuardedBlock<char[Z4_LLINE_MIN_SIZE]> line;
  Leftover(in, line);
  const int last = host.Export<int(ZIP4_PARM*, char*)>("z4lline")(&p, *line.get());
  Check(line.GuardsIntact());
  if (last == 0) Check(std::memchr(*line.get(), '\0', Z4_LLINE_MIN_SIZE) != nullptr);
  const std::string digits = std::string(p.zipc, strnlen(p.zipc, sizeof p.zipc)) +
                             std::string(p.addon, strnlen(p.addon, sizeof p.addon)) +
                             std::string(p.dpbc, strnlen(p.dpbc, 2));
  std::memset(Bytes(p) + kInputStart, 0, kInputEnd - kInputStart);
  std::memcpy(p.iadl1, digits.data(), std::min(digits.size(), sizeof p.iadl1 - 1));
  ChangeInputArea(in, p);
  const WrittenTexts<ZIP4_PARM> written(p);
  const int code = host.Export<int(ZIP4_PARM*)>("z4xrfinq11")(&p);
  Check(code >= 0 && code <= 2);
  Check(block.GuardsIntact());
  CheckInquiry(written, p);
}

// z4getzip over a sample city and state (changed by the input, so maybe
// without a terminator), then z4ctyget with a text of the input (the
// sample's ZIP Code when it is empty) and up to seven z4ctynxt.
void FuzzCityLookup(FuzzInput& in) {
  const Host& host = TheHost();
  const testkit::SampleInquiry& q = SampleInquiry(host, in);
  const int steps = in.Unsigned() % 8;
  GuardedBlock<GET_ZIPCODE_STRUCT> range;
  Leftover(in, range);
  GET_ZIPCODE_STRUCT& r = *range.get();
  const std::string city = q.city + " " + q.state;
  std::memset(r.input_cityst, 0, sizeof r.input_cityst);
  std::memcpy(r.input_cityst, city.data(), std::min(city.size(), sizeof r.input_cityst - 1));
  const std::string changes = in.Text();
  for (std::size_t i = 0; i < changes.size() && i < sizeof r.input_cityst; ++i) {
    r.input_cityst[i] = static_cast<char>(r.input_cityst[i] ^ changes[i]);
  }
  const WrittenTexts<GET_ZIPCODE_STRUCT> written(r);
  const int found = host.Export<int(GET_ZIPCODE_STRUCT*)>("z4getzip")(&r);
  Check(found >= 0 && found <= 2);
  Check(range.GuardsIntact());
  CheckEnds(written, r, {r.output_cityst}, sizeof r.output_cityst);
  CheckEnds(written, r, {r.low_zipcode, r.high_zipcode}, sizeof r.low_zipcode);
  CheckEnds(written, r, {r.finance_num}, sizeof r.finance_num);

  GuardedBlock<CITY_REC> cities;
  Leftover(in, cities);
  std::string zip = in.Text();
  if (zip.empty()) zip = q.zip;
  const WrittenTexts<CITY_REC> before(*cities.get());
  Check(host.Export<int(CITY_REC*, const char*)>("z4ctyget")(cities.get(), zip.c_str()) >= 0);
  for (int i = 0; i < steps; ++i) Check(host.Export<int(CITY_REC*)>("z4ctynxt")(cities.get()) >= 0);
  Check(cities.GuardsIntact());
  const CITY_REC& c = *cities.get();
  CheckEnds(before, c, {c.zip_code}, sizeof c.zip_code);
  CheckEnds(before, c, {c.city_name, c.last_line_name}, sizeof c.city_name);
  CheckEnds(before, c, {c.city_key, c.last_line_num, c.finance}, sizeof c.city_key);
  CheckEnds(before, c, {c.state_abbrev}, sizeof c.state_abbrev);
}

void FuzzDpv(FuzzInput& in) {
  const Host& host = TheHost();
  const int tables[2] = {static_cast<signed char>(in.Byte()), static_cast<signed char>(in.Byte())};
  GuardedBlock<DPV_QUERY_REC> block;
  in.Raw(block.get(), sizeof(DPV_QUERY_REC));
  const int code = host.Export<int(DPV_QUERY_REC*)>("z4Dpv")(block.get());
  Check(code == 'Y' || code == 'N' || code == 'S' || code == 'D' || code == ' ');
  Check(block.GuardsIntact());
  for (const int table : tables) {
    host.Export<int(int)>("z4DpvGetCode")(table);
    host.Export<int(int)>("z4DpvIsConfirmed")(table);
  }
  const char* footnotes = host.Export<const char*()>("z4DpvGetFootnotes")();
  Check(footnotes == nullptr || std::strlen(footnotes) < 256);
  for (const char* getter :
       {"z4DpvGetDlvryType", "z4DpvGetDropCnt", "z4DpvGetNDDValue", "z4DpvGetNSRValue", "z4DpvGetLastErrorCode"}) {
    host.Export<int()>(getter)();
  }
  for (const char* getter : {"z4DpvGetDate", "z4DpvGetLastErrorMsg"}) {
    const char* text = host.Export<const char*()>(getter)();
    Check(text != nullptr && std::strlen(text) < 4096);
  }
}

void FuzzEnvironment(FuzzInput& in) {
  const Host& host = TheHost();
  GuardedBlock<Z4_ENV> env;
  Leftover(in, env);
  const WrittenTexts<Z4_ENV> written(*env.get());
  Check(host.Export<int(Z4_ENV*)>("z4getenv")(env.get()) == 0);
  Check(env.GuardsIntact());
  const Z4_ENV& e = *env.get();
  CheckEnds(written, e, {e.strConfigFile, e.address1, e.addrindex, e.cdrom, e.citystate, e.crossref, e.system,
                         e.elot, e.elotindex, e.llkpath, e.ewspath, e.fnsnpath, e.stelnkpath, e.abrstpath},
            301);
  GuardedBlock<GEOLOC_INFO> info;
  Leftover(in, info);
  Check(host.Export<int(GEOLOC_INFO*)>("z4GEOLOCInfo")(info.get()) == 0);
  Check(info.GuardsIntact());
}

// The texts and plain records of the services; a service that needs the
// engine's working records (with their pointers) gets none and refuses.
void FuzzService(FuzzInput& in) {
  const Host& host = TheHost();
  auto* call = host.Export<int(int, void*, void*, void*, void*, void*)>("z4scall");
  const int service = static_cast<signed char>(in.Byte());
  std::uint32_t length = static_cast<std::uint32_t>(in.Int32()) % (sizeof(std::uint8_t[512]) + 1);
  const std::string first = in.Text();
  const std::string second = in.Text();
  GuardedBlock<std::uint8_t[16]> key;
  GuardedBlock<RANGE_TEST> range;
  in.Raw(range.get(), sizeof(RANGE_TEST));
  GuardedBlock<std::uint8_t[512]> header;
  in.Raw(header.get(), sizeof(std::uint8_t[512]));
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
  static constexpr void (*const kCases[])(FuzzInput&) = {FuzzBrowse,       FuzzCrossReference, FuzzInquiry,
                                                         FuzzDpv,          FuzzEnvironment,    FuzzService,
                                                         FuzzAfterInquiry, FuzzCityLookup};
  return fuzzing::RunChosenCase(data, size, kCases);
}
