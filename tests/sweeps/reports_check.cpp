#include "tests/sweeps/reports_check.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <exception>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/messages/message_numbers.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/support/temp_dir.h"
#include "tests/sweeps/input_kept.h"
#include "tests/sweeps/report_figures.h"
#include "tests/sweeps/series_agreement.h"

namespace sweeps {
namespace fs = std::filesystem;

namespace {

// A printed figure without its padding, "-0.00" read as "0.00" (the
// forbidden-figure scan reports those on its own).
std::string trimmed_figure(std::string figure) {
  figure.erase(0, figure.find_first_not_of(' '));
  if (figure.find_first_not_of("-0.") == std::string::npos && figure.starts_with("-")) figure.erase(0, 1);
  return figure;
}

}  // namespace

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A "-0" that no other digit follows ("-0", "-0.000", "-0e+00"), and whose
// '-' is a sign: a '-' after a digit, a point or an exponent mark ("2024-03",
// "1e-05") is not.
bool holds_signed_zero(const std::string& line) {
  for (std::size_t at = line.find("-0"); at != std::string::npos; at = line.find("-0", at + 1)) {
    if (at > 0 && (is_digit(line[at - 1]) || std::strchr(".eE", line[at - 1]) != nullptr)) continue;
    std::size_t end = at + 2;
    if (end < line.size() && line[end] == '.') {
      ++end;
      while (end < line.size() && line[end] == '0') ++end;
    }
    if (end < line.size() && (line[end] == 'e' || line[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < line.size() && (line[exponent] == '+' || line[exponent] == '-')) ++exponent;
      if (exponent < line.size() && is_digit(line[exponent])) {
        while (exponent < line.size() && is_digit(line[exponent])) ++exponent;
        end = exponent;
      }
    }
    if (end < line.size() && (is_digit(line[end]) || line[end] == '.')) continue;
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> forbidden_figures(const std::string& text) {
  // A word of letters "nan"/"inf"/"infinity", or a signed zero that no digit
  // other than zeros follows; a '-' inside a date ("2024-03-04") has a digit
  // before it and is not a sign.
  static const std::regex kNan(R"((^|[^A-Za-z0-9_])[Nn][Aa][Nn](?![A-Za-z0-9_]))");
  static const std::regex kInf(R"((^|[^A-Za-z0-9_])[Ii][Nn][Ff]([Ii][Nn][Ii][Tt][Yy])?(?![A-Za-z0-9_]))");
  // Output series whose points hold the not-given mark by design (printed
  // ".nan" in YAML, "NaN" in ASCII): a Pelton generator's RR_UP needle
  // choice is not given where it takes no part in RR_UP, and the next
  // incremental iteration reads it so.
  static const std::regex kMayBeNotGiven(R"((^|[^A-Za-z0-9_])pelton_rr_up_needle_commit(?![A-Za-z0-9_]))");
  // The patterns need "nan", "inf" or "-0" in the line (and the not-given
  // attribute's name): a plain search skips the other lines, which are
  // nearly all of them, before the slow pattern matching.
  const auto may_hold = [](const std::string& line, std::string_view word) {
    return std::search(line.begin(), line.end(), word.begin(), word.end(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != line.end();
  };
  std::vector<std::string> found;
  std::istringstream lines(text);
  int number = 0;
  bool not_given_allowed = false;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // A section starts at the line naming its attribute; a blank line (ASCII)
    // or another key line ending in ':' (YAML) ends it.
    const std::size_t last = line.find_last_not_of(" \r");
    const bool named = line.find("pelton_rr_up_needle_commit") != std::string::npos;
    if (named && std::regex_search(line, kMayBeNotGiven)) {
      not_given_allowed = true;
    } else if (last == std::string::npos || line[last] == ':') {
      not_given_allowed = false;
    }
    const bool nan = !not_given_allowed && may_hold(line, "nan") && std::regex_search(line, kNan);
    if (nan || (may_hold(line, "inf") && std::regex_search(line, kInf)) ||
        holds_signed_zero(line)) {
      found.push_back("line " + std::to_string(number) + ": " + line.substr(0, 160));
    }
  }
  return found;
}

namespace {

// An output command and what makes it apply to the model.
struct Writer {
  std::string line;
  // Skipped with warning 3331, or refused with 3541 and its reason, when the
  // model has no object the command writes about.
  bool may_skip = false;
};

// A handle working in a scratch folder of its own; each writer runs in a
// fresh subfolder so that the files it wrote are known.
class ReportRun {
 public:
  explicit ReportRun(const SweepModel& model) : model_(model) {
    lib_ = TarqInit(true, true);
    TarqAddDllPath(lib_, fs::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  }
  ~ReportRun() { TarqFree(lib_); }
  ReportRun(const ReportRun&) = delete;
  ReportRun& operator=(const ReportRun&) = delete;

  bool load() {
    try {
      TarqYaml::LoadFromString(lib_, model_.yaml, true);
    } catch (const std::exception& e) {
      fault("the model does not load: " + std::string(e.what()));
      return false;
    }
    return true;
  }

  bool command(const std::string& line) { return TarqExecuteCommand(lib_, line.c_str()); }
  int count(int message) { return TarqGetMessageCallCount(lib_, message); }

  // Runs `line` in a fresh subfolder and gives back the files written there.
  std::vector<std::string> write(const std::string& folder, const std::string& line, bool& ok) {
    const fs::path where = folder_.path() / folder;
    fs::create_directories(where);
    const tarq_test::ScopedCwd cwd(where);
    ok = command(line);
    return files_in(where);
  }

  // Runs a writer onto a full disk: the first file it wrote before made a
  // link to /dev/full in a fresh folder.
  void write_onto_full_disk(const std::string& tag, const std::string& line, const std::vector<std::string>& files) {
    if (files.empty()) return;
    const std::vector<std::string> targets = {files.front()};
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const fs::path where = folder_.path() / ("full_" + tag + "_" + std::to_string(i));
      fs::create_directories(where);
      const tarq_test::ScopedCwd cwd(where);
      std::error_code ignored;
      fs::create_symlink("/dev/full", targets[i], ignored);
      const int before = count(kMessageFileLocked);
      const bool ok = command(line);
      if (ok) fault("\"" + line + "\" succeeded with " + targets[i] + " on a full disk");
      if (count(kMessageFileLocked) == before) {
        fault("\"" + line + "\" gave no message 3460 with " + targets[i] + " on a full disk");
      }
    }
  }

  void fault(const std::string& text) { faults_.push_back(text); }
  SweepFaults& faults() { return faults_; }
  const fs::path& root() const { return folder_.path(); }
  const SweepModel& model() const { return model_; }

 private:
  static std::vector<std::string> files_in(const fs::path& where) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const SweepModel& model_;
  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
  TarqSystem* lib_ = nullptr;
  SweepFaults faults_;
};

// The last hour of the best-profit curves the curve files write: the curves
// of the hours 0 to last + 1, which need the hour after the last. Two hours
// show every file's form; every hour more costs a curve run per plant.
int last_curve_hour(const SweepModel& model) {
  const int hours = model.steps * model.step_minutes / 60;
  return std::clamp(hours - 2, 0, 1);
}

std::vector<Writer> optimised_writers(const SweepModel& model) {
  const std::string last = std::to_string(last_curve_hour(model));
  return {
      {"print yaml whole.yaml"},
      {"print ascii whole"},
      {"save case whole"},
      {"print model whole.mps"},
      {"save tables tables /all /dp"},
      {"return simres simres"},
      {"set rsv_storage start.startres", true},
      {"save series series"},
      {"save xmlseries xmlseries"},
      {"save xmlseries compressed /compress"},
      {"save optres_for_tarqsim plan", true},
      {"return scenario_result_table scenarios", true},
      {"print mc_curves mc.xml 0 " + last, true},
      {"print bp_curves 0 " + last, true},
      {"print bid_matrix", true},
      {"print bid_matrix 2 /system", true},
      {"print bid_matrix /plant", true},
      {"interpolate bid_matrix 10 40", true},
  };
}

// A model without a watercourse has nothing simulated to write: its
// writers refuse with 3541.
std::vector<Writer> simulated_writers() {
  return {
      {"return tarqsimres simulated", true},
      {"save tarqsimseries simulated", true},
      {"save xmltarqsimseries simulated_x", true},
  };
}

struct Written {
  std::string line;
  std::string folder;
  std::vector<std::string> files;
};

// Runs every writer of the list; a writer that fails, or succeeds without
// writing (unless it says why it skips), is a fault.
std::vector<Written> run_writers(ReportRun& run, const std::vector<Writer>& writers, const std::string& prefix) {
  std::vector<Written> written;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    const Writer& writer = writers[i];
    const std::string folder = prefix + std::to_string(i);
    const int skips = run.count(kMessageSkippingCommand) + run.count(kMessageErrorText);
    bool ok = false;
    std::vector<std::string> files = run.write(folder, writer.line, ok);
    const bool skipped = run.count(kMessageSkippingCommand) + run.count(kMessageErrorText) > skips;
    if (!ok && !(writer.may_skip && skipped)) run.fault("\"" + writer.line + "\" failed");
    if (ok && files.empty() && !(writer.may_skip && skipped)) run.fault("\"" + writer.line + "\" wrote no file");
    written.push_back({writer.line, folder, std::move(files)});
  }
  return written;
}

void check_forbidden_figures(ReportRun& run, const std::vector<Written>& written) {
  for (const Written& w : written) {
    for (const std::string& file : w.files) {
      const std::string text = tarq_test::read_file((run.root() / w.folder / file).string());
      const std::vector<std::string> found = forbidden_figures(text);
      if (!found.empty()) {
        run.fault("\"" + w.line + "\" wrote " + file + " with a figure no report may hold, " + found.front() +
                  (found.size() > 1 ? " (and " + std::to_string(found.size() - 1) + " more lines)" : ""));
      }
    }
  }
}

void check_full_disk(ReportRun& run, const std::vector<Written>& written) {
  for (std::size_t i = 0; i < written.size(); ++i) {
    run.write_onto_full_disk(written[i].folder, written[i].line, written[i].files);
  }
}

std::string file_text(const ReportRun& run, const std::string& folder, const std::string& file) {
  return tarq_test::read_file((run.root() / folder / file).string());
}

// The series files, in text and XML, against the results document.
void compare_series_files(ReportRun& run, const std::vector<Written>& written, const DocumentFigures& document,
                          bool simulated) {
  for (const Written& w : written) {
    for (const std::string& file : w.files) {
      const std::string extension = fs::path(file).extension().string();
      if (extension != ".ser" && extension != ".xml") continue;
      const bool series_writer = simulated ? w.line.starts_with("save tarqsimseries") ||
                                                 w.line.starts_with("save xmltarqsimseries")
                                           : w.line.starts_with("save series") || w.line.starts_with("save xmlseries");
      if (!series_writer) continue;
      const std::string text = file_text(run, w.folder, file);
      const std::vector<SeriesSection> sections =
          extension == ".ser" ? text_series_sections(text) : xml_series_sections(text);
      const SeriesAgreement agreement =
          series_agreement(file, sections, document, scenario_of_series_file(file), simulated);
      for (const std::string& fault : agreement.faults) run.fault(fault);
      if (!simulated && !sections.empty() && agreement.compared == 0) {
        run.fault(file + ": no section matches the results document");
      }
    }
  }
}

// The start-reservoir file holds each reservoir's storage one point before
// the end, as the series file's volume section (itself held against the
// document) has it, to its two decimals, for the last scenario.
void compare_startres(ReportRun& run, const std::vector<Written>& written) {
  const auto find = [&](const std::string& start) {
    return std::find_if(written.begin(), written.end(), [&](const Written& w) { return w.line.starts_with(start); });
  };
  const auto startres = find("set rsv_storage");
  const auto series = find("save series");
  if (startres == written.end() || series == written.end() || startres->files.empty() || series->files.empty()) return;
  const std::vector<SeriesSection> sections = text_series_sections(file_text(run, series->folder, series->files.back()));
  std::istringstream text(file_text(run, startres->folder, startres->files.front()));
  std::string word;
  int count = 0;
  text >> word >> count >> word;
  for (int i = 0; i < count; ++i) {
    std::string name;
    std::string figure;
    text >> name >> figure;
    const auto section = std::find_if(sections.begin(), sections.end(), [&](const SeriesSection& s) {
      return s.object == "RESERVOIR" && s.label == "volume" && s.name == name;
    });
    if (section == sections.end() || section->points.size() < 2) {
      run.fault(startres->files.front() + ": reservoir " + name + " has no volume section in the series file");
      continue;
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "%4.2f", section->points[section->points.size() - 2].second);
    if (trimmed_figure(figure) != trimmed_figure(expected)) {
      run.fault(startres->files.front() + ": reservoir " + name + " starts at " + figure +
                ", the storage one point before the end is " + expected);
    }
  }
}

// "print pqcurves" makes every later iteration write the units' PQ curves;
// a curve file that cannot be written fails the run with 3460.
void check_pq_curve_file(ReportRun& run) {
  bool ok = false;
  if (!run.command("print pqcurves pq /all")) {
    run.fault("\"print pqcurves pq /all\" failed");
    return;
  }
  std::vector<std::string> files = run.write("pq", "start sim 1", ok);
  if (!ok) run.fault("\"start sim 1\" failed while writing the PQ curves");
  if (std::find(files.begin(), files.end(), "pq.xml") == files.end()) return;
  check_forbidden_figures(run, {{"start sim 1 (print pqcurves pq /all)", "pq", {"pq.xml"}}});
  run.write_onto_full_disk("pq", "start sim 1", {"pq.xml"});
}

// The model's input as "print yaml /input_only" writes it.
std::string input_document(ReportRun& run, const std::string& folder) {
  bool ok = false;
  run.write(folder, "print yaml input.yaml /input_only", ok);
  if (!ok) run.fault("\"print yaml input.yaml /input_only\" failed");
  return file_text(run, folder, "input.yaml");
}

// A run never changes its input: the input document after every run and
// writer of the check is the one before.
void check_input_kept(ReportRun& run, const std::string& before, const std::string& stage) {
  const std::string after = input_document(run, "input_after_" + stage);
  if (before.empty() || after.empty()) return;
  for (const std::string& change : input_changes(before, after)) run.fault("the input changed " + stage + ": " + change);
}

}  // namespace

SweepFaults check_reports(const SweepModel& model) {
  ReportRun run(model);
  if (!run.load()) return run.faults();
  const std::string input = input_document(run, "input_before");
  const bool optimised = run.command("start sim 3") && run.command("set code /incremental") && run.command("start sim 2");
  if (!optimised) {
    run.fault("the optimisation failed, so no report was checked");
    return run.faults();
  }
  bool ok = false;
  run.write("document", "print yaml results.yaml /output_only", ok);
  if (!ok) run.fault("\"print yaml results.yaml /output_only\" failed");
  const std::string document = file_text(run, "document", "results.yaml");
  // The best-profit curves the curve files write; a model without plants has none.
  run.command("create bp_curves 0 " + std::to_string(last_curve_hour(model)));
  std::vector<Written> written = run_writers(run, optimised_writers(model), "w");
  written.insert(written.begin(), {"print yaml results.yaml /output_only", "document", {"results.yaml"}});
  check_forbidden_figures(run, written);
  if (!document.empty()) {
    const DocumentFigures results(document, model.yaml);
    compare_series_files(run, written, results, false);
    compare_startres(run, written);
  }
  check_full_disk(run, written);

  // The simulator replays the plan where the model has a watercourse.
  if (run.command("start tarqsim /gen_m3s_result")) {
    std::vector<Written> simulated = run_writers(run, simulated_writers(), "s");
    run.write("sim_document", "print yaml simulated.yaml /output_only", ok);
    simulated.push_back({"print yaml simulated.yaml /output_only", "sim_document", {"simulated.yaml"}});
    check_forbidden_figures(run, simulated);
    const std::string replayed = file_text(run, "sim_document", "simulated.yaml");
    if (!replayed.empty()) compare_series_files(run, simulated, DocumentFigures(replayed, model.yaml), true);
    check_full_disk(run, simulated);
  }
  check_input_kept(run, input, "by the optimisation, the simulation and the writers");
  check_pq_curve_file(run);
  return run.faults();
}

}  // namespace sweeps
