#include "high/inner/step.h"
#include "low/reader.h"

int TestReader() { return ReadLow() + Step(); }
