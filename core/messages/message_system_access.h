// Where the message functions find their state in the system object and the
// interface handle. Internal to the message, output and line-reader sources.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/message_state.h"
#include "core/messages/message_type_list.h"
#include "core/messages/progress_ring.h"
#include "core/settings/global_settings.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"

namespace tarq_messages {

// Unlike the accessors below, takes a null system object and answers null.
inline const MessageTypeList* message_list(const tarq_sys* sys) {
  return sys == nullptr ? nullptr : sys->message_types;
}

// Refers into the system object, which must not be null: the writer's ++errors_printed changes the
// object itself.
inline MessageState& message_state(tarq_sys* sys) { return sys->message_state; }
inline const MessageState& message_state(const tarq_sys* sys) { return sys->message_state; }
inline OutputChannels& output_channels(tarq_sys* sys) { return sys->output_channels; }
inline ProgressRing& progress_ring(tarq_sys* sys) { return sys->progress_ring; }
inline HostCallback& host_callback(tarq_sys* sys) { return sys->host_callback; }
inline SystemUse& system_use(tarq_sys* sys) { return sys->use; }
// xml_write subtracts this from std::clock() and divides by 1000000, so 2500000 ticks later gives
// 2.50.
inline std::clock_t creation_clock(const tarq_sys* sys) { return sys->creation_clock; }
// Can be null, so the writer tests it before reading. Ownership stays with the system object, yet
// even a const one gives out writable settings.
inline tarq_global_settings* settings(const tarq_sys* sys) { return sys->settings.get(); }

// The owning pointer itself: assigning to it destroys the record held before.
inline std::unique_ptr<InputFileRecord>& input_file_list(tarq_sys* sys) { return sys->input_files; }
inline const std::unique_ptr<InputFileRecord>& input_file_list(const tarq_sys* sys) { return sys->input_files; }
inline int& decimal_comma(tarq_sys* sys) { return sys->decimal_comma; }
// kind_prefix puts this unchanged before the message text, so any line break between them must be
// part of it.
inline std::string& input_location(tarq_sys* sys) { return sys->input_location; }
inline const std::string& input_location(const tarq_sys* sys) { return sys->input_location; }
inline std::string& model_text(tarq_sys* sys) { return sys->model_text; }
// Kept apart from the text: assigning a new model_text leaves this position as it was.
inline int& model_text_position(tarq_sys* sys) { return sys->model_text_position; }

}  // namespace tarq_messages
