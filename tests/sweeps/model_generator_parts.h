// What the generator's object families share: the seeded draws, the model
// being written (its axis, scenarios and the YAML text of each object kind),
// and how series are written. Private to the generator's files.
#pragma once

#include <cmath>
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
  // Per scenario, the hours from the start in which it shares scenario 1's
  // plan and data (0 for scenario 1 itself).
  std::vector<int> common_hours{0};
  std::vector<std::string> time_lines;
  std::vector<Object> objects;
  std::vector<std::string> connections;  // "{from: A, to: B}" entries
  std::vector<std::string> restrictions;  // lines of the multi_object_restrictions section

  Object& add(const std::string& kind, const std::string& name);
  void connect(const std::string& from, const std::string& to, const std::string& type = "");
  // A connection made after the others, in the order of these calls (a
  // junction's inputs: the first made is its input 1).
  void connect_ordered(const std::string& from, const std::string& to);
  int orders = 0;
};

// A number as the document writes it: at most `decimals` decimals, no
// trailing zeros.
std::string number(double value, int decimals = 4);
// "YYYY-MM-DD hh:mm:ss" of a time `minutes` after the model's start.
std::string time_text(int minutes);
// An attribute line "key: value" under an object.
std::string line(const std::string& key, const std::string& value);
// A series of one value from the model's start.
std::string constant(double value);
// An xy curve {ref: r, x: [...], y: [...]}.
std::string curve(double ref, const std::vector<double>& x, const std::vector<double>& y);
// The lines of a series attribute: one column per scenario when there are
// several, the scenario header first.
std::vector<std::string> series_lines(const std::string& key, const std::vector<ScenarioRow>& rows, int scenarios);
void append(Object& object, const std::vector<std::string>& lines);
// A row of per-scenario values at an hour; a scenario in its common hours
// takes scenario 1's value.
ScenarioRow scenario_row(const Draft& draft, int hour, std::vector<double> values);


struct Facts;

// The watercourse's pieces, shared by the families that draw its units and
// waterways.
inline double tenth(double value) { return std::round(value * 10) / 10; }
constexpr double kPowerPerFlowHead = 9.81e-3;  // MW per (m3/s x m) at full efficiency

struct Level {
  double lrl = 0;
  double hrl = 0;
  double top() const { return hrl + 0.2 * (hrl - lrl); }  // the highest level the volume curve reaches
};

struct Unit {
  std::vector<double> flows;         // the turbine curves' points, m3/s
  std::vector<double> low_eff;       // at the lower reference head, %
  std::vector<double> high_eff;      // at the higher one
  std::vector<double> gen_eff;       // at 0 and at gen_x MW
  double low_ref = 0, high_ref = 0;  // net heads of the two curves
  double gen_x = 0;
  double p_min = 0, p_max = 0;
  double least_mw = 0;         // the least it gives while it runs: p_min, or its curves' first point
  double discharge_limit = 0;  // 0 for none
  double start_cost = -1;      // below 0 for none
  std::vector<Unit> needles;   // a Pelton unit's needle combinations (its own curves then unused)
};

// A unit whose efficiency curves give p_max at `low_head` and p_min within
// the curve at `high_head` (net heads); `scale` scales its flow.
Unit draw_unit(Draw& draw, double low_head, double high_head, double scale = 1.0);

// How a reservoir lets out what its plant does not take.
enum class GateKind { none, spill, crest_spill, bypass, plain };

// How the plant takes its water: straight from its reservoir, through a
// junction that joins a second reservoir at the same levels or a creek
// intake to it, through a tunnel (gated now and then), or through a
// junction gate whose schedule opens the reservoir's branch, the second
// reservoir's or both.
enum class Feed { direct, side_reservoir, creek, tunnel, junction_gate };

struct Pump {
  double mw = 0;                // consumption, p_min = p_max
  double low_ref = 0, high_ref = 0;  // gross heads of its two curves
  std::vector<double> low_flows, high_flows;
  std::vector<double> eff;
};

struct Stage {
  std::string reservoir;
  Level level;
  double volume = 0;
  double outlet = 0;       // the plant's outlet line: the next reservoir's hrl, or a level below
  double next_rise = 0;    // how far the next reservoir can rise above its hrl
  double full_flow = 0;    // the plant's units together, m3/s
  double loss = 0;         // main and penstock loss factor each
  std::vector<Unit> units;
  GateKind gate = GateKind::none;
  int river_delay = -1;    // hours of the river to the next reservoir; -1 for none
  Pump pump;               // mw 0 for none
  Feed feed = Feed::direct;
  bool scheduled_gate = false;  // a gate beside the plant whose discharge follows a schedule
  const Level* next = nullptr;  // the next reservoir's levels, when there is one
  // Only a spill gate over a crest carries water: without the reservoir's
  // flow description a spill gate has nothing to spill by, in the plan and
  // in the simulator alike.
  bool spills() const { return gate == GateKind::crest_spill; }
};

// The connection from the stage's reservoir to one of its gates. Beside a
// junction gate a gate that would be a standard outlet is a bypass: a
// reservoir's main outlet is its first standard one, and the model writers
// do not keep which of a junction gate and a standard gate came first.
void connect_gate(Draft& draft, const Stage& stage, const std::string& gate, const std::string& type = "");
// The gates of a stage (to the next reservoir, or out of the watercourse).
void write_gates(Draw& draw, Draft& draft, const Stage& stage, const std::string& below, Facts& facts);
// The plant's intake: the reservoir's connection to it, or the junction
// with its second input.
void write_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant, double water_value, Facts& facts);
// A plant's intake of the kinds drawn from the second stream of draws: a
// tunnel or a junction gate.
void write_tunnel_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant, Facts& facts);
void write_junction_gate_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant,
                              double water_value, Facts& facts);
// The loss factor of the plant's main tunnel: half of it lies in the tunnel
// that feeds it, when one does.
double main_loss(const Stage& stage);
// A gate whose discharge follows a schedule in the hours its flag is set,
// and the plan's choice in the others; into `below`, or out of the
// watercourse when `below` is empty.
void write_scheduled_gate(Draw& draw, Draft& draft, const Stage& stage, const std::string& below, Facts& facts);
// The pump of a stage's plant, when it has one.
Pump draw_pump(Draw& draw, const Stage& stage);
void write_pump(Draft& draft, const Stage& stage, const std::string& plant, Facts& facts);


// The families, each writing its objects into the draft.
void draw_axis_and_scenarios(Draw& draw, Draft& draft);
// What one family leaves for the next.
struct Facts {
  double mean_price = 40;                // of the market, for the water values
  std::vector<std::string> markets;      // their names
  std::vector<std::string> power_units;  // generators and pumps, which a busbar takes
  double hydro_mw = 0;                   // the generators' p_max together
  struct Plant {
    std::string name;
    double mw = 0;    // its generators' p_max together
    double flow = 0;  // their full flow together, m3/s
    // The largest step its units take when they start or stop together:
    // what they give while they run at least, and their least discharge (at
    // most twice their curves' first flow).
    double start_mw = 0;
    double start_flow = 0;
  };
  std::vector<Plant> plants;
  std::vector<std::string> generators;
  struct Reservoir {
    std::string name;
    double volume = 0;  // max_vol, Mm3
    double lrl = 0;     // its level at 0, and at max_vol (the volume curve is one line up to its top)
    double hrl = 0;
    double most_inflow = 0;    // its largest local inflow, m3/s
    bool fed_only_by_inflow = false;  // nothing but its inflow and pumps reach it
    bool plain_outlets = false;  // its plant takes its water straight, with no junction or tunnel between
    bool crest_spill = false;  // it spills over a crest, whatever the plan
    bool spills_freely = false;  // a spill gate without a limit, or a crest, lets out what it cannot hold
    double scheduled_out = 0;  // the largest flow a gate on a schedule takes out of it, m3/s
  };
  std::vector<Reservoir> reservoirs;
  Reservoir* reservoir(const std::string& name);
  std::vector<std::string> gates;
  std::vector<std::string> held_gates;  // gates whose flow the plan sets alone (bypass and plain gates)
  std::vector<std::string> tunnels;
  std::vector<std::string> pumps;
  std::string reserve_group;  // the reserve group's name, empty without one
  struct Battery {
    std::string name;  // empty without one
    double power = 0;  // its charge and discharge limit, MW
  } battery;
  struct Thermal {
    std::string name;  // empty without one
    double most = 0;   // max_prod, MW
    double least = 0;  // min_prod, MW
  } thermal;
};
void draw_market(Draw& draw, Draft& draft, Facts& facts);
// A second market beside the first, in a share of the models; drawn last, so
// that the other draws of a seed stay as they were.
void draw_second_market(Draw& draw, Draft& draft, Facts& facts);
// `extra` draws the objects added after the first version (tunnels,
// junction gates, gate schedules), so that a seed's model without them is
// what it was.
void draw_watercourse(Draw& draw, Draw& extra, Draft& draft, Facts& facts);
void draw_power_system(Draw& draw, Draft& draft, Facts& facts);
void draw_groups(Draw& draw, Draft& draft, Facts& facts);
void draw_restrictions(Draw& draw, Draft& draft, const Facts& facts);
// Drawn from a stream of their own after all the others, so that a seed
// that draws none of them keeps its model: multi-object restrictions of
// every kind, hard where their figures can be met; reserves held by pumps
// and the battery, whose power limits change from step to step; the thermal
// unit's minimum times and ramping.
void draw_restriction_kinds(Draw& draw, Draft& draft, const Facts& facts);
void draw_unit_limits(Draw& draw, Draft& draft, const Facts& facts);
// Reserve activation on some of the plants of a model with a reserve group;
// drawn last, from a stream of its own, so that the rest of a seed's model
// stays as it was.
void draw_activation(Draw& draw, Draft& draft, const Facts& facts);

// The whole document of the draft, and the sweep model it makes.
SweepModel finish(std::uint64_t seed, const Draft& draft);

}  // namespace sweeps::gen
