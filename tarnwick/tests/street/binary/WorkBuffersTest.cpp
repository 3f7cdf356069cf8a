// The result-side buffer, the binary-match workspace and the candidate pool:
// their values after construction and after each clear.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lookup/bfbuf.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"

namespace {

// Gives the fields that the test reads after Clear values other than their cleared ones, so that a
// field Clear skips is noticed. The tag is left alone. A new field in the checks needs a value
// here too, or its cleared round proves nothing.
void DirtyBfbuf(BFBUF& b) {
  b.po_box_line = b.street_line = b.kind_state = b.forced_format = b.result_code = 4;
  b.kind_flag_a = b.kind_flag_b = b.addon_settled = b.retry_zip = b.zip_move_number = b.po_box_first = 1;
  b.best = {2, 40, 3, 1};
  b.zip_list_a.Append(ZipIndexEntry{});
  b.zip_list_b.Append(ZipIndexEntry{});
  b.zip_list_c.Append(ZipIndexEntry{});
  b.zip_moved = b.retried = b.line_flag = 1;
  b.match.zip = 12345;
  b.match.addon = 9999;
  b.match.delivery_point = 12;
  b.match.termcode = 22;
  // The words, code2 and the code text further down survive Clear; their distinct values let the
  // test tell kept from cleared.
  b.match.words = {1, 2, 3};
  b.match.code2 = 8;
  b.match.record_type_code = 17;
  b.match.words2 = {1, 1, 1, 1, 1};
  b.match.candidate.grade = 18;
  b.match.candidate.AddHeaderInfo(1, 1);
  b.match.found_flag = b.match.count_a = b.match.count_b = b.match.last_word = 1;
  b.match.city_first = b.match.city_second = 6;
  b.match.code.Init("KEEP", 'K');
  b.span_state.lastGroupTried = 3;
  b.span_state.levelEntry = 2;
  b.span_state.designatorActive = b.span_state.group = b.span_state.levelStart = 1;
}

// Runs the same checks on a newly built buffer and on one filled and then cleared. The two must
// agree except in the last four checks, where the cleared buffer keeps what DirtyBfbuf put in.
TEST(WorkBuffersTest, BfbufAfterConstructionAndClear) {
  for (const bool used : {false, true}) {
    BFBUF b;
    if (used) {
      DirtyBfbuf(b);
      b.Clear();
    }
    const std::string when = used ? "cleared" : "built";
    // Compares 12 bytes, the five letters and seven zeros, since a string comparison would stop at
    // the first zero and miss the padding.
    EXPECT_EQ(std::memcmp(b.tag, "BFBUF\0\0\0\0\0\0\0", 12), 0) << when;
    EXPECT_EQ(b.best, (IntQuad{0, 0, -1, 0})) << when;
    // For these fields unset is -1, so filling the buffer with zeros would not be a correct clear.
    for (const std::int32_t minusOne : {b.po_box_line, b.street_line, b.kind_state, b.forced_format, b.result_code,
                                        b.match.delivery_point, b.match.city_first, b.match.city_second})
      EXPECT_EQ(minusOne, -1) << when;
    for (const std::int32_t zero : {b.kind_flag_a, b.kind_flag_b, b.addon_settled, b.retry_zip, b.zip_move_number,
                                    b.po_box_first, b.match.zip, b.match.addon, b.match.termcode,
                                    b.match.record_type_code, b.match.found_flag, b.match.count_a, b.match.count_b,
                                    b.match.last_word, b.match.candidate.grade, b.span_state.lastGroupTried,
                                    b.span_state.levelEntry, b.span_state.designatorActive, b.span_state.group,
                                    b.span_state.levelStart})
      EXPECT_EQ(zero, 0) << when;
    EXPECT_EQ(b.zip_moved, 0) << when;
    EXPECT_EQ(b.retried, 0) << when;
    EXPECT_EQ(b.line_flag, 0) << when;
    EXPECT_EQ(b.match.words2, (std::array<std::int32_t, 5>{})) << when;
    EXPECT_TRUE(b.zip_list_a.Empty()) << when;
    EXPECT_TRUE(b.zip_list_b.Empty()) << when;
    EXPECT_TRUE(b.zip_list_c.Empty()) << when;
    // Kept by the match's reset: its words, its second code, its code text
    // and the candidate's header records.
    EXPECT_EQ(b.match.words, (std::array<std::int32_t, 3>{used ? 1 : 0, used ? 2 : 0, used ? 3 : 0})) << when;
    EXPECT_EQ(b.match.code2, used ? 8 : 0) << when;
    EXPECT_EQ(b.match.code.code[0], used ? 'K' : 0) << when;
    EXPECT_EQ(b.match.candidate.Header(StreetRecordCandidate::kSlotD) != nullptr, used) << when;
  }
}

// Clear is partial: besides the values that must go, the test sets two that must stay, a tail byte
// past the cleared part and the house number of the third candidate's range.
TEST(WorkBuffersTest, TheBinaryWorkspaceClearsItsPassAndDesignators) {
  BinaryMatchWorkspace w;
  w.pass = 2;
  w.designatorCode = 0x80 | 5;
  w.designatorPosition = 14;
  w.secondDesignatorCode = 200;
  w.secondDesignatorPosition = 3;
  w.headArea[113] = 1;
  w.tailArea[323] = 1;
  w.tailArea[324] = 1;  // past the cleared part
  // Clear reaches into this range for lowNibble2 alone; the number 12 set next to it has to
  // survive.
  w.candidates[2].primaryRange.lowNibble2 = 5;
  w.candidates[2].primaryRange.number = 12;
  w.pointerList.emplace_back();
  w.code1.Init("ONE", 'F');
  w.clearedWord = 9;
  w.Clear();
  EXPECT_EQ(w.pass, 0);
  EXPECT_EQ(w.designatorCode, 0);
  EXPECT_EQ(w.designatorPosition, 0);
  EXPECT_EQ(w.secondDesignatorCode, 0);
  EXPECT_EQ(w.secondDesignatorPosition, 0);
  EXPECT_EQ(w.headArea[113], 0);
  EXPECT_EQ(w.tailArea[323], 0);
  EXPECT_EQ(w.tailArea[324], 1);
  EXPECT_EQ(w.candidates[2].primaryRange.lowNibble2, 0);
  EXPECT_EQ(w.candidates[2].primaryRange.number, 12);
  EXPECT_TRUE(w.pointerList.empty());
  EXPECT_EQ(w.code1.code[0], 0);
  EXPECT_EQ(w.code1.flag, 0);
  EXPECT_EQ(w.clearedWord, 0);
}

// Follows one workspace through Start, Restart and Reset, each step building on the state the last
// one left. Start and Restart clear the third candidate and return the pass number; Reset also
// forgets the pass.
TEST(WorkBuffersTest, APassStartsAndRestartsOnTheThirdCandidate) {
  BinaryMatchWorkspace w;
  w.designatorCode = 200;
  // A reference into the workspace, so the checks on it see what the workspace's own calls do to
  // that candidate.
  StreetRecordCandidate& third = w.candidates[2];
  third.recordKey = third.locator = 5;
  third.detail.readingLength = 9;
  third.detail.finalRemainderScore = 4;
  w.passMark = 1;
  EXPECT_EQ(w.Start(3), 3);
  // Start keeps the designator code, and so does Reset at the end of the test, whereas Clear sets
  // it to 0.
  EXPECT_EQ(w.designatorCode, 200);
  EXPECT_EQ(third.recordKey, 0);
  EXPECT_EQ(third.locator, 0);
  EXPECT_EQ(third.detail.readingLength, 0u);
  // A score of 0 would be a value here; the cleared state is -1, while readingLength goes back to
  // 0.
  EXPECT_EQ(third.detail.finalRemainderScore, -1);
  EXPECT_EQ(w.passMark, 0);
  // Set anew because Start has already cleared it; otherwise the check after Restart would hold
  // without Restart doing anything.
  third.recordKey = 6;
  EXPECT_EQ(w.Restart(), 3);
  EXPECT_EQ(third.recordKey, 0);
  // The first candidate is filled as well, to show that Reset does not stop at the third.
  w.candidates[0].grade = 15;
  third.extraNumber = 2;
  third.primaryRange.number = 8;
  w.designatorCodeByte = 0x85;
  w.Reset();
  EXPECT_EQ(w.pass, 0);
  // Restart repeats the number of the current pass: 3 after Start(3), but 0 now that Reset has
  // dropped it. The checks below hold after both calls.
  EXPECT_EQ(w.Restart(), 0);
  EXPECT_EQ(third.extraNumber, 0);
  EXPECT_EQ(third.primaryRange.number, -1);
  EXPECT_EQ(w.designatorCodeByte, 0);
  EXPECT_EQ(w.candidates[0].grade, 0);
  EXPECT_EQ(w.designatorCode, 200);
}

// Clear resets the header and the two counts but not the arrays behind them. Old keys and grades
// therefore stay readable, and code using the pool has to go by usedCount and keyCount, not by
// what the entries contain.
TEST(WorkBuffersTest, ThePoolClearLeavesCandidatesAndKeys) {
  auto pool = std::make_unique<StreetCandidatePool>();
  // Stops the test if the size differs, because index 1263, used below, is the last one valid for
  // 1264 candidates.
  ASSERT_EQ(pool->candidates.size(), 1264u);
  pool->header.zip = 12345;
  pool->header.recordCount = 3;
  pool->usedCount = 4;
  pool->keys[63] = 77;
  pool->keyCount = 5;
  pool->candidates[1263].grade = 18;
  pool->Clear();
  EXPECT_EQ(pool->header.zip, 0);
  EXPECT_EQ(pool->header.recordCount, 0);
  EXPECT_EQ(pool->usedCount, 0);
  EXPECT_EQ(pool->keyCount, 0);
  EXPECT_EQ(pool->keys[63], 77);
  EXPECT_EQ(pool->candidates[1263].grade, 18);
}

}  // namespace
