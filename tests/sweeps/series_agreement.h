// A series file's figures held against the results document: every point
// of every section that has an attribute in the document ("print yaml
// /output_only") must hold the document's value at that time. The reports
// sweep and the sequences sweep hold every series file a writer wrote so.
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/report_figures.h"

namespace sweeps {

struct SeriesAgreement {
  int compared = 0;                 // sections that have an attribute in the document
  std::vector<std::string> faults;  // one line per section whose figure differs, naming file, place and figures
};

// The sections of `file` (of scenario `scenario`, from 0) against the
// document; simulated sections are held against the simulator's own
// attributes ("sim_storage").
SeriesAgreement series_agreement(const std::string& file, const std::vector<SeriesSection>& sections,
                                 const DocumentFigures& document, int scenario, bool simulated);

// The scenario (from 0) of a file written per scenario ("series_0002.ser"),
// 0 for a file of a model of one scenario.
int scenario_of_series_file(const std::string& file);

}  // namespace sweeps
