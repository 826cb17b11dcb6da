// Variants of a whole model, each with one attribute value made bad: not a
// number, negative, huge, or of the wrong type (a text where a number
// stands, a list where a single value stands, a number where a curve, a
// series or a list stands). The attribute, the kind of fault and the place
// in the value are drawn from the model's seed, so that a variant is made
// again from the same model and seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sweeps/sweep_model.h"

namespace sweeps {

enum class BadValue { kNotANumber, kNegative, kHuge, kText, kListForValue, kNumberForCurve };

// "NaN", "negative", "huge", "text for a number", "list for a single value",
// "number for a curve, series or list".
const char *bad_value_name(BadValue kind);

// Whether a loader must refuse the value: it cannot be read as the
// attribute's type at all.
bool is_wrong_type(BadValue kind);

struct BadValueVariant {
  BadValue kind;
  std::string type;  // the object type and the attribute changed
  std::string attribute;
  std::string where;     // "generator Plant_G1 turb_eff_curves[1].x[2]"
  std::string original;  // the value's text there before ("" for a whole curve)
  std::string bad;       // the text put in its place
  std::string yaml;      // the whole model with that one value changed
};

// `count` variants of the model (fewer when it has no attribute values),
// drawn from `seed`.
std::vector<BadValueVariant> bad_value_variants(const std::string &yaml, std::uint64_t seed, int count);

// The seed of a model's variants: its own seed, or for an example (seed 0)
// one made from its name.
std::uint64_t variant_seed(const SweepModel &model);

}  // namespace sweeps
