// Files written after a simulation: the simulated series of one scenario in
// the section layout of the result series files, and the schedules of an
// optimisation as a model file that the ASCII reader loads to drive a later
// simulation.
#pragma once

#include <cstdio>

class tarq_sys;

// Series text (form 0, "ser") or XML (form 1, "xml") of the simulated
// reservoir, gate, junction and junction-gate series and every generator's
// simulated production and discharge; no header text, no XML head or tail.
// A null name writes to standard output; with several scenarios each
// scenario has its own file ("sim_0002.ser"). 0, or the kind of message
// 3460 (a file not opened, written or closed). Nothing (no file) without a
// time axis.
int TARQ_write_sim_series_file(tarq_sys* system, const char* name, const char* sep, int form, int from, int to,
                               int s, bool compress);

// The simulated waterway and plant sections in a result series file of its
// own (header text; XML head and tail in form 1); creek-intake inflows when
// `print_sim_inflow` is 1; scenario files as above. 0, or the kind of
// message 3460. Without a time axis the file stays empty (XML: its head
// alone).
int TARQ_write_sim_xml_series_file(tarq_sys* system, const char* name, const char* sep, int form, int from, int to,
                                   int s, bool compress);

// The schedule file: gate discharges, junction-gate schedules and unit
// schedules (generator production, or discharge with `m3s`; pump commitment
// or consumption) of scenario s as ASCII model sections separated by `sep`.
// The name defaults to "optres_for_tarqsim"; ".ascii" is appended to a name
// without '.'. 0, or the kind of message 3460.
int TARQ_write_optres_file(tarq_sys* system, const char* name, const char* sep, int from, int to, int s,
                           bool compress, bool m3s);

// Every reservoir's storage over [from, to + 1), the end state included, as
// "RESERVOIR" "storage" sections of the schedule file's form.
int TARQ_write_storage_sections(tarq_sys* system, std::FILE* file, const char* sep, int from, int to, int s,
                                bool compress);
