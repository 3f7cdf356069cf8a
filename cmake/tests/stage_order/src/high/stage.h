#pragma once
#include "high/inner/step.h"
#include "low/reader.h"
  #  include "high/missing.h"
int Stage();
