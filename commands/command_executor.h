// The command executor: the one place where a command of the command language
// takes effect. TarqExecuteCommand hands it a resolved CommandRecord (record
// mode); the command-file runner hands it a text line, which it decodes with
// the command decoder into a record of its own (decoder mode). It dispatches
// on the command code to the action of the command's family and returns the
// action's status, a message kind 0-5. While a command runs, the handle's
// gravity setting is the gravity in force on its thread, and the system
// object is in use (its handle refuses to free or replace it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class tarq_sys;
class CommandRecord;

// Runs one command. `quit_requested` is set to 0, and to 1 by "quit" in
// decoder mode. The three flags are the runner's, passed on unchanged to the
// actions. Decoder mode (no record): a line that does not decode leaves the
// pending message 1406 with the line and the decoder's code and returns its
// kind (5); a line that decodes is appended to the handle's executed
// commands. A code without an action does nothing and returns 0. The status
// is the action's, raised to the kind of any warning about a refused word.
// Exceptions of the actions pass through.
int TARQ_execute_command(tarq_sys* system, const char* line, int* quit_requested, int interactive, int batch,
                         int extra_data, CommandRecord* record);

// Whether the executor acts on the code: by its family's own action, or by
// the action a layer above registered for it. False for a code the executor
// does not dispatch.
bool TARQ_cmd_has_action(int32_t code);

// Whether the command changes settings alone: what later runs, reads and
// writers use, and nothing the model, its results or the files hold now, so
// that running it again on a copy of the model makes the copy run as the
// original (the settings commands, the penalty and reserve costs, the
// switches of what later runs write, "set solver"). "set code" is one only
// with /head, which chooses head optimisation; with /full or /incremental it
// moves the run itself. `option_given` answers for an option code whether
// the line carries it.
bool TARQ_cmd_only_sets(int32_t code, const std::function<bool(int32_t)>& option_given);

// What an action receives.
struct CommandCall {
  tarq_sys* system = nullptr;
  const char* line = nullptr;       // decoder mode only
  CommandRecord* record = nullptr;  // the command's record: the caller's, or the one its line decoded to
  int* quit_requested = nullptr;
  int interactive = 0;
  int batch = 0;
  int extra_data = 0;
  int32_t id = 0;
  // The worst kind of the warnings about words the action refused
  // (TARQ_cmd_number_word); the executor returns at least this status.
  int word_status = 0;
  // Whether the command came as a text line (decoder mode).
  bool from_line = false;
  bool decoder_mode() const { return from_line; }
  // Whether the command line carries the option (TARQ_cmd_has_option).
  bool option_given(int32_t option) const;
};

// Value conversions of the command words. The whole word must be the number
// (blanks around it allowed), read the same way in every locale; a number
// the target cannot hold does not convert. Each answers whether the word
// converted; a word that does not convert (or a null word) leaves the target
// as it was.
bool TARQ_cmd_convert_double(const char* word, double& target);      // 12.5, 1e-3, 0x1p4, inf, nan
bool TARQ_cmd_convert_single(const char* word, double& target);      // as single precision, widened
bool TARQ_cmd_convert_int(const char* word, int& target);            // decimal
bool TARQ_cmd_convert_int_base(const char* word, int& target);       // 10, 010 (octal), 0x10
// The first blank-free token of the word; empty where the word is blank.
std::string_view TARQ_cmd_first_token(std::string_view word);
// The first blank-free token of the word. A token longer than 8191
// characters is refused: pending warning 3338 naming the command, target
// unchanged.
bool TARQ_cmd_convert_token(tarq_sys* system, int32_t command_id, const char* word, std::string& target);

inline constexpr size_t kCommandTokenMaxLength = 8191;

// The command line as message 1406 quotes it: at most 900 characters, then
// "...", so that a refusal never fails because the line is long (a message
// holds at most 999 characters). A null line gives "".
std::string TARQ_cmd_quoted_line(const char* line);
