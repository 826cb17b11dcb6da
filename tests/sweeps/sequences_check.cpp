#include "tests/sweeps/sequences_check.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/support/first_program.h"
#include "tests/support/temp_dir.h"
#include "tests/sweeps/bad_value_variants.h"
#include "tests/sweeps/model_patches.h"
#include "tests/sweeps/report_figures.h"
#include "tests/sweeps/series_agreement.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {
namespace sequence_sweep {
namespace {

namespace fs = std::filesystem;

// ---- What the sequence knows of the handle ----

// The results a writer may write, as a user who gave the commands knows
// them: every run and simulation is of the model as it stood, and a model
// read in since has none.
struct Expected {
  bool optimised = false;        // the last run succeeded and no model was read in since
  bool simulated = false;        // the last simulation ran every scenario, nothing read in since
  bool maybe_simulated = false;  // it failed, but with several scenarios may have run some
  bool curves = false;           // best-profit curves were made after the last run that succeeded
  bool run_failed = false;       // a run failed: every further "start sim" is refused
  bool copy_checked = false;     // the copy of this sequence was checked (once is enough)
};

// What a writer needs before it may write.
enum class Needs { kNothing, kOptimised, kSimulated };

struct WriterCase {
  std::string line;  // "{}" stands for the step's own file name
  Needs needs;
  // It may decline with results at hand: nothing of the model it writes
  // about (no reservoir, one scenario, no bid group ...).
  bool may_decline = false;
  // The series file it writes is held against the results document.
  bool series_file = false;
  // Before "create bp_curves" it creates the best-profit curves it writes
  // (a form the console marks deprecated) and keeps them on the model.
  bool creates_curves = false;
};

std::vector<WriterCase> writer_cases(const SweepModel& model) {
  const int hours = model.steps * model.step_minutes / 60;
  const std::string last = std::to_string(std::clamp(hours - 2, 0, 1));
  return {
      {"print yaml {}.yaml", Needs::kNothing},
      {"print ascii {}", Needs::kNothing},
      {"save case {}", Needs::kNothing},
      {"save tables {} /all /dp", Needs::kOptimised},
      {"return simres {}", Needs::kOptimised},
      {"set rsv_storage {}.startres", Needs::kOptimised, true},
      {"save series {}", Needs::kOptimised, false, true},
      {"save xmlseries {}", Needs::kOptimised},
      {"save optres_for_tarqsim {}", Needs::kOptimised, true},
      {"return scenario_result_table {}", Needs::kOptimised, true},
      {"print mc_curves {}.xml 0 " + last, Needs::kOptimised, true},
      {"print bp_curves 0 " + last, Needs::kOptimised, true, false, true},
      {"print bid_matrix", Needs::kOptimised, true},
      {"print bid_matrix 2 /system", Needs::kOptimised, true},
      {"print bid_matrix 3 /plant", Needs::kOptimised, true},
      {"interpolate bid_matrix 10 40", Needs::kOptimised, true},
      {"return tarqsimres {}", Needs::kSimulated, true},
      {"save tarqsimseries {}", Needs::kSimulated, true, true},
      {"save xmltarqsimseries {}", Needs::kSimulated, true},
  };
}

// Settings a user gives between runs; each changes no state by itself.
const std::vector<std::string> kSettingLines = {
    "set timelimit 600", "set mipgap 0.0001", "set nseg /all 4", "penalty cost /load 4000", "set max_num_threads 1",
};

// A step that gave the model input, as the reference handle gives it again.
struct InputStep {
  std::string command;  // "read yaml", "read model", "add model", a setting line, or "" for an attribute
  std::string path;     // the file read, a full path
  std::string type, name, attribute;
  double value = 0.0;

  static InputStep read(const std::string& verb, const std::string& path) {
    InputStep step;
    step.command = verb;
    step.path = path;
    return step;
  }
  static InputStep setting(const std::string& line) {
    InputStep step;
    step.command = line;
    return step;
  }
  static InputStep set_double(const std::string& type, const std::string& name, const std::string& attribute,
                              double value) {
    InputStep step;
    step.type = type;
    step.name = name;
    step.attribute = attribute;
    step.value = value;
    return step;
  }
};

std::string replaced(std::string line, const std::string& name) {
  const std::size_t at = line.find("{}");
  if (at != std::string::npos) line.replace(at, 2, name);
  return line;
}

bool shows_error(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.find("ERROR") != std::string::npos; });
}

bool shows_message(const std::vector<std::string>& lines, int number) {
  const std::string tail = ": " + std::to_string(number);
  return std::any_of(lines.begin(), lines.end(), [&tail](const std::string& line) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
  });
}

// The first line where two documents differ, with both texts.
std::string first_difference(const std::string& before, const std::string& after) {
  std::istringstream a(before);
  std::istringstream b(after);
  std::string x;
  std::string y;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, x));
    const bool more_b = static_cast<bool>(std::getline(b, y));
    if (!more_a && !more_b) return "nothing";
    if (more_a != more_b || x != y) {
      return "line " + std::to_string(line) + " \"" + (more_a ? x.substr(0, 160) : "<end>") + "\" became \"" +
             (more_b ? y.substr(0, 160) : "<end>") + "\"";
    }
  }
}

// ---- The copy check's runs ----

struct PlanRun {
  bool ok = false;
  int objectives_while_loading = 0;
  std::vector<double> objectives;
  std::map<std::string, std::vector<double>> plan;  // "type name attribute/time" -> the figures of each scenario
};

void flatten_plan(const YAML::Node& node, const std::string& path, std::map<std::string, std::vector<double>>& out) {
  if (node.IsMap()) {
    for (const auto& entry : node) flatten_plan(entry.second, path + "/" + entry.first.Scalar(), out);
  } else if (node.IsScalar()) {
    std::istringstream words(node.Scalar());
    std::string word;
    std::vector<double>& figures = out[path];
    while (words >> word) figures.push_back(word == ".nan" ? std::nan("") : std::strtod(word.c_str(), nullptr));
  }
}

// Three solves, the last incremental: what a short command file runs.
const std::vector<std::string> kCopyRun = {"start sim 2", "set code /incremental", "start sim 1"};

void run_plan(SweepHandle& handle, PlanRun& run) {
  run.ok = true;
  for (const std::string& line : kCopyRun) run.ok = handle.run(line) && run.ok;
  TarqRegisterPythonCallback(handle.lib(), nullptr, "");
  if (!run.ok) return;
  const YAML::Node plan = tarq_test::plan_of(handle.lib(), tarq_test::kWholePlan);
  for (const auto& entry : plan) flatten_plan(entry.second, entry.first.Scalar(), run.plan);
}

bool same_figure(double a, double b, double relative) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::abs(a - b) <= relative * std::max({1.0, std::abs(a), std::abs(b)});
}

// ---- The sequence ----

class Sequence {
 public:
  explicit Sequence(const SweepModel& model) : model_(model), random_(variant_seed(model) * 7919 + 17) {}

  SweepFaults run() {
    if (!load()) return faults_;
    const int failure_at = chance(0.4) ? whole(kSequenceCommands / 2, kSequenceCommands - 1) : -1;
    for (step_ = 1; step_ <= kSequenceCommands; ++step_) {
      if (step_ == failure_at) {
        inject_failure();
      } else {
        random_step();
      }
    }
    // The commands as they ran, to run them again by hand.
    if (!faults_.empty()) {
      std::string run;
      for (const std::string& shown : history_) run += "\n    " + shown;
      faults_.push_back("the commands run:" + run);
      keep_console();
    }
    return faults_;
  }

 private:
  // ---- Draws ----
  int whole(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(double p) { return static_cast<double>(random_() >> 11) * 0x1.0p-53 < p; }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[random_() % from.size()];
  }

  void fault(const std::string& what, const std::string& text) {
    faults_.push_back("step " + std::to_string(step_) + " (" + what + "): " + text);
  }

  // The model with its results and commands, as "print yaml" writes it.
  std::string documents() {
    try {
      return TarqYaml::EmitToString(handle_.lib(), false, false, false, false, false);
    } catch (const std::exception& e) {
      return std::string("the document could not be written: ") + e.what();
    }
  }

  std::string file_name() const { return "s" + std::to_string(step_); }

  // With TARQ_SEQUENCE_KEEP set to a folder, the two documents of a command
  // that changed what it must not are kept there as
  // <origin>_step<N>_before.yaml and _after.yaml, and the console of a
  // sequence with faults as <origin>_console.txt, for reading by hand.
  std::string kept_path(const std::string& tail) const {
    const char* folder = std::getenv("TARQ_SEQUENCE_KEEP");
    if (folder == nullptr || *folder == '\0') return {};
    std::string origin = model_.origin;
    std::replace(origin.begin(), origin.end(), ' ', '_');
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return (fs::path(folder) / (origin + tail)).string();
  }
  void keep_documents(const std::string& before, const std::string& after) const {
    const std::string base = kept_path("_step" + std::to_string(step_));
    if (base.empty()) return;
    tarq_test::write_file(base + "_before.yaml", before);
    tarq_test::write_file(base + "_after.yaml", after);
  }
  void keep_console() const {
    const std::string path = kept_path("_console.txt");
    if (path.empty()) return;
    std::string text;
    for (const std::string& printed : handle_.console()) text += printed + "\n";
    tarq_test::write_file(path, text);
  }

  struct Outcome {
    bool ok = false;
    std::vector<std::string> lines;
  };

  // What a command may change of the document.
  enum class Changes {
    kWhenItWorks,  // what it is for, when it works; nothing when it fails
    kNothing,      // a report: nothing, whether it works or not
    kAnyway,       // it keeps what it made of its parts and fails for the others (the scenarios of a
                   // simulation, the plants and steps of best-profit curves)
  };

  // Runs one command and checks what every command must keep: it throws
  // nothing, answers false exactly when the console shows an error, and
  // changes the document only as `changes` allows.
  Outcome command(const std::string& shown, Changes changes, const std::function<bool()>& call) {
    const std::string before = documents();
    const std::size_t printed = handle_.console().size();
    Outcome outcome;
    outcome.ok = call();
    history_.push_back(std::to_string(step_) + ": " + shown + (outcome.ok ? "" : "  (failed)"));
    outcome.lines.assign(handle_.console().begin() + static_cast<std::ptrdiff_t>(printed), handle_.console().end());
    if (!handle_.thrown().empty()) fault(shown, "threw out of TarqExecuteCommand: " + handle_.thrown());
    const bool error = shows_error(outcome.lines);
    if (outcome.ok && error) fault(shown, "answered true, but the console shows an error");
    if (!outcome.ok && !error) fault(shown, "answered false, but the console shows no error");
    if ((!outcome.ok && changes != Changes::kAnyway) || changes == Changes::kNothing) {
      const std::string after = documents();
      if (after != before) {
        fault(shown, std::string(outcome.ok ? "a report" : "failed, yet it") + " changed the document: " +
                         first_difference(before, after));
        keep_documents(before, after);
      }
    }
    return outcome;
  }
  Outcome line(const std::string& text, Changes changes = Changes::kWhenItWorks) {
    return command(text, changes, [&] { return handle_.run(text); });
  }
  Outcome on_file(const std::string& verb, const std::string& file) {
    return command(verb + " " + file, Changes::kWhenItWorks, [&] { return handle_.run_on_file(verb, file); });
  }

  // ---- Loading ----

  bool load() {
    step_ = 0;
    const Outcome loaded = command("read yaml model.yaml", Changes::kWhenItWorks, [&] { return handle_.load(model_); });
    if (!loaded.ok) {
      fault("read yaml model.yaml", "the model does not load");
      return false;
    }
    inputs_.push_back(InputStep::read("read yaml", handle_.file("model.yaml")));
    return true;
  }

  // A patched copy of the model in the handle's folder, as YAML or (written
  // by another handle's "print ascii") in the ASCII form; empty when the
  // model has nothing the patch changes, or the form cannot be written.
  std::string patched_file(ModelPatch patch, bool ascii) {
    const PatchedModel patched = patched_model(model_, patch, random_());
    if (patched.yaml.empty()) return {};
    const std::string yaml = "patch" + std::to_string(step_) + ".yaml";
    tarq_test::write_file(handle_.file(yaml), patched.yaml);
    patch_what_ = patched.what;
    if (!ascii) return yaml;
    SweepHandle writer;
    tarq_test::write_file(writer.file("patch.yaml"), patched.yaml);
    const std::string written = "patch" + std::to_string(step_) + ".ascii";
    if (!writer.run_on_file("read yaml", "patch.yaml") || !writer.run("print ascii /input_only patch.ascii")) return {};
    std::error_code failed;
    fs::copy_file(writer.file("patch.ascii"), handle_.file(written), fs::copy_options::overwrite_existing, failed);
    return failed ? std::string() : written;
  }

  // A model read in: its own results only.
  void read_in(const std::string& verb, const std::string& file) {
    const Outcome read = on_file(verb, file);
    if (!read.ok) {
      fault(verb + " " + file + " (" + patch_what_ + ")", "the patched model does not read");
      return;
    }
    inputs_.push_back(InputStep::read(verb, handle_.file(file)));
    expected_.optimised = expected_.simulated = expected_.maybe_simulated = expected_.curves = false;
  }

  void read_patched() {
    static const std::vector<ModelPatch> kPatches = {ModelPatch::kPrices, ModelPatch::kInflows,
                                                     ModelPatch::kShorterHorizon};
    const bool ascii = chance(0.5);
    const std::string file = patched_file(pick(kPatches), ascii);
    if (file.empty()) return;
    read_in(ascii ? "read model" : "read yaml", file);
  }

  // "add model" of the plan written for the simulator, else of a file that
  // sets one reservoir's start volume.
  void add_model() {
    std::string file = optres_file_;
    if (file.empty() || !fs::exists(handle_.file(file))) {
      const std::vector<SweepObject> reservoirs = objects_of("reservoir");
      if (reservoirs.empty()) return;
      file = "start" + std::to_string(step_) + ".ascii";
      tarq_test::write_file(handle_.file(file), "RESERVOIR start_vol " + pick(reservoirs).name + "\n" +
                                                    std::to_string(whole(1, 5)) + "\n");
    }
    const Outcome added = on_file("add model", file);
    if (added.ok) inputs_.push_back(InputStep::read("add model", handle_.file(file)));
  }

  // "read model" and "add model" of a folder read nothing: refused, and the
  // model and its results stay.
  void read_folder() {
    const std::string verb = chance(0.5) ? "read model" : "add model";
    const std::string folder = chance(0.5) ? "." : "empty" + std::to_string(step_);
    if (folder != ".") fs::create_directories(handle_.file(folder));
    const Outcome read = on_file(verb, folder);
    if (read.ok) fault(verb + " " + folder, "a folder was read as a model file");
  }

  std::vector<SweepObject> objects_of(const std::string& kind) const {
    std::vector<SweepObject> found;
    for (const SweepObject& object : model_.objects) {
      if (object.kind == kind) found.push_back(object);
    }
    return found;
  }

  // An attribute set through the interface: a reservoir's start volume,
  // scaled or made not a number.
  void set_attribute(bool not_a_number) {
    const std::vector<SweepObject> reservoirs = objects_of("reservoir");
    if (reservoirs.empty()) return;
    const SweepObject& reservoir = pick(reservoirs);
    const char* attribute = "start_vol";
    const int object = TarqGetObjectIndex(handle_.lib(), "reservoir", reservoir.name.c_str());
    const int index = TarqGetAttributeIndex(handle_.lib(), "reservoir", attribute);
    double held = 0.0;
    if (object < 0 || !TarqGetDoubleAttribute(handle_.lib(), object, index, held)) return;
    // A reservoir that starts at a level gets a start volume within its
    // largest one (a volume is preferred to a level).
    if (!(held < 1e30) &&
        !TarqGetDoubleAttribute(handle_.lib(), object, TarqGetAttributeIndex(handle_.lib(), "reservoir", "max_vol"),
                                held)) {
      return;
    }
    if (!(held < 1e30)) return;
    const double value = not_a_number ? std::nan("") : held * (0.5 + 0.1 * whole(0, 5));
    history_.push_back(std::to_string(step_) + ": (interface) reservoir " + reservoir.name + " " + attribute + " = " +
                       std::to_string(value));
    if (!TarqSetDoubleAttribute(handle_.lib(), object, index, value)) {
      fault(std::string("set ") + attribute, "the interface refused " + std::to_string(value));
      return;
    }
    inputs_.push_back(InputStep::set_double("reservoir", reservoir.name, attribute, value));
  }

  void setting() {
    const std::string& text = pick(kSettingLines);
    if (line(text).ok) inputs_.push_back(InputStep::setting(text));
  }

  // ---- Runs ----

  void optimise() {
    const std::string text = "start sim " + std::to_string(whole(1, 3));
    const Outcome run = line(text);
    if (expected_.run_failed) {
      if (run.ok) fault(text, "ran after a run that failed");
      return;
    }
    expected_.optimised = run.ok;
    expected_.curves = false;
    if (!run.ok) expected_.run_failed = true;
  }

  // The length of the horizon the handle holds, from its start and end
  // times ("YYYYMMDDhhmmssmmm"); 0 when it has none.
  long long horizon_seconds() const {
    std::array<char, 18> start{};
    std::array<char, 18> end{};
    std::array<char, 18> unit{};
    if (!TarqGetTimeResolution(handle_.lib(), start.data(), end.data(), unit.data())) return 0;
    const auto seconds_of = [](const char* text) {
      std::tm time{};
      if (std::sscanf(text, "%4d%2d%2d%2d%2d%2d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                      &time.tm_min, &time.tm_sec) != 6) {
        return 0LL;
      }
      time.tm_year -= 1900;
      time.tm_mon -= 1;
      return static_cast<long long>(timegm(&time));
    };
    return seconds_of(end.data()) - seconds_of(start.data());
  }

  void simulate() {
    static const std::vector<std::string> kModes = {"", " /gen_m3s_result", " /gen_mw_result"};
    std::string text = "start tarqsim" + pick(kModes);
    // An output step of 7 s divides no horizon but one of a multiple of 7
    // seconds: the simulation is refused. The horizon is the one loaded now,
    // which a patch read in may have shortened.
    const long long seconds = horizon_seconds();
    const bool refused = seconds > 0 && seconds % 7 != 0 && chance(0.15);
    if (refused) text = "start tarqsim 7";
    const Outcome simulation =
        line(text, model_.scenarios.size() > 1 && !refused ? Changes::kAnyway : Changes::kWhenItWorks);
    if (refused && simulation.ok) fault(text, "an output step of 7 s was taken for a horizon of " +
                                                  std::to_string(seconds) + " s");
    expected_.simulated = simulation.ok;
    expected_.maybe_simulated = !simulation.ok && !refused && model_.scenarios.size() > 1;
  }

  // With results at hand, a plant and step without a running point is
  // reported (3535) and the command fails, keeping the curves it could make.
  Changes curve_changes() const { return expected_.optimised ? Changes::kAnyway : Changes::kWhenItWorks; }
  bool made_curves(const Outcome& outcome) const {
    return outcome.ok || (expected_.optimised && shows_message(outcome.lines, 3535));
  }

  void create_curves() {
    const Outcome created = line("create bp_curves 0 1", curve_changes());
    if (created.ok && !expected_.optimised) fault("create bp_curves 0 1", "made curves without results");
    if (made_curves(created)) expected_.curves = true;
  }

  void bid_from_curves() {
    const std::string text = "print bp_bid_matrix 0 1";
    const Outcome bid = line(text);
    if (bid.ok && !(expected_.optimised && expected_.curves)) {
      fault(text, "made a bid without curves of the results now loaded");
    }
    if (!expected_.optimised && !bid.ok && !shows_message(bid.lines, 3541)) {
      fault(text, "was refused without results, but not with message 3541");
    }
  }

  // ---- Writers ----

  // The files of the handle's folder with their times of last writing.
  std::map<std::string, fs::file_time_type> folder_files() const {
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::directory_iterator(handle_.folder())) {
      if (entry.is_regular_file()) files[entry.path().filename().string()] = entry.last_write_time();
    }
    return files;
  }

  // What a writer wrote: the files new or written again since `before`, by
  // their names with the step's own name made "*", and their texts.
  std::map<std::string, std::string> written_since(const std::map<std::string, fs::file_time_type>& before,
                                                   const std::string& name) const {
    std::map<std::string, std::string> written;
    for (const auto& [file, time] : folder_files()) {
      const auto found = before.find(file);
      if (found != before.end() && found->second == time) continue;
      // The handle's console and log are no writer's files.
      if (file.starts_with("console_") || file.ends_with(".log")) continue;
      std::string key = file;
      if (key.starts_with(name)) key.replace(0, name.size(), "*");
      // A file may name itself ("save case" does): as "*" too.
      std::string text = tarq_test::read_file(handle_.file(file));
      for (std::size_t at = text.find(file); at != std::string::npos; at = text.find(file, at + 1)) {
        text.replace(at, file.size(), key);
      }
      // The time a file was made at is no figure of the results.
      for (std::size_t at = text.find("<created>"); at != std::string::npos; at = text.find("<created>", at + 1)) {
        const std::size_t end = text.find("</created>", at);
        if (end == std::string::npos) break;
        text.erase(at + 9, end - at - 9);
      }
      written[key] = text;
    }
    return written;
  }

  // A writer run again on the same model and results writes the same files.
  void hold_against_earlier(const std::string& line_form, const std::map<std::string, std::string>& files) {
    const std::string state = documents();
    const auto [earlier, first] = writings_.try_emplace(line_form, Writing{state, files});
    if (first || earlier->second.documents != state) {
      earlier->second = Writing{state, files};
      return;
    }
    for (const auto& [file, text] : files) {
      const auto found = earlier->second.files.find(file);
      if (found == earlier->second.files.end()) {
        fault(line_form, "wrote " + file + ", which it did not write the time before on the same results");
      } else if (found->second != text) {
        fault(line_form, "wrote " + file + " otherwise than the time before on the same results: " +
                             first_difference(found->second, text));
      }
    }
  }

  void write(const WriterCase& writer) {
    const std::string name = file_name();
    const std::string text = replaced(writer.line, name);
    const bool creates = writer.creates_curves && !expected_.curves;
    const std::map<std::string, fs::file_time_type> before = folder_files();
    const Outcome written = line(text, creates ? curve_changes() : Changes::kNothing);
    if (written.ok) hold_against_earlier(writer.line, written_since(before, name));
    if (creates && made_curves(written)) expected_.curves = true;
    const bool at_hand = writer.needs == Needs::kNothing ||
                         (writer.needs == Needs::kOptimised && expected_.optimised) ||
                         (writer.needs == Needs::kSimulated && expected_.simulated);
    const bool maybe = writer.needs == Needs::kSimulated && expected_.maybe_simulated;
    if (written.ok && !at_hand && !maybe) {
      fault(text, "wrote without results of the model now loaded from a run that succeeded");
    }
    if (!written.ok && at_hand && !writer.may_decline) fault(text, "failed with the results at hand");
    if (!written.ok && !at_hand && !maybe && !shows_message(written.lines, 3541)) {
      fault(text, "was refused without results, but not with message 3541");
    }
    if (written.ok && writer.line.starts_with("save optres_for_tarqsim")) {
      optres_file_ = model_.scenarios.size() > 1 ? name + "_0001.ascii" : name + ".ascii";
    }
    if (written.ok && writer.series_file) hold_series_files(name, writer.needs == Needs::kSimulated);
  }

  // The series files the writer wrote hold the results document's figures.
  void hold_series_files(const std::string& name, bool simulated) {
    const std::string text = TarqYaml::EmitToString(handle_.lib(), false, true, false, false, false);
    const DocumentFigures document(text, model_.yaml);
    for (const auto& entry : fs::directory_iterator(handle_.folder())) {
      const std::string file = entry.path().filename().string();
      if (!file.starts_with(name) || entry.path().extension() != ".ser") continue;
      const std::vector<SeriesSection> sections = text_series_sections(tarq_test::read_file(entry.path().string()));
      const SeriesAgreement agreement =
          series_agreement(file, sections, document, scenario_of_series_file(file), simulated);
      for (const std::string& disagreement : agreement.faults) fault(file, disagreement);
    }
  }

  // ---- The copy ----

  // A copy of the model in one of the forms a user keeps it in: the copy
  // loads without running anything, and runs to the plan of a fresh handle
  // given the same inputs step by step. The ASCII forms are written after
  // whatever the sequence did (curves made, runs, patches read in), which
  // they must leave out or write as comments.
  void write_copy() {
    struct CopyForm {
      std::string writer;  // "{}" stands for the step's own file name
      std::string extension;
      std::string reader;
    };
    static const std::vector<CopyForm> kForms = {
        {"print yaml /input_only {}", ".yaml", "read yaml"},
        {"print ascii {}", ".ascii", "read model"},
        {"save case {}", ".dat", "read model"},
    };
    const CopyForm& form = pick(kForms);
    const std::string name = file_name() + "_copy";
    const std::string file = name + form.extension;
    const std::string text = replaced(form.writer, form.extension == ".yaml" ? file : name);
    const Outcome written = line(text, Changes::kNothing);
    if (!written.ok || expected_.copy_checked) return;
    expected_.copy_checked = true;
    PlanRun reference;
    {
      SweepHandle given;
      for (const InputStep& input : inputs_) replay(given, input);
      tarq_test::collect_objectives(given.lib(), reference.objectives);
      run_plan(given, reference);
    }
    // Inputs that leave no plan (a value made not a number, a model read
    // in that cannot be planned) leave nothing to compare.
    if (!reference.ok) return;
    if (reference.objectives.empty() || reference.plan.empty()) {
      fault("copy " + file, "the model's run printed no objective or gave no plan to compare with");
      return;
    }
    PlanRun copy;
    {
      SweepHandle loaded;
      tarq_test::collect_objectives(loaded.lib(), copy.objectives);
      fs::copy_file(handle_.file(file), loaded.file("copy" + form.extension));
      if (!loaded.run_on_file(form.reader, "copy" + form.extension)) {
        fault(form.reader + " " + file, "the copy does not load");
        return;
      }
      copy.objectives_while_loading = static_cast<int>(copy.objectives.size());
      run_plan(loaded, copy);
    }
    compare_copy(file, reference, copy);
  }

  void replay(SweepHandle& given, const InputStep& input) {
    if (input.command.empty()) {
      const int object = TarqGetObjectIndex(given.lib(), input.type.c_str(), input.name.c_str());
      TarqSetDoubleAttribute(given.lib(), object, TarqGetAttributeIndex(given.lib(), input.type.c_str(),
                                                                        input.attribute.c_str()),
                             input.value);
    } else if (input.path.empty()) {
      given.run(input.command);
    } else {
      given.run_on_file(input.command, input.path);
    }
  }

  void compare_copy(const std::string& file, const PlanRun& reference, const PlanRun& copy) {
    const std::string what = "copy " + file;
    if (copy.objectives_while_loading > 0) {
      fault(what, "loading it ran " + std::to_string(copy.objectives_while_loading) + " solves by itself");
    }
    if (!copy.ok) {
      fault(what, "the copy's run failed where the model's succeeded");
      return;
    }
    const std::vector<double> run_objectives(copy.objectives.begin() + copy.objectives_while_loading,
                                             copy.objectives.end());
    if (run_objectives.size() != reference.objectives.size()) {
      fault(what, std::to_string(run_objectives.size()) + " objectives printed, the model's run printed " +
                      std::to_string(reference.objectives.size()));
    }
    for (std::size_t i = 0; i < std::min(run_objectives.size(), reference.objectives.size()); ++i) {
      if (!same_figure(run_objectives[i], reference.objectives[i], 1e-7)) {
        fault(what, "objective " + std::to_string(i + 1) + " is " + tarq_test::number_text(run_objectives[i]) +
                        ", the model's " + tarq_test::number_text(reference.objectives[i]));
        return;
      }
    }
    for (const auto& [key, figures] : reference.plan) {
      const auto found = copy.plan.find(key);
      if (found == copy.plan.end() || found->second.size() != figures.size()) {
        fault(what, key + " is not in the copy's plan as in the model's");
        return;
      }
      for (std::size_t s = 0; s < figures.size(); ++s) {
        if (!same_figure(found->second[s], figures[s], 1e-6)) {
          fault(what, key + " is " + tarq_test::number_text(found->second[s]) + " in the copy's plan, " +
                          tarq_test::number_text(figures[s]) + " in the model's");
          return;
        }
      }
    }
  }

  // ---- Failures ----

  // A run made to fail: a model that leaves no plan, or a file the run must
  // write on a full disk; then the run fails, and every later one is
  // refused. Or a value made not a number (a start volume "not given"),
  // which the run may take or refuse: either way the checks of every
  // command hold.
  void inject_failure() {
    bool must_fail = true;
    switch (whole(0, 2)) {
      case 0:
        set_attribute(true);
        must_fail = false;
        break;
      case 1: {
        const std::string file = patched_file(ModelPatch::kNoPlan, false);
        if (file.empty()) return;
        read_in("read yaml", file);
        break;
      }
      default: {
        const std::string name = file_name() + "_pq";
        std::error_code ignored;
        fs::create_symlink("/dev/full", handle_.file(name + ".xml"), ignored);
        if (!line("print pqcurves " + name + " /all").ok) return;
        break;
      }
    }
    const std::string text = "start sim 1";
    const Outcome run = line(text);
    if (run.ok && must_fail && !expected_.run_failed) fault(text, "the run made to fail succeeded");
    if (expected_.run_failed && run.ok) fault(text, "ran after a run that failed");
    expected_.optimised = run.ok && !expected_.run_failed;
    expected_.curves = false;
    if (!run.ok) expected_.run_failed = true;
  }

  void random_step() {
    const int kind = whole(0, 99);
    if (kind < 16) return optimise();
    if (kind < 20) {
      line(chance(0.7) ? "set code /incremental" : "set code /full");
      // The case file records the run mode the command sets.
      writings_.erase("save case {}");
      return;
    }
    if (kind < 30) return simulate();
    if (kind < 58) {
      // Now and then a writer run before, to hold it against its own files.
      if (!used_writers_.empty() && chance(0.3)) return write(pick(used_writers_));
      used_writers_.push_back(pick(writers_));
      return write(used_writers_.back());
    }
    if (kind < 66) return read_patched();
    if (kind < 70) return add_model();
    if (kind < 73) return read_folder();
    if (kind < 77) return set_attribute(false);
    if (kind < 81) return setting();
    if (kind < 85) return create_curves();
    if (kind < 88) return bid_from_curves();
    if (kind < 90) {
      line("test case");
      return;
    }
    return write_copy();
  }

  const SweepModel& model_;
  std::mt19937_64 random_;
  SweepHandle handle_;
  Expected expected_;
  std::vector<WriterCase> writers_ = writer_cases(model_);
  std::vector<WriterCase> used_writers_;
  std::vector<InputStep> inputs_;
  std::string optres_file_;
  std::string patch_what_;
  std::vector<std::string> history_;
  // The last writing of each writer: the document it wrote from, and its files.
  struct Writing {
    std::string documents;
    std::map<std::string, std::string> files;
  };
  std::map<std::string, Writing> writings_;
  int step_ = 0;
  SweepFaults faults_;
};

}  // namespace
}  // namespace sequence_sweep

SweepFaults check_sequences(const SweepModel& model) {
  sequence_sweep::Sequence sequence(model);
  return sequence.run();
}

}  // namespace sweeps
