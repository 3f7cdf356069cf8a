#pragma once
// The SuiteLink lookup of one address: the ZIP+4 (its add-on translated)
// and the primary number make an 8-byte address value, the firm name is
// normalised into sorted words, and the first 8 bytes of the SHA-1 or
// SHA-256 digest of the 48 bytes of both are searched in the suite table.
// When no record carries that key alone, the address with each firm word
// is searched, and the suites found vote.
//
// One object serves one query on one thread; it is a user of the shared
// SuiteLink data while it lives.

#include <string>
#include <vector>

#include "addons/dpv/key_digest.h"
#include "addons/suitelink/preload_data.h"

class SuiteLinkDetail;

class SuiteLinkLookup : public slk::PreloadData {
 public:
  SuiteLinkLookup() = default;
  ~SuiteLinkLookup() override = default;

  // False, with the query unchanged, when the query's ZIP+4 holds a blank;
  // otherwise searches and answers true, whether or not a suite was found
  // (the query's matched flag tells).
  bool Lookup(SuiteLinkDetail& query, const std::string& firm);
  // True when a suite was stored in the query.
  bool Search(SuiteLinkDetail& query, const std::string& firm);
  // Fills the key, the address value, the firm and its words; answers
  // whether the add-on was translated (false, nothing built, without a
  // translation view).
  bool BuildKey(SuiteLinkDetail& query, const std::string& firm);

  const std::vector<KeyDigestBytes>& Digests() const { return digests_; }

 private:
  void VariantDigests(SuiteLinkDetail& query);

  std::vector<KeyDigestBytes> digests_;
};

// The first 20 bytes of the digest of the 48 key bytes, of the kind the
// SuiteLink header chose.
KeyDigestBytes SuiteLinkKeyDigest(const char* key48);
