/*
 * Keeps unit curves in memory by time step and writes them to an XML report. A unit kind, unit
 * index and needle index are resolved to the three places where curve sets are owned, and the kind
 * text then picks one, whose set is made at first use. The report handle lives on the system:
 * opening writes the root element, the curve blocks follow, and closing writes the end tag, so
 * calls must keep that order. Storing and writing do not depend on each other.
 */
#include "objects/pq_curve/pq_curve_store.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <fmt/core.h>

#include "core/messages/report_file_io.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/xyt.h"
#include "lp/description_mode.h"
#include "objects/generator/unit_links.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// These codes must stay equal to kPqGeneratorType and kPqPumpType, which number the same unit
// kinds in the curve chain.
constexpr int32_t kGeneratorKind = 7;
constexpr int32_t kPumpKind = 10;

// The unit's three curve sets.
struct CurveSets {
  // The members point at the owning pointers rather than at the sets, so that a set not yet made
  // can be created in place through them.
  std::unique_ptr<XYT>* original;
  std::unique_ptr<XYT>* convex;
  std::unique_ptr<XYT>* final;
};

template <typename Unit>
CurveSets sets_of(Unit& unit) {
  return {&unit.original_pq_curves, &unit.convex_pq_curves, &unit.final_pq_curves};
}

template <typename Unit>
Unit* unit_at(const std::vector<Unit*>& units, int32_t index, const tarq_plant& plant) {
  // The negative test comes first because the cast to an unsigned size would turn -1 into a huge
  // number.
  if (index < 0 || static_cast<std::size_t>(index) >= units.size()) {
    throw TarqCoreException("Plant {:s} has no unit with index {:d}", plant.name, index);
  }
  return units[index];
}

// The curve sets of the addressed unit; false for an unknown unit kind.
bool curve_sets(const tarq_plant& plant, int32_t unit_kind, int32_t unit_index, int32_t needle_index,
                CurveSets* sets) {
  if (unit_kind == kGeneratorKind) {
    auto* generator = unit_at(plant.generators, unit_index, plant);
    // A generator of type 8 keeps its curves per needle combination. A missing combination throws;
    // there is no fallback to the generator's own sets.
    if (generator->type == 8) {
      tarq_needle_comb* needle = TARQ_unit_needle_comb(generator, needle_index);
      if (needle == nullptr) {
        throw TarqCoreException("Generator {:s} has no needle combination with index {:d}", generator->name,
                                needle_index);
      }
      *sets = sets_of(*needle);
    } else {
      *sets = sets_of(*generator);
    }
    return true;
  }
  if (unit_kind == kPumpKind) {
    *sets = sets_of(*unit_at(plant.pumps, unit_index, plant));
    return true;
  }
  return false;
}

std::unique_ptr<XYT>* set_for_text(const CurveSets& sets, const char* kind_text) {
  // Null and unknown texts both give null, which makes the store call return 0 without keeping
  // anything.
  if (kind_text == nullptr) return nullptr;
  if (std::strcmp(kind_text, kPqCurveOriginal) == 0) return sets.original;
  if (std::strcmp(kind_text, kPqCurveConvex) == 0) return sets.convex;
  if (std::strcmp(kind_text, kPqCurveFinal) == 0) return sets.final;
  return nullptr;
}

const tarq_plant& plant_of(const ObjectRecord* record) {
  const auto* plant = record != nullptr ? dynamic_cast<const tarq_plant*>(record->object) : nullptr;
  if (plant == nullptr) throw TarqCoreException("PQ curves need a plant record");
  return *plant;
}

bool ends_with(const std::string& text, const char* ending) {
  const std::size_t n = std::strlen(ending);
  // The length test must precede the compare, since the start position would wrap around for a
  // text shorter than the ending. Case counts.
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// The slope of point i from point i-1: 0 for the first point and for a
// discharge step of at most 1e-5.
double segment_slope(const XY& curve, int32_t i) {
  if (i == 0) return 0.0;
  // The threshold keeps a vanishing discharge step from giving a huge slope or a division by zero.
  // From (10, 8) to (20, 18) the slope is 10 / 10 = 1.
  const double dq = curve.x()[i] - curve.x()[i - 1];
  return std::fabs(dq) > 1e-5 ? (curve.y()[i] - curve.y()[i - 1]) / dq : 0.0;
}

}  // namespace

void TARQ_keep_unit_pq_curve(tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                             int32_t unit_index, int32_t needle_index, const XY& curve, std::FILE* file,
                             const char* kind_text, int print) {
  // The setting governs only the copy in memory and the print argument only the file, so either
  // can happen without the other.
  if (system->settings->save_pq_curves != 0) {
    TARQ_store_pq_curve(system, plant, t, unit_kind, unit_index, needle_index, curve, kind_text);
  }
  if (print != 0) {
    TARQ_write_unit_pq_curve(system, plant, t, unit_kind, unit_index, needle_index, curve, file, kind_text);
  }
}

// Returns 1 when the curve was stored and 0 for an unknown unit kind or kind text. An index
// outside the plant's list throws instead. A copy is stored, so the caller keeps its own curve.
int TARQ_store_pq_curve(tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                        int32_t unit_index, int32_t needle_index, const XY& curve, const char* kind_text) {
  CurveSets sets{};
  if (!curve_sets(plant_of(plant), unit_kind, unit_index, needle_index, &sets)) return 0;
  std::unique_ptr<XYT>* set = set_for_text(sets, kind_text);
  if (set == nullptr) return 0;
  // The set is sized from the step count when the first curve of its kind arrives; without a time
  // resolution it is made for 0 steps.
  if (!*set) {
    const int32_t steps = system->time_resolution ? system->time_resolution->step_count : 0;
    if (steps < 0) throw TarqCoreException("Cannot allocate XYT with negative number of time steps");
    *set = std::make_unique<XYT>(steps);
  }
  (*set)->add_at_step(system, std::make_unique<XY>(curve), t);
  return 1;
}

// A configured name gets the .xml ending only if it lacks it. The default name depends on the mode
// and the current iteration, and closing calls this again, so both must stay unchanged while the
// file is open for the names to agree.
std::string TARQ_pq_curve_file_name(const tarq_sys* system) {
  std::string name = system->settings->pq_curves_name;
  if (!name.empty()) {
    if (!ends_with(name, ".xml")) name += ".xml";
    return name;
  }
  return fmt::format("pq_curves_{:s}_iter{:d}.xml", TARQ_is_full_mode(system) ? "full_mode" : "incr_mode",
                     system->current_iteration);
}

bool TARQ_pq_curves_printed(const tarq_sys* system) {
  const tarq_global_settings& settings = *system->settings;
  return settings.print_original_pq_curves != 0 || settings.print_convex_pq_curves != 0 ||
         settings.print_final_pq_curves != 0;
}

int TARQ_open_pq_curve_file(tarq_sys* system) {
  int status = 0;
  system->pq_curve_file = TARQ_open_report_file(system, TARQ_pq_curve_file_name(system), status);
  // A failed open returns the status and leaves the handle empty, which makes the later close do
  // nothing.
  if (!system->pq_curve_file) return status;
  std::fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", system->pq_curve_file.get());
  std::fputs("<PQ_curves>\n", system->pq_curve_file.get());
  return 0;
}

std::string TARQ_xml_escaped(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  // One pass over the input means that the ampersands of inserted entities are not escaped a
  // second time. Quotes stay as they are, which is enough for text between tags.
  for (const char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      default: result += c;
    }
  }
  return result;
}

void TARQ_write_unit_pq_curve(const tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                              int32_t unit_number, int32_t needle_number, const XY& curve, std::FILE* file,
                              const char* kind_text) {
  // Without a file or points no block is started, so the report gets no empty curve elements.
  if (file == nullptr || curve.empty()) return;
  const std::string date = format_date(step_time_string(system, t).c_str(), "%Y %M/%D %2.2h:%2.2m");
  std::fputs("<UNIT_PQ_CURVES>\n", file);
  // Step, unit and needle indices are 0-based in the arguments and raised by one for the file, so
  // step 0 is written as 1.
  TARQ_fprintf(file, "<Time_period>\n%i\n</Time_period>\n", t + 1);
  TARQ_fprintf(file, "<Date>\n%s\n</Date>\n", date.c_str());
  TARQ_fprintf(file, "<Plant_name>\n%s\n</Plant_name>\n", TARQ_xml_escaped(plant_of(plant).name).c_str());
  TARQ_fprintf(file, "<Unit_type>\n%s\n</Unit_type>\n", unit_kind == kGeneratorKind ? "GEN" : "PUMP");
  TARQ_fprintf(file, "<Unit_no>\n%i\n</Unit_no>\n", unit_number + 1);
  TARQ_fprintf(file, "<Needle_comb_no>\n%i\n</Needle_comb_no>\n", needle_number + 1);
  TARQ_fprintf(file, "<PQ_curve_type>\n%s\n</PQ_curve_type>\n", kind_text);
  for (int32_t i = 0; i < curve.point_count(); ++i) {
    const double q = curve.x()[i];
    const double p = curve.y()[i];
    TARQ_fprintf(file, "%s%11.6f", "<step_i Q=\"", q);
    TARQ_fprintf(file, "%s%11.6f", "\" P=\"", p);
    TARQ_fprintf(file, "%s%11.6f", "\" dPdQ=\"", segment_slope(curve, i));
    // Dividing MW by 3.6 times m3/s gives kWh per m3: 18 MW at 20 m3/s gives 18 / 72 = 0.25. The
    // zero-discharge point that a final curve begins with has no such ratio and gets 0.
    TARQ_fprintf(file, "%s%11.6f", "\" Energy_Equivalent=\"", q > 0.0 ? p / (3.6 * q) : 0.0);
    std::fputs("\">\n</step_i>\n", file);
  }
  std::fputs("</UNIT_PQ_CURVES>\n", file);
}

int TARQ_close_pq_curve_file(tarq_sys* system) {
  // Closing without an open file counts as success, so callers need not check whether the report
  // was opened.
  if (!system->pq_curve_file) return 0;
  std::fputs("\n</PQ_curves>\n", system->pq_curve_file.get());
  return TARQ_close_report_file(system, system->pq_curve_file, TARQ_pq_curve_file_name(system));
}
