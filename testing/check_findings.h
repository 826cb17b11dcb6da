// What the plant, unit and gate checks share: the findings of one check
// (numbered messages counted as errors or warnings, the worst kind kept),
// the steps of the run's axis, whether a flagged series counts at a step, the
// time text of a step and the kind word of an object kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"

class CoreObject;
class TimeSeries;
class tarq_sys;

// The findings of one check. A finding printed with kind 4 or 5 counts one
// error, with kind 2 or 3 one warning; the status is the worst kind printed.
class CheckFindings {
 public:
  // Sets both counters to 0 first, as checks do on entry.
  CheckFindings(tarq_sys* system, int& errors, int& warnings) : system_(system), errors_(errors), warnings_(warnings) {
    errors_ = warnings_ = 0;
  }

  // Prints message `number` with its printf arguments and counts it.
  template <typename... Args>
  void report(int number, Args... args) {
    count(print(number, args...));
  }
  // Prints a text formatted beforehand through a "%s" carrier and counts it.
  void report_text(int number, const std::string& text) { report(number, text.c_str()); }
  // Prints message `number` without counting it; its kind still counts in
  // the status.
  template <typename... Args>
  void note(int number, Args... args) {
    print(number, args...);
  }
  // Folds a status reached outside these findings.
  void fold(int status) { status_ = TARQ_worst_status(status_, status); }
  void add_errors(int n) { errors_ += n; }
  // Counts a diagnosis warning printed elsewhere and folds its kind.
  void count_warning() {
    ++warnings_;
    fold(kMessageKindDiagnosisWarning);
  }

  tarq_sys* system() const { return system_; }
  int status() const { return status_; }

 private:
  template <typename... Args>
  int print(int number, Args... args) {
    const int kind = TARQ_mess_print_mess(system_, number, args...);
    fold(kind);
    return kind;
  }
  void count(int kind);

  tarq_sys* system_;
  int& errors_;
  int& warnings_;
  int status_ = 0;
};

// The number of steps of the run's time axis; 0 without one.
int TARQ_check_step_count(const tarq_sys* system);
// The first step of the run, among the points the series holds, whose value
// passes the test; none for a null series.
std::optional<int> TARQ_check_first_step_where(const tarq_sys* system, const TimeSeries* series, int s,
                                               bool (*test)(double));
// Whether a value of a series stands for no number: "not given" (NaN given
// through the interface is stored so) or NaN itself.
bool TARQ_check_not_a_number(double value);
// Whether a series counts at step t for scenario s: it is given, holds a
// point t, and its flag series is not given or is not 0 there (a step beyond
// the flag series' points counts as off). Not-a-number flags count as on.
bool TARQ_check_series_on(const TimeSeries* series, const TimeSeries* flag, int t, int s);
// The value of a flag series at (t, s); 0 when it is not given or holds no
// point t.
double TARQ_check_flag_value(const TimeSeries* flag, int t, int s);
// The series' first step of the run without a number for scenario s
// (TARQ_first_point_not_given), unless told with scenario 0 already: an
// error (3535) naming the object, the attribute and the step, "<object>: the attribute <attribute> is not given
// at <step>; a value is needed at every step of the run.".
void TARQ_check_given_at_every_step(CheckFindings& findings, std::string_view object, const TimeSeries* series,
                                    std::string_view attribute, int s);
// The start of step t as "%D/%M %2.2h:%2.2m" (day/month hour:minute).
std::string TARQ_check_step_text(const tarq_sys* system, int t);
// The same for a point of the series, followed by " in scenario <name>" when
// the series holds a row per scenario of a model of more than one, so that a
// fault of a later scenario is found where it is.
std::string TARQ_check_series_step_text(const tarq_sys* system, const TimeSeries* series, int t, int s);
// Whether scenario s reads the row scenario 0 reads (a series of one row):
// its findings were told with scenario 0 and are not told again.
bool TARQ_check_row_told(const TimeSeries* series, int s);
// Whether the host gave the object's int or double attribute (through the
// interface, a model file or a document), whatever the value. An object
// the system's handle does not hold counts as given when its value is not
// 0.
bool TARQ_check_scalar_given(const tarq_sys* system, const CoreObject& object, std::string_view attribute,
                             double value);
// The kind word printed for an object kind code ("Plant", "Gate", ...,
// "INVALID" for a code outside the object kinds).
const char* TARQ_check_kind_word(int kind);
