#pragma once
// The OCR inquiry behind z4pvadrinq: one lookup of the address a reader's
// candidate block and the block's input fields give, on a lookup interface
// of the pool, written back into the block (and a detail record when one
// is given).

#include "tarnwick/ocr.h"

// Answers as z4pvadrinq does.
int OcrInquiry(ZIP4_PARM& parm, const AdfDataDx& candidates, DetailRecord* detail);
