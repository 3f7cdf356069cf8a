#include "high/inner/step.h"

int Probe() { return Step(); }
