// Numbered messages: lookup in the handle's catalogue, formatting within the
// 999-character limit, the pending message and the combination of statuses.
#include "core/messages/messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/messages/message_numbers.h"
#include "core/messages/message_output.h"
#include "core/messages/message_system_access.h"
#include "core/values/printed_figure.h"

using namespace tarq_messages;

namespace {

// Formats `format` with the arguments, by the rule every printed number
// follows (no "-0.00"). A text over the limit is cut to it, its end marked:
// a report is never lost for what it quotes (a long file name, a line).
std::string format_message(const char* format, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  std::string text = TARQ_vformat_figures(format, copy);
  va_end(copy);
  return TARQ_mess_cut_text(std::move(text));
}

// The format of a catalogue record as a zero-terminated text: the record
// refers to static text of the library.
const char* format_of(const MessageTypeDescriptor& type) { return type.format.data(); }

// Reports a number that the catalogue lacks with message 1427 naming the
// routine. Should 1427 itself be missing, the report goes straight to
// standard error so that it can never call itself again.
int report_unknown_number(tarq_sys* sys, const char* routine, int number) {
  if (number == kMessageInvalidMessageCode || TARQ_mess_find_type(sys, kMessageInvalidMessageCode) == nullptr) {
    std::fflush(stdout);  // in order with the messages before it in a capture of both streams
    std::fprintf(stderr, "Internal error.Invalid message code.\nMessage routine %s got message code %d.\n",
                 routine, number);
    return kMessageKindError;
  }
  return TARQ_mess_print_mess(sys, kMessageInvalidMessageCode, routine, number);
}

void store_pending_text(MessageState& state, std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), kMessageTextLimit);
  std::memcpy(state.pending_text, text.data(), length);
  state.pending_text[length] = '\0';
}

// Puts `front` before the pending text, cutting the end to the limit with
// the mark of a cut text.
void prepend_to_pending(MessageState& state, std::string_view front) {
  std::string joined(front);
  joined += state.pending_text;
  store_pending_text(state, TARQ_mess_cut_text(std::move(joined)));
}

// Prints the pending message when it waits and its channel has a file.
bool print_pending_if_waiting(tarq_sys* sys) {
  MessageState& state = message_state(sys);
  if (state.pending_number == 0 || state.printed != 0) return false;
  if (state.pending_kind < 0 || state.pending_kind >= kMessageKindCount) return false;
  if (output_channels(sys).slots[static_cast<std::size_t>(state.pending_kind)] == nullptr) return false;
  TARQ_mess_write(sys, state.pending_text, state.pending_number, state.pending_kind, state.pending_separator);
  return true;
}

}  // namespace

std::string TARQ_mess_cut_text(std::string text) {
  if (static_cast<int>(text.size()) <= kMessageTextLimit) return text;
  // A text that ends its line keeps the line end after the mark.
  const std::string mark = std::string(kMessageCutMark) + (text.back() == '\n' ? "\n" : "");
  text.resize(static_cast<std::size_t>(kMessageTextLimit) - mark.size());
  text += mark;
  return text;
}

int TARQ_report_invalid_index(tarq_sys* sys, const char* routine, int value) {
  TARQ_mess_print_mess(sys, kMessageInvalidSeverity, routine, value, kMessageKindCount);
  return TARQ_mess_set_mess(sys, kMessageInvalidSeverity, routine, value, kMessageKindCount);
}

MessageTypeDescriptor* TARQ_mess_find_type(const tarq_sys* sys, int number) {
  const MessageTypeList* list = message_list(sys);
  return list == nullptr ? nullptr : list->find(number);
}

const char* TARQ_mess_format_text(const tarq_sys* sys, int number) {
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  return type == nullptr ? nullptr : format_of(*type);
}

namespace {

int print_with_detail(tarq_sys* sys, int number, std::va_list args, const std::string& detail) {
  MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  if (type == nullptr) return report_unknown_number(sys, "TARQ_mess_print_mess", number);
  std::string text = format_message(format_of(*type), args);
  ++type->use_count;
  type->printed_texts.push_back(text);
  if (!detail.empty()) text += detail + "\n";
  return TARQ_mess_write_type(sys, text.c_str(), number, type, type->kind, type->separator);
}

}  // namespace

int TARQ_mess_vprint_mess(tarq_sys* sys, int number, std::va_list args) {
  return print_with_detail(sys, number, args, std::string());
}

int TARQ_mess_print_mess_detail(tarq_sys* sys, const std::string& detail, int number, ...) {
  std::va_list args;
  va_start(args, number);
  try {
    const int kind = print_with_detail(sys, number, args, detail);
    va_end(args);
    return kind;
  } catch (...) {
    va_end(args);
    throw;
  }
}

int TARQ_mess_print_mess(tarq_sys* sys, int number, ...) {
  std::va_list args;
  va_start(args, number);
  try {
    const int kind = TARQ_mess_vprint_mess(sys, number, args);
    va_end(args);
    return kind;
  } catch (...) {
    va_end(args);
    throw;
  }
}

int TARQ_mess_vset_mess(tarq_sys* sys, int number, std::va_list args) {
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  if (type == nullptr) {
    const int printed = report_unknown_number(sys, "TARQ_mess_set_mess", number);
    if (TARQ_mess_find_type(sys, kMessageInvalidMessageCode) == nullptr) return printed;
    return TARQ_mess_set_mess(sys, kMessageInvalidMessageCode, "TARQ_mess_set_mess", number);
  }
  if (type->kind == 0) {
    const std::string format(type->format);
    TARQ_mess_print_mess(sys, kMessageInformalPendingMessage, format.c_str(), 0, number);
    return kMessageKindError;
  }
  MessageState& state = message_state(sys);
  if (state.pending_number != 0) return type->kind;
  const std::string text = format_message(format_of(*type), args);
  store_pending_text(state, text);
  state.pending_number = number;
  state.pending_separator = type->separator;
  state.pending_kind = type->kind;
  state.printed = 0;
  return type->kind;
}

int TARQ_mess_set_mess(tarq_sys* sys, int number, ...) {
  std::va_list args;
  va_start(args, number);
  try {
    const int kind = TARQ_mess_vset_mess(sys, number, args);
    va_end(args);
    return kind;
  } catch (...) {
    va_end(args);
    throw;
  }
}

int TARQ_set_sever_code(tarq_sys* sys, int code) {
  if (code < 0 || code >= kMessageKindCount) return TARQ_report_invalid_index(sys, "TARQ_set_sever_code", code);
  message_state(sys).pending_kind = code;
  return code;
}

int TARQ_mess_flush(tarq_sys* sys) {
  print_pending_if_waiting(sys);
  TARQ_mess_reset_pending(sys);
  return 0;
}

void TARQ_mess_print_pending(tarq_sys* sys) {
  if (print_pending_if_waiting(sys)) message_state(sys).printed = 1;
}

void TARQ_mess_prepend_mess(tarq_sys* sys, int number, ...) {
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  if (type == nullptr) {
    report_unknown_number(sys, "TARQ_mess_prepend_mess", number);
    return;
  }
  std::va_list args;
  va_start(args, number);
  std::string text;
  try {
    text = format_message(format_of(*type), args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  prepend_to_pending(message_state(sys), text);
}

void TARQ_mess_prepend_text(tarq_sys* sys, const char* text) {
  if (text == nullptr) return;
  prepend_to_pending(message_state(sys), text);
}

int TARQ_mess_pending_number(const tarq_sys* sys) { return message_state(sys).pending_number; }
int TARQ_mess_errors_printed(const tarq_sys* sys) { return message_state(sys).errors_printed; }

void TARQ_mess_mark_errors(tarq_sys* sys) {
  MessageState& state = message_state(sys);
  state.first_error_mark = state.errors_printed;
  state.first_error_text.clear();
}

int TARQ_mess_errors_since_mark(const tarq_sys* sys) {
  const MessageState& state = message_state(sys);
  return state.first_error_mark < 0 ? 0 : state.errors_printed - state.first_error_mark;
}

std::string TARQ_mess_first_error_since_mark(const tarq_sys* sys) {
  const MessageState& state = message_state(sys);
  return TARQ_mess_errors_since_mark(sys) > 0 ? state.first_error_text : std::string();
}

void TARQ_mess_append_pending_text(tarq_sys* sys, const char* text) {
  MessageState& state = message_state(sys);
  if (state.pending_number == 0 || text == nullptr) return;
  store_pending_text(state, TARQ_mess_cut_text(std::string(state.pending_text) + text));
}
int TARQ_mess_pending_kind(const tarq_sys* sys) { return message_state(sys).pending_kind; }
char* TARQ_mess_pending_text(tarq_sys* sys) { return message_state(sys).pending_text; }

int TARQ_mess_reset_pending(tarq_sys* sys) {
  MessageState& state = message_state(sys);
  state.pending_text[0] = '\0';
  state.pending_kind = 0;
  state.pending_number = 0;
  state.printed = 1;
  return 0;
}

int TARQ_mess_init(tarq_sys* sys) {
  TARQ_mess_reset_pending(sys);
  TARQ_mess_init_channels(sys);
  return 0;
}

int TARQ_worst_status(int a, int b) {
  const int counted = (b == 1) ? 0 : b;
  return std::max(a, counted);
}
