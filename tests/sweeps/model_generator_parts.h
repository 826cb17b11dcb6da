// What the generator's object families share: the seeded draws, the model
// being written (its axis, scenarios and the YAML text of each object kind),
// and how series are written. Private to the generator's files.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/sweeps/sweep_model.h"

namespace sweeps::gen {

// Draws that depend on the seed alone: the engine is fixed by the standard,
// and the draws below map its numbers the same way on every library (the
// standard's distributions do not).
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  // A number in [low, high).
  double real(double low, double high) { return low + (high - low) * unit(); }
  // A whole number in [low, high].
  int whole(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1)); }
  bool chance(double p) { return unit() < p; }
  template <typename T>
  const T& pick(const std::vector<T>& from) { return from[engine_() % from.size()]; }

 private:
  double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  std::mt19937_64 engine_;
};

// The time axis: steps of `step_minutes` from the start, `hours` long.
struct Axis {
  int step_minutes = 60;
  int hours = 24;
  int steps() const { return hours * 60 / step_minutes; }
};

// A value per scenario at a time (hours from the start).
struct ScenarioRow {
  int hour = 0;
  std::vector<double> values;  // one per scenario
};

// One object: its kind, name and attribute lines (already indented under it).
struct Object {
  std::string kind;
  std::string name;
  std::vector<std::string> lines;
};

// The model as it is drawn.
struct Draft {
  Axis axis;
  int scenarios = 1;
  int common_hours = 0;  // the hours from the start in which every scenario shares scenario 1's plan and data
  std::vector<std::string> time_lines;
  std::vector<Object> objects;
  std::vector<std::string> connections;  // "{from: A, to: B}" entries

  Object& add(const std::string& kind, const std::string& name);
  void connect(const std::string& from, const std::string& to, const std::string& type = "");
};

// A number as the document writes it: at most `decimals` decimals, no
// trailing zeros.
std::string number(double value, int decimals = 4);
// "YYYY-MM-DD hh:mm:ss" of a time `minutes` after the model's start.
std::string time_text(int minutes);
// An attribute line "key: value" under an object.
std::string line(const std::string& key, const std::string& value);
// An xy curve {ref: r, x: [...], y: [...]}.
std::string curve(double ref, const std::vector<double>& x, const std::vector<double>& y);
// The lines of a series attribute: one column per scenario when there are
// several, the scenario header first.
std::vector<std::string> series_lines(const std::string& key, const std::vector<ScenarioRow>& rows, int scenarios);
void append(Object& object, const std::vector<std::string>& lines);
// A row of per-scenario values at an hour; in the common hours every
// scenario takes scenario 1's value.
ScenarioRow scenario_row(const Draft& draft, int hour, std::vector<double> values);

// The families, each writing its objects into the draft.
void draw_axis_and_scenarios(Draw& draw, Draft& draft);
struct Watercourse {
  double mean_price = 40;  // of the market, for the water values
};
void draw_market(Draw& draw, Draft& draft, Watercourse& water);
void draw_watercourse(Draw& draw, Draft& draft, const Watercourse& water);

// The whole document of the draft, and the sweep model it makes.
SweepModel finish(std::uint64_t seed, const Draft& draft);

}  // namespace sweeps::gen
