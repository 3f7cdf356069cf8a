#include "high/inner/step.h"

int TestStage() { return Step(); }
