#pragma once
// ELot.cas and the RDI filters RTS.hs9 and RTS.hs11 over the addresses of a
// street corpus, for tests that ask for LOT numbers and RDI flags.
//
// ELot.cas is dated as the corpus's Address.cas. Each carrier route of a
// corpus address (a letter and three digits) holds one entry per add-on of
// its addresses, whose ascending sequence is the add-on itself: 62704-1001 on
// route C001 reads "A1001". RTS.hs9 lists the nine-digit ZIP+4 codes given;
// RTS.hs11 lists none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/elot_cas.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace testkit {

// The size in bytes of each written RDI filter.
constexpr std::size_t kCorpusRdiFilterSize = 4096;

ELotCas CorpusELotCas(const StreetCorpus& corpus);

// Writes ELot.cas, RTS.hs9 and RTS.hs11 into the folder of dir (relative to
// it, which must exist).
void WriteCorpusLotAndRdi(const TempDir& dir, const std::string& folder, const StreetCorpus& corpus,
                          const std::vector<std::string>& listedZipPlus4);

}  // namespace testkit
