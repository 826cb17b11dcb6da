// Variants of a whole model, each with one attribute value made bad. For
// each kind of value (an efficiency, a loss, a cost, a volume, a level, a
// flow, a time, a count) an input attribute of that kind is drawn from the
// library's catalogue, among the object types the model holds, and given on
// one of the model's objects a value outside what the kind can physically
// be (an efficiency of 250 %, a negative loss, cost or duration, a number
// of 1e30), not a number, or a value of the wrong type (a text where a
// number stands, a list where a single value stands, a number where a
// curve, a series or a list stands). An attribute the object holds is
// changed at one place of its value; one it does not hold is added. The
// draws come from the model's seed, so that a variant is made again from
// the same model and seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sweeps/sweep_model.h"
#include "tests/sweeps/value_kinds.h"

namespace sweeps {

enum class BadValue { kOutOfRange, kHuge, kNotANumber, kText, kListForValue, kNumberForCurve };

// "outside the physical range", "huge", "NaN", "text for a number", "list
// for a single value", "number for a curve, series or list".
const char *bad_value_name(BadValue kind);

// Whether a loader must refuse the value: it cannot be read as the
// attribute's type at all.
bool is_wrong_type(BadValue kind);

struct BadValueVariant {
  BadValue kind;
  ValueKind value_kind;
  std::string type;  // the object type, object and attribute changed
  std::string object;
  std::string attribute;
  std::string where;     // "generator Plant_G1 turb_eff_curves[1].y[2]"
  std::string original;  // the value's text there before ("" for an attribute added)
  std::string bad;       // the text put in its place
  std::string yaml;      // the whole model with that one value changed
  // Whether no object can physically have the value: a run may take it
  // only with a numbered message that names the object.
  bool outside_range = false;
  // The model with 0 in the bad number's place, to hold a value the library
  // says it sets to zero to the plan of a zero; "" for a value of the wrong
  // type or NaN.
  std::string zero_yaml;
};

// `rounds` variants of each kind the model has an attribute of (fewer when
// it has no object of a kind's types), drawn from `seed`.
std::vector<BadValueVariant> bad_value_variants(const std::string &yaml, std::uint64_t seed, int rounds = 1);

// The seed of a model's variants: its own seed, or for an example (seed 0)
// one made from its name.
std::uint64_t variant_seed(const SweepModel &model);

}  // namespace sweeps
