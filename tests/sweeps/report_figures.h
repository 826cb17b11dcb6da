// The figures of written reports, read back for the sweeps: the results
// document ("print yaml /output_only") by object, attribute, scenario and
// time, and the sections of the series files in their text and XML forms.
// Times are kept as the 17 digits of the series files ("20240304013000000").
#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace sweeps {

// One section of a series file: its object type, attribute label, object
// name (empty for the system's sections) and index (-1 without one), and its
// points in order.
struct SeriesSection {
  std::string object;
  std::string label;
  std::string name;
  int index = -1;
  std::vector<std::pair<std::string, double>> points;  // time, value
};

std::vector<SeriesSection> text_series_sections(const std::string& text);
std::vector<SeriesSection> xml_series_sections(const std::string& text);

// The 17 time digits of a document key ("2024-03-04 01:30:00").
std::string time_digits(const std::string& key);

class DocumentFigures {
 public:
  // The results document, and the model it came from for the connections.
  DocumentFigures(const std::string& text, const std::string& model);

  // The value of a series attribute at a time for a scenario (from 0): the
  // value of the last point at or before the time; none when the object,
  // attribute or an earlier point is missing.
  std::optional<double> value_at(const std::string& kind, const std::string& name, const std::string& attribute,
                                 const std::string& time, int scenario) const;
  bool has(const std::string& kind, const std::string& name, const std::string& attribute) const;
  // Whether the series has a point of its own at the time.
  bool has_point(const std::string& kind, const std::string& name, const std::string& attribute,
                 const std::string& time) const;

  // The objects connected below a plant of the given kind ("generator",
  // "pump"), in the order of the connections.
  std::vector<std::string> units_of(const std::string& plant, const std::string& kind) const;

 private:
  struct Series {
    std::vector<std::string> times;
    std::vector<std::vector<double>> values;  // by point, one per scenario
  };
  std::map<std::string, Series> series_;  // "kind/name/attribute"
  // Kind and name of every object; one name can name objects of several
  // kinds (a generator and the unit combination of it alone).
  std::set<std::pair<std::string, std::string>> objects_;
  std::vector<std::pair<std::string, std::string>> connections_;
};

}  // namespace sweeps
