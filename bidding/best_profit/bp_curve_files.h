// The per-plant XML files of the best-profit curves stored on the model:
// "mc_<plant>.xml" with the marginal-cost curve of every unit combination,
// and "bp_<plant>.xml" with the plant's best-profit curve and the running
// state and reserves of its generators.
#pragma once

#include <string>

class tarq_sys;
struct ObjectRecord;

// Every plant with unit combinations, in plant-table order, gets its mc_
// file for the steps from the one holding hour `start` to the one holding
// hour `end` + 1 at scenario s; a step without curves adds nothing. Marginal
// and average costs that are not a number become 0 in the stored curves.
// With several scenarios each scenario's files are its own ("mc_<plant>_0001.xml",
// ...). A plant whose name cannot be part of a file name gets message 3331,
// one whose file cannot be opened, written or closed message 3460; both are
// skipped. Returns 0, or the kind of message 3460 when it was printed.
int write_mc_curves_xml(tarq_sys* system, int start, int end, int s);
// The same for every plant's bp_ file.
int write_bp_curves_xml(tarq_sys* system, int start, int end, int s);

// The blocks of one step, appended to `file`; the step must have curves.
void write_mc_curve_step_xml(tarq_sys* system, std::string& file, const ObjectRecord* plant, int t, int s);
void write_bp_curve_step_xml(tarq_sys* system, std::string& file, const ObjectRecord* plant, int t, int s);

// The name for the text of an XML element of a file declared UTF-8:
// converted from ISO-8859-1 with &, < and > written as entities.
std::string bp_xml_utf8_name(const std::string& name);
