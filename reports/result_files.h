// Three small result files for use outside the optimisation: the
// start-reservoir file a later run reads as its initial storages, the data
// file of a dynamic-programming after-treatment of the production plans, and
// the economic summary valued at market prices and water values.
#pragma once

#include <string>
#include <vector>

class tarq_sys;

// "STARTRES  n Mm3" and each reservoir's storage at the second-to-last point
// of scenario s. Nothing without a time axis or reservoirs; 0, or the kind
// of message 3460 when the file cannot be opened.
int TARQ_write_startres_file(tarq_sys* system, const std::string& path, int s);

// The after-treatment file `base` + "dp", written when character 8 of
// `flags` is '1' and the model has reservoirs; 0, or the kind of message
// 3460.
int TARQ_write_dp_file(tarq_sys* system, const std::string& base, const std::string& flags, int s);

// The economic results `base` + "eco" from the per-step market buy and sale,
// load and price; `sep` follows every field. 0, or the kind of message 3460.
struct EconomicSeries {
  const std::vector<double>& buy;
  const std::vector<double>& sale;
  const std::vector<double>& load;
  const std::vector<double>& price;
};
int TARQ_write_economic_file(tarq_sys* system, const std::string& base, const EconomicSeries& series,
                             const std::string& sep, int s);
