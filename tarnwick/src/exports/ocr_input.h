#pragma once
// The input side of the OCR inquiry: the lookup's lines built from the
// reader's candidate block, and the copy of the lookup's first input lines
// that the inquiry leaves in the caller's block.

#include "tarnwick/ocr.h"

class InputLines;
namespace vqm {
class LookupData;
}

// Loads the candidate block of the reader's object (its kind and order
// flag) and appends the lines it gives to the lookup's input lines: lines
// for the kinds 14 and 18, none for any other kind or a block that does
// not load.
void LoadOcrCandidates(vqm::LookupData& data, const AdfDataDx& candidates);

// Writes six 16-bit lengths (machine order) and then the texts of the
// lines taken into destination, which holds limit bytes. Lines are taken
// in order while the twelve length bytes and the lengths so far stay below
// limit; from the first line that does not fit on, and for the lines
// lines does not hold, the length is 0. A limit below the twelve length
// bytes writes nothing.
void CopyInputLinesToParm(const InputLines& lines, char* destination, int limit);
