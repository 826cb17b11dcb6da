#include "objects/plant/plant_unit_terms.h"

std::vector<int> plant_unit_columns(const LpBuilder& lp, LpColumnKind<4> kind, int t, int s, int p) {
  std::vector<int> columns;
  // The query's view lives only until the next query: copy it out.
  for (const auto record : lp.query(kind, t, s, p, kLpAny)) columns.push_back(record.number);
  return columns;
}

int plant_unit_terms(LpBuilder& lp, int row, LpColumnKind<4> kind, int t, int s, int p, double coefficient) {
  const std::vector<int> columns = plant_unit_columns(lp, kind, t, s, p);
  for (const int column : columns) lp.add_element(row, column, coefficient);
  return static_cast<int>(columns.size());
}
