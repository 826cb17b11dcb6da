// The power system around the plants, in a share of the models: two or
// three busbars, the market at the first, an AC line (with its PTDF factor)
// and/or a DC line from the first to the second, a DC line to a third; the
// hydro units, wind, solar, a battery, a thermal unit with or without a
// start cost, a purchase contract and a load spread over them. Every
// busbar's balance can be met: the market buys and sells without limit at
// the first busbar, the load elsewhere stays well within what the lines
// bring, and wind and solar can be curtailed.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

// A series of one value per scenario and hour, drawn by `value(hour)` and
// scaled per scenario after the common hours.
std::vector<ScenarioRow> hourly(Draw& draw, const Draft& draft, const std::function<double(int)>& value) {
  std::vector<double> factor{1.0};
  for (int s = 1; s < draft.scenarios; ++s) factor.push_back(draw.real(0.7, 1.3));
  std::vector<ScenarioRow> rows;
  for (int hour = 0; hour < draft.axis.hours; ++hour) {
    const double v = value(hour);
    std::vector<double> values;
    for (double f : factor) values.push_back(std::round(v * f * 10) / 10);
    rows.push_back(scenario_row(draft, hour, values));
  }
  return rows;
}

struct Line {
  std::string name;
  std::string kind;  // "ac_line" or "dc_line"
  std::string from, to;
  double capacity = 0;
};

void write_line(Draw& draw, Draft& draft, const Line& l) {
  Object& o = draft.add(l.kind, l.name);
  o.lines = {line("max_forward_flow", constant(l.capacity)), line("max_backward_flow", constant(l.capacity)),
             line("loss_factor_linear", number(draw.real(0, 0.05))), line("n_loss_segments", "1")};
  draft.connect(l.from, l.name);
  draft.connect(l.name, l.to);
}

}  // namespace

void draw_power_system(Draw& draw, Draft& draft, Facts& facts) {
  if (!draw.chance(0.35)) return;
  const int count = draw.whole(2, 3);
  const double scale = std::max(20.0, std::round(facts.hydro_mw * draw.real(0.3, 0.8)));
  std::vector<Line> lines;
  const bool ac = draw.chance(0.7);
  if (ac) lines.push_back({"Ac12", "ac_line", "B1", "B2", std::round(scale)});
  if (!ac || draw.chance(0.5)) lines.push_back({"Dc12", "dc_line", "B1", "B2", std::round(scale * draw.real(0.5, 1))});
  if (count == 3) lines.push_back({"Dc23", "dc_line", "B2", "B3", std::round(scale * draw.real(0.5, 1))});
  // Busbars: B1 carries the AC line's factor (B2 is the AC network's reference).
  std::vector<std::string> busbars;
  for (int b = 1; b <= count; ++b) {
    busbars.push_back("B" + std::to_string(b));
    Object& o = draft.add("busbar", busbars.back());
    if (b == 1 && ac) o.lines.push_back(line("ptdf", "{Ac12: 1}"));
  }
  // The load at the last busbar: at most half of what the line into it brings.
  const double into_last = lines.back().capacity;
  const double load = into_last * draw.real(0.1, 0.5);
  append(draft.objects[draft.objects.size() - 1],
         series_lines("load", hourly(draw, draft, [&](int hour) { return load * (0.8 + 0.4 * ((hour % 24) >= 7 && (hour % 24) < 21)); }),
                      draft.scenarios));
  for (const Line& l : lines) write_line(draw, draft, l);
  for (const std::string& market : facts.markets) draft.connect(market, busbars.front());
  for (const std::string& unit : facts.power_units) draft.connect(unit, draw.pick(busbars));
  if (draw.chance(0.5)) {
    const double size = std::round(scale * draw.real(0.1, 0.4));
    Object& wind = draft.add("wind", "Wind1");
    append(wind, series_lines("power_forecast", hourly(draw, draft, [&](int) { return size * draw.real(0.2, 1); }), draft.scenarios));
    draft.connect(wind.name, draw.pick(busbars));
  }
  if (draw.chance(0.5)) {
    const double size = std::round(scale * draw.real(0.1, 0.4));
    Object& solar = draft.add("solar", "Solar1");
    append(solar, series_lines("power_forecast",
                               hourly(draw, draft,
                                      [&](int hour) {
                                        const int h = hour % 24;
                                        return h < 6 || h >= 20 ? 0.0 : size * std::sin((h - 6) / 14.0 * 3.14159);
                                      }),
                               draft.scenarios));
    draft.connect(solar.name, draw.pick(busbars));
  }
  if (draw.chance(0.5)) {
    const double power = std::round(scale * draw.real(0.05, 0.3));
    const double energy = std::round(power * draw.real(1, 4));
    Object& battery = draft.add("battery", "Battery1");
    facts.battery = {battery.name, power};
    battery.lines = {line("max_charge_power", number(power)), line("max_discharge_power", number(power)),
                     line("max_energy", number(energy)), line("initial_energy", number(std::round(energy * draw.real(0, 1)))),
                     line("charge_efficiency", number(std::round(draw.real(0.9, 0.98) * 100) / 100)),
                     line("discharge_efficiency", number(std::round(draw.real(0.9, 0.98) * 100) / 100))};
    draft.connect(battery.name, draw.pick(busbars));
  }
  if (draw.chance(0.5)) {
    const double most = std::round(scale * draw.real(0.1, 0.5));
    Object& thermal = draft.add("thermal", "Thermal1");
    const double fuel = std::round(facts.mean_price * draw.real(0.7, 1.3));
    const double least = draw.chance(0.5) ? std::round(most * draw.real(0.1, 0.5)) : 0;
    facts.thermal = {thermal.name, most, least};
    thermal.lines = {line("fuel_cost", constant(fuel)), line("min_prod", constant(least)),
                     line("max_prod", constant(most))};
    if (draw.chance(0.5)) thermal.lines.push_back(line("startcost", constant(std::round(draw.real(10, 500)))));
    draft.connect(thermal.name, draw.pick(busbars));
  }
  if (draw.chance(0.4)) {
    const double amount = std::round(scale * draw.real(0.05, 0.3));
    const double price = std::round(facts.mean_price * draw.real(0.6, 1.2) * 100) / 100;
    Object& contract = draft.add("contract", "Contract1");
    contract.lines = {"trade_curve:", "  - {time: \"" + time_text(0) + "\", x: [0, " + number(amount) + "], y: [" +
                                          number(price) + ", " + number(price) + "]}"};
    draft.connect(contract.name, draw.pick(busbars));
  }
}

}  // namespace sweeps::gen
