// The cut correction of a reservoir: a value with its unit code, given in the
// section form of a model file. Not an attribute; absent until given.
#pragma once

#include <cstdint>

struct CutCorrection {
  double value = 0.0;
  int32_t unit = 0;
};
