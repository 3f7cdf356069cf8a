#pragma once
// The work area of the binary street-file matching: the pass under way, the
// unit designator the street-candidate comparison decided for the pass,
// four decoded street records and the areas the matching keeps between its
// steps. Built once with the engine and cleared, not rebuilt, per lookup.
// Its fields stand in parts, by the steps that leave them.

#include "street/binary/binary_pass_fields.h"
#include "street/binary/candidate_pass_fields.h"
#include "street/binary/line_kind_match_fields.h"
#include "street/binary/zip4_assignment_fields.h"

class BinaryMatchWorkspace : public BinaryPassFields,
                             public Zip4AssignmentFields,
                             public LineKindMatchFields,
                             public CandidatePassFields {
 public:
  BinaryMatchWorkspace();
  BinaryMatchWorkspace(const BinaryMatchWorkspace&) = delete;
  BinaryMatchWorkspace& operator=(const BinaryMatchWorkspace&) = delete;

  // The pass, the designators, the head and the first 324 bytes of the tail
  // to zero; the third candidate's range key to 0; the pointer list emptied
  // and the code cleared.
  void Clear();
  // Pass 0, the third candidate's record words cleared, the designator
  // byte cleared, the first candidate Reset.
  void Reset();
};
