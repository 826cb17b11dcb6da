/*
 * Builds a random model from a seed and writes it as a YAML document. The drawing steps fill a
 * draft with objects, connections and restrictions, and pass on what later steps need through a
 * shared set of facts. The finishing step then writes the document and fills the model's
 * description from the same draft, so that the two agree. The small text helpers fix how numbers,
 * times, curves and series look in it.
 */
#include "tests/sweeps/model_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps {
namespace gen {
namespace {

constexpr long long kStartSeconds = 1704067200;  // 2024-01-01 00:00:00 UTC

}  // namespace

Object& Draft::add(const std::string& kind, const std::string& name) {
  objects.push_back({kind, name, {}});
  return objects.back();
}

void Draft::connect(const std::string& from, const std::string& to, const std::string& type) {
  std::string entry = "{from: " + from + ", to: " + to;
  if (!type.empty()) entry += ", connection_type: " + type;
  connections.push_back(entry + "}");
}

// The pointer refers to the entry held in reservoirs, so changes made through it are seen by later
// steps. It is null for an unknown name.
Facts::Reservoir* Facts::reservoir(const std::string& name) {
  for (Reservoir& r : reservoirs) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

void Draft::connect_ordered(const std::string& from, const std::string& to) {
  // The counter belongs to the draft and not to the from object, so order numbers keep rising over
  // all ordered connections.
  connections.push_back("{from: " + from + ", to: " + to + ", order: " + std::to_string(orders++) + "}");
}

std::string number(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  char text[64];
  // A small negative value such as -0.001 rounds to negative zero at two decimals, which would
  // print with a minus sign; it is replaced by plain zero.
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
  std::string written = text;
  while (written.back() == '0') written.pop_back();
  if (written.back() == '.') written.pop_back();
  return written;
}

// Minutes count from the fixed start, so 90 gives 2024-01-01 01:30:00. The conversion is in UTC,
// which keeps the text the same in any local time zone.
std::string time_text(int minutes) {
  const std::time_t at = static_cast<std::time_t>(kStartSeconds + 60LL * minutes);
  std::tm parts{};
  gmtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string line(const std::string& key, const std::string& value) { return key + ": " + value; }

std::string constant(double value) { return "{\"" + time_text(0) + "\": " + number(value) + "}"; }

namespace {

std::string list(const std::vector<double>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + number(values[i]);
  return text + "]";
}

// Right-aligns in ten characters, so 40.1 gets six spaces in front. Longer text still gets one
// space, so that neighbouring columns never run together.
std::string padded(const std::string& text) { return std::string(text.size() < 10 ? 10 - text.size() : 1, ' ') + text; }

}  // namespace

std::string curve(double ref, const std::vector<double>& x, const std::vector<double>& y) {
  return "{ref: " + number(ref) + ", x: " + list(x) + ", y: " + list(y) + "}";
}

// With one scenario each row holds a plain number. With more, it holds a quoted string with one
// column per scenario under a header that numbers them, and each row must have at least that many
// values.
std::vector<std::string> series_lines(const std::string& key, const std::vector<ScenarioRow>& rows, int scenarios) {
  std::vector<std::string> lines{key + ":"};
  if (scenarios > 1) {
    std::string header;
    for (int s = 1; s <= scenarios; ++s) header += padded(std::to_string(s));
    lines.push_back("  \"         Scenario #\": \"" + header + "\"");
  }
  for (const ScenarioRow& row : rows) {
    std::string values;
    if (scenarios > 1) {
      for (int s = 0; s < scenarios; ++s) values += padded(number(row.values[s]));
      values = "\"" + values + "\"";
    } else {
      values = number(row.values[0]);
    }
    lines.push_back("  \"" + time_text(row.hour * 60) + "\": " + values);
  }
  return lines;
}

void append(Object& object, const std::vector<std::string>& lines) {
  object.lines.insert(object.lines.end(), lines.begin(), lines.end());
}

SweepModel finish(std::uint64_t seed, const Draft& draft) {
  SweepModel model;
  model.seed = seed;
  model.origin = "seed " + std::to_string(seed);
  model.step_minutes = draft.axis.step_minutes;
  model.steps = draft.axis.steps();
  std::ostringstream text;
  text << "# Generated for the sweeps from seed " << seed << ".\ntime:\n";
  for (const std::string& l : draft.time_lines) text << "  " << l << "\n";
  text << "model:\n";
  // Objects grouped by kind, the kinds in the order they were first drawn.
  std::vector<std::string> kinds;
  // A kind may appear only once as a key, yet objects can be drawn interleaved: reservoir, plant,
  // reservoir must give one reservoir section with both objects.
  for (const Object& o : draft.objects) {
    if (std::find(kinds.begin(), kinds.end(), o.kind) == kinds.end()) kinds.push_back(o.kind);
  }
  for (const std::string& kind : kinds) {
    text << "  " << kind << ":\n";
    for (const Object& o : draft.objects) {
      if (o.kind != kind) continue;
      // Filled while writing, so the description lists objects in document order, which is not
      // always the order they were drawn in.
      model.objects.push_back({o.kind, o.name});
      if (o.kind == "scenario") model.scenarios.push_back(o.name);
      text << "    " << o.name << ":" << (o.lines.empty() ? " {}" : "") << "\n";
      for (const std::string& l : o.lines) text << "      " << l << "\n";
    }
  }
  // A draft without scenario objects still runs as one scenario, so the description names it S1
  // although the document does not.
  if (model.scenarios.empty()) model.scenarios.push_back("S1");
  if (!draft.connections.empty()) {
    text << "connections:\n";
    for (const std::string& c : draft.connections) text << "  - " << c << "\n";
  }
  if (!draft.restrictions.empty()) {
    text << "multi_object_restrictions:\n";
    for (const std::string& l : draft.restrictions) text << "  " << l << "\n";
  }
  model.yaml = text.str();
  return model;
}

}  // namespace gen

// The steps run in a fixed order because they share the facts and the main random stream: an added
// draw shifts every later draw from that stream, and so changes the model a known seed gives.
SweepModel generate_model(std::uint64_t seed) {
  gen::Draw draw(seed);
  gen::Draw extra(seed ^ 0x9E3779B97F4A7C15ULL);
  gen::Draft draft;
  gen::Facts facts;
  gen::draw_axis_and_scenarios(draw, draft);
  gen::draw_market(draw, draft, facts);
  gen::draw_watercourse(draw, extra, draft, facts);
  gen::draw_power_system(draw, draft, facts);
  gen::draw_groups(draw, draft, facts);
  gen::draw_restrictions(draw, draft, facts);
  gen::draw_second_market(draw, draft, facts);
  // These two steps use a separate stream and leave the main one untouched, but they share it, so
  // a new draw in the first shifts the second.
  gen::Draw more(seed ^ 0xD1B54A32D192ED03ULL);
  gen::draw_restriction_kinds(more, draft, facts);
  gen::draw_unit_limits(more, draft, facts);
  // Activation draws from a stream of its own, so that adding it kept every
  // other draw of a seed as it was.
  gen::Draw activation(seed ^ 0x9E3779B97F4A7C15ULL);
  gen::draw_activation(activation, draft, facts);
  // The market after the watercourse in the document, as users write it.
  std::stable_partition(draft.objects.begin(), draft.objects.end(),
                        [](const gen::Object& o) { return o.kind != "market"; });
  // The kinds are written in order of first appearance, so moving the market objects to the end
  // moves their whole section last.
  return gen::finish(seed, draft);
}

}  // namespace sweeps
