// The three stages of a unit's PQ curve kept on the unit ("Original",
// "Convex", "Final": one curve per time step, discharge m3/s over production
// MW) and the PQ-curve XML file the LP builders write them to.
//
// Units are addressed as the LP builders address them: unit kind 7
// (generator; a generator with needle combinations keeps the curves on the
// needle combination) or 10 (pump), the unit's 0-based index in its plant and
// the needle-combination index.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class XY;
class tarq_sys;
struct ObjectRecord;

// Curve-stage texts, compared exactly.
inline constexpr const char* kPqCurveOriginal = "Original";
inline constexpr const char* kPqCurveConvex = "Convex";
inline constexpr const char* kPqCurveFinal = "Final";

// Keeps a copy of `curve` in the unit's set of the stage `kind_text` at step
// t, replacing an earlier curve of that step; the set is made on first use.
// 1 when stored, 0 when the unit kind or the stage text is not recognised.
// A unit index outside the plant throws TarqCoreException.
int TARQ_store_pq_curve(tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                        int32_t unit_index, int32_t needle_index, const XY& curve, const char* kind_text);

// One stage of a unit's curve chain at step t (of needle combination
// `needle_index` for a generator with needle combinations, else 0): stored
// under "save_pq_curves" and written to `file` when `print` is not 0.
void TARQ_keep_unit_pq_curve(tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                             int32_t unit_index, int32_t needle_index, const XY& curve, std::FILE* file,
                             const char* kind_text, int print);

// The file name: the setting pq_curves_name with ".xml" appended unless it
// ends with it, or "pq_curves_{full_mode|incr_mode}_iter{i}.xml".
std::string TARQ_pq_curve_file_name(const tarq_sys* system);

// Whether any of the settings "print_original_pq_curves",
// "print_convex_pq_curves" and "print_final_pq_curves" is on: then the build
// of an iteration writes the PQ-curve file.
bool TARQ_pq_curves_printed(const tarq_sys* system);

// Opens the PQ-curve file of the iteration being built (the name above) as
// the system's `pq_curve_file` and writes its head; the unit builders write
// into it. Returns 0, or the kind of message 3460 (printed with the system's
// reason) when it cannot be opened; the system then has no file.
int TARQ_open_pq_curve_file(tarq_sys* system);

// Writes one curve as a UNIT_PQ_CURVES element; nothing without a file or
// for a curve without points.
void TARQ_write_unit_pq_curve(const tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t unit_kind,
                              int32_t unit_number, int32_t needle_number, const XY& curve, std::FILE* file,
                              const char* kind_text);

// Writes the closing tag and closes the system's PQ-curve file; 0, or the
// kind of message 3460 when a write or the close failed (a full disk).
// Nothing without a file.
int TARQ_close_pq_curve_file(tarq_sys* system);

// `text` with &, < and > written as XML entities.
std::string TARQ_xml_escaped(const std::string& text);
