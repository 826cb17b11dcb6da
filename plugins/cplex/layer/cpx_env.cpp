// Environment, message channels, solver log and error texts of the layer.
#include <cstdarg>
#include <cstring>

#include <CoinMessageHandler.hpp>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

// Routes solver output and layer messages to one log per environment and turns error codes into
// text. Text formatted by CPXmsg and lines printed by CLP or CBC through LogHandler both end in
// LogSink::write, which sends them to the log file, the screen, both or neither. Opening an
// environment gives its channels a pointer back to it, so channel pointers and log handlers are
// usable only until CPXcloseCPLEX. Closing deletes the environment, and this destructor then
// closes the log file.
LogSink::~LogSink() { close(); }

// The new file is opened before the old one is closed, so a failed open leaves the current log and
// its name in use. close() clears name_ before the copy, so name must not refer to name_ itself.
bool LogSink::open(const std::string& name, const char* mode) {
  FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) return false;
  close();
  file_ = file;
  name_ = name;
  return true;
}

// Resetting the pointer makes a second call harmless, such as an explicit close followed by the
// destructor.
void LogSink::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  name_.clear();
}

void LogSink::write(const char* text) {
  if (file_ != nullptr) std::fputs(text, file_);
  if (screen_) std::fputs(text, stdout);
}

void LogSink::flush() {
  if (file_ != nullptr) std::fflush(file_);
  if (screen_) std::fflush(stdout);
}

// The level is only a snapshot of the sink at construction; attach_log takes it again.
LogHandler::LogHandler(cpxenv* env) : env_(env) { setLogLevel(env->log.active() ? 1 : 0); }

int LogHandler::print() {
  // The message buffer carries no line end, so one is added here.
  env_->log.write(messageBuffer());
  env_->log.write("\n");
  return 0;
}

void attach_log(const cpxenv& env, cpxlp& lp, ClpSimplex& model) {
  // The log may have been opened or closed since the handler was built, so the level is derived
  // again on each attach.
  lp.log_handler.setLogLevel(env.log.active() ? 1 : 0);
  model.passInMessageHandler(&lp.log_handler);
  model.setLogLevel(lp.log_handler.logLevel());
}

int check(CPXCENVptr env, CPXCLPptr lp) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  if (lp == nullptr) return TARQ_LAYER_ERR_NO_PROBLEM;
  return 0;
}

// Both limits are inclusive: 1e20 becomes COIN_DBL_MAX, while 9e19 stays a finite bound. A NaN
// fails both comparisons and comes back unchanged.
double to_clp_bound(double value) {
  if (value >= CPX_INFBOUND) return COIN_DBL_MAX;
  if (value <= -CPX_INFBOUND) return -COIN_DBL_MAX;
  return value;
}

}  // namespace cpx_layer

namespace {

struct ErrorText {
  int code;
  const char* text;
};

// clang-format off
constexpr ErrorText kErrorTexts[] = {
    {TARQ_LAYER_ERR_NO_ENVIRONMENT, "Solver layer error 1201: No environment exists."},
    {TARQ_LAYER_ERR_NO_PROBLEM,     "Solver layer error 1202: No problem exists."},
    {TARQ_LAYER_ERR_BAD_ARGUMENT,   "Solver layer error 1203: Invalid argument."},
    {TARQ_LAYER_ERR_BAD_PARAM_NUM,  "Solver layer error 1204: Unknown parameter number."},
    {TARQ_LAYER_ERR_PARAM_RANGE,    "Solver layer error 1205: Parameter value out of range."},
    {TARQ_LAYER_ERR_NO_SOLUTION,    "Solver layer error 1206: No solution exists."},
    {TARQ_LAYER_ERR_NO_INCUMBENT,   "Solver layer error 1207: No integer solution to fix the problem at."},
    {TARQ_LAYER_ERR_FILE_OPEN,      "Solver layer error 1208: Unable to open file."},
    {TARQ_LAYER_ERR_FILE_FORMAT,    "Solver layer error 1209: Unknown or unreadable file format."},
    {TARQ_LAYER_ERR_BAD_CTYPE,      "Solver layer error 1210: Unsupported column type."},
    {TARQ_LAYER_ERR_NOT_MIP,        "Solver layer error 1211: Problem is not a MIP."},
    {TARQ_LAYER_ERR_NO_DUALS,       "Solver layer error 1212: Dual values are not available."},
    {TARQ_LAYER_ERR_NO_CONFLICT,    "Solver layer error 1213: No conflict is available."},
    {TARQ_LAYER_ERR_SOLVER_FAILED,  "Solver layer error 1214: The solver failed."},
    {TARQ_LAYER_ERR_BAD_BASIS,      "Solver layer error 1215: Basis does not match the problem."},
    {TARQ_LAYER_ERR_CONFLICT_UNPROVEN, "Solver layer error 1216: No conflict could be proven irreducible and infeasible."},
    {TARQ_LAYER_ERR_NO_BASIS,       "Solver layer error 1217: No basis exists to write."},
    {TARQ_LAYER_ERR_BAD_NUMBER,     "Solver layer error 1218: The program holds a number the solver cannot take."},
};
// clang-format on

int channel_index(cpx_layer::ChannelKind kind) { return static_cast<int>(kind); }

}  // namespace

CPXENVptr CPXopenCPLEX(int* status_p) {
  auto* env = new cpxenv;
  const cpx_layer::ChannelKind kinds[] = {cpx_layer::ChannelKind::results, cpx_layer::ChannelKind::warning,
                                          cpx_layer::ChannelKind::error, cpx_layer::ChannelKind::log};
  for (cpx_layer::ChannelKind kind : kinds) {
    // The stored address ties each channel to this very object, so an environment must not be
    // copied or moved.
    env->channels[channel_index(kind)] = cpxchannel{env, kind};
  }
  if (status_p) *status_p = 0;
  return env;
}

int CPXcloseCPLEX(CPXENVptr* env_p) {
  if (env_p == nullptr || *env_p == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  delete *env_p;
  *env_p = nullptr;
  return 0;
}

int CPXgetchannels(CPXCENVptr env, CPXCHANNELptr* results, CPXCHANNELptr* warning, CPXCHANNELptr* error,
                   CPXCHANNELptr* log) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  auto* e = const_cast<cpxenv*>(env);
  if (results) *results = &e->channels[0];
  if (warning) *warning = &e->channels[1];
  if (error) *error = &e->channels[2];
  if (log) *log = &e->channels[3];
  return 0;
}

// Returns null for an unlisted code and also when buffer is null. Longer text is cut to fit
// CPXMESSAGEBUFSIZE, terminator included.
const char* CPXgeterrorstring(CPXCENVptr env, int code, char* buffer) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == code) {
      if (buffer == nullptr) return nullptr;
      // A refused number is named: which row or column holds what.
      if (code == TARQ_LAYER_ERR_BAD_NUMBER && env != nullptr && !env->refused_number.empty()) {
        std::snprintf(buffer, CPXMESSAGEBUFSIZE, "Solver layer error 1218: %s", env->refused_number.c_str());
      } else {
        std::snprintf(buffer, CPXMESSAGEBUFSIZE, "%s", entry.text);
      }
      return buffer;
    }
  }
  return nullptr;
}

int CPXmsg(CPXCHANNELptr channel, const char* format, ...) {
  if (channel == nullptr || channel->env == nullptr || format == nullptr) return 0;
  // With no destination the formatting is skipped and 0 is returned, not the length.
  if (!channel->env->log.active()) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // real pass.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    va_end(args);
    return 0;
  }
  std::string text(static_cast<size_t>(length), '\0');
  // The size passed includes the terminator: "rows %d" with 12 measures 7, the string holds 7
  // characters and the call gets 8. With 7 the last character would be lost.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  channel->env->log.write(text.c_str());
  return length;
}

int CPXflushchannel(CPXCENVptr env, CPXCHANNELptr channel) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  if (channel == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  // The channels share one sink, so this flushes the output of all four, whichever is passed.
  const_cast<cpxenv*>(env)->log.flush();
  return 0;
}

int CPXsetlogfilename(CPXCENVptr env, const char* filename, const char* mode) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  auto* e = const_cast<cpxenv*>(env);
  // Closing comes before the mode check, so mode may be null here.
  if (filename == nullptr || filename[0] == '\0') {
    e->log.close();
    return 0;
  }
  if (mode == nullptr || (std::strcmp(mode, "w") != 0 && std::strcmp(mode, "a") != 0)) {
    return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  return e->log.open(filename, mode) ? 0 : TARQ_LAYER_ERR_FILE_OPEN;
}

int CPXgetlogfilename(CPXCENVptr env, char* buf, int bufspace, int* surplus_p) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const std::string& name = env->log.name();
  // Counts the terminator: "run.log" needs 8, so a bufspace of 5 gives a surplus of -3, an error
  // and an untouched buffer. With no log open the empty name still needs 1.
  int needed = static_cast<int>(name.size()) + 1;
  if (surplus_p) *surplus_p = bufspace - needed;
  if (buf == nullptr || bufspace < needed) return bufspace < needed ? TARQ_LAYER_ERR_BAD_ARGUMENT : 0;
  std::memcpy(buf, name.c_str(), static_cast<size_t>(needed));
  return 0;
}
