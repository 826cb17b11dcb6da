// The model with its results as a user reads them: the document that
// "print yaml" writes after a run, read back into series per step, single
// numbers and the connections between objects. Every check that looks at a
// plan through what the library reports, not through its memory, reads it
// here.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>
#include <vector>

namespace sweeps {

struct DocumentConnection {
  std::string from;
  std::string to;
  std::string type;       // "connection_standard" when the document names none
  std::string from_kind;  // the objects' kinds as written, else as found by name
  std::string to_kind;
  int order = -1;  // the input of `to` it is, when the document says
};

class ResultsDocument {
 public:
  // Reads the document at `path`; throws std::runtime_error when it cannot
  // be read or has no time axis.
  static ResultsDocument from_file(const std::string& path);
  // The same from the document's text.
  static ResultsDocument from_text(const std::string& text);

  int steps() const { return steps_; }
  double step_hours() const { return step_seconds_ / 3600.0; }

  // Names of every object of the kind, in the document's order.
  std::vector<std::string> names(const std::string& kind) const;
  bool has(const std::string& kind, const std::string& name, const std::string& attribute) const;

  // The series' value at each of `points` time points from the start
  // (steps() for a value per step, steps() + 1 for a path with its end),
  // for the scenario (0-based) of a table of several; a point before the
  // series' first time is NaN. None when the object has no such series.
  std::optional<std::vector<double>> series(const std::string& kind, const std::string& name,
                                            const std::string& attribute, int scenario, int points) const;
  // The same for a series node of its own (a restriction's value): a
  // number for the whole horizon or a map from times to values.
  std::optional<std::vector<double>> node_series(const YAML::Node& node, int scenario, int points) const;
  // The time point (0 at the start, in steps) of a "YYYY-MM-DD hh:mm:ss"
  // text, or -1 when it lies between points or outside the horizon.
  int point_at(const std::string& text) const;
  // The series per step, or zeros when the object has none (an output the
  // library left out because nothing flowed, an input not given).
  std::vector<double> series_or_zero(const std::string& kind, const std::string& name, const std::string& attribute,
                                     int scenario) const;
  // A single number, or none.
  std::optional<double> number(const std::string& kind, const std::string& name, const std::string& attribute) const;
  // The map of an object (its attributes), or a null node.
  const YAML::Node object(const std::string& kind, const std::string& name) const;
  // A top-level section of the document beside "model" (such as
  // "multi_object_restrictions"), or a null node.
  const YAML::Node section(const std::string& name) const { return root_[name]; }

  const std::vector<DocumentConnection>& connections() const { return connections_; }
  // The objects of a kind connected to the object, whichever way the
  // connection is written (the document writes a unit towards its plant).
  std::vector<std::string> connected(const std::string& name, const std::string& kind) const;
  // The kind of the object of that name (names are unique across the
  // watercourse kinds the checks look at), or "".
  std::string kind_of(const std::string& name) const;

 private:
  YAML::Node root_;
  long long start_ = 0;
  long long step_seconds_ = 3600;
  int steps_ = 0;
  std::vector<DocumentConnection> connections_;
};

// Seconds since the epoch of a "YYYY-MM-DD hh:mm:ss" text (UTC); throws
// std::runtime_error for another text.
long long document_seconds(const std::string& text);
// Minutes of a "timeunit" word ("minute", "hour", "day", "week"); throws
// std::runtime_error for another word.
int time_unit_minutes(const std::string& unit);

}  // namespace sweeps
