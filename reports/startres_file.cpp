/*
 * Writes a small text file for one scenario: a heading with the reservoir count, then a line per
 * reservoir with its name and a storage from near the end of the run.
 */
#include <algorithm>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "reports/report_file.h"
#include "reports/result_files.h"

namespace {

// The storage at the second-to-last point, which the next run starts from.
double second_to_last_storage(const tarq_reservoir& reservoir, int s) {
  // A reservoir without a storage series, or with an empty one, still gets its line, with 0.00.
  const TimeSeries* storage = reservoir.storage.get();
  if (storage == nullptr || storage->point_count() == 0) return 0.0;
  // With 25 points this reads index 23; a single point would give -1, which the max turns into 0.
  return storage->get_value(std::max(storage->point_count() - 2, 0), s);
}

}  // namespace

int TARQ_write_startres_file(tarq_sys* system, const std::string& path, int s) {
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  // Both checks come before the open, so no file is made in these cases.
  if (!system->time_resolution || reservoirs.count < 1) return 0;
  int status = 0;
  ReportFile file = TARQ_open_report_file(system, path, status);
  if (!file) return status;
  TARQ_fprintf(file.get(), "STARTRES  %i Mm3\n", reservoirs.count);
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    TARQ_fprintf(file.get(), "%s ", reservoir.name.c_str());
    TARQ_fprintf(file.get(), "%4.2f\n", second_to_last_storage(reservoir, s));
  }
  return TARQ_close_report_file(system, file, path);
}
