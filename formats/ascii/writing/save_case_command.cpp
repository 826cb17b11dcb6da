// The actions of "save case" and of the list form of the section writer
// (code 1045, reached through definition files only), registered with the
// command layer while the library loads: the writer sits above the commands.
#include <string>

#include "commands/command_actions.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "formats/ascii/writing/ascii_section_writer.h"
#include "lp/run_hooks.h"
#include "objects/groups/named_object_lists.h"

namespace {

constexpr int32_t kSaveCase = 1021;
constexpr int32_t kSaveList = 1045;

// "save case [name]": the whole model in the section form, to the named file
// (".dat" appended to a name without '.'; "system.dat" without a name). The
// command's status is the writer's: a file that cannot be written gives
// message 3460 with the system's reason and its kind.
int save_case(CommandCall& call) {
  const char* word = TARQ_cmd_next_word(call.record);
  return TARQ_write_ascii_model_sections(call.system, word != nullptr ? word : "", 0);
}

// The objects of the object list the next word names, to the file named after
// the list. Without a word nothing is written; a name no list has leaves the
// pending message 1433 and its kind.
int save_list(CommandCall& call) {
  const char* word = TARQ_cmd_next_word(call.record);
  std::string name;
  if (word == nullptr || !TARQ_cmd_convert_token(call.system, call.id, word, name)) return 0;
  NamedObjectList* list = TARQ_object_list_at(call.system, TARQ_object_list_number(call.system, name) - 1);
  if (list == nullptr) return TARQ_mess_set_mess(call.system, kMessageNoSuchList, name.c_str());
  return TARQ_write_ascii_list_sections(call.system, *list, 0);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kSaveCase, save_case);
  TARQ_cmd_register_action(kSaveList, save_list);
  // A request kept for the next run is written by the run driver.
  TARQ_run_hooks().write_save_case = [](tarq_sys* system, const std::string& file_name) {
    return TARQ_write_ascii_model_sections(system, file_name, 0);
  };
  return true;
}();

}  // namespace
