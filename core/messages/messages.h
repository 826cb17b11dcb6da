// Numbered messages. A routine of the model layer reports a fault either at
// once with TARQ_mess_print_mess or as the system object's one pending
// message with TARQ_mess_set_mess (the first pending message wins), which
// whoever drives the operation prints with TARQ_mess_flush. The calls return
// the message's kind (0 information ... 5 error), which callers fold into
// their status with TARQ_worst_status.
//
// Formats come from the catalogue only; a text formatted elsewhere travels as
// the argument of a "%s" message, never as a format.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class tarq_sys;
struct MessageTypeDescriptor;

// Formats message `number` with the printf arguments and prints it at once;
// returns its catalogue kind. A number outside the catalogue prints message
// 1427 and returns 5. A formatted text over 999 characters is cut to 999,
// ending in the mark "..." (and its line end, when it ended one).
int TARQ_mess_print_mess(tarq_sys* sys, int number, ...);

// The mark that ends a message text cut to the length of a message.
inline constexpr std::string_view kMessageCutMark = "...";
// The text as a message holds it: within 999 characters, a longer one cut
// and marked as above.
std::string TARQ_mess_cut_text(std::string text);
int TARQ_mess_vprint_mess(tarq_sys* sys, int number, std::va_list args);
// The same, with the line `detail` printed after the message's own text in
// the same message (for example the system's reason for a failed file
// operation); the message's recorded text is its own text alone.
int TARQ_mess_print_mess_detail(tarq_sys* sys, const std::string& detail, int number, ...);

// Makes message `number` the pending message unless one is pending already;
// returns its kind (5, with message 3401 printed, for a kind-0 message).
int TARQ_mess_set_mess(tarq_sys* sys, int number, ...);
int TARQ_mess_vset_mess(tarq_sys* sys, int number, std::va_list args);

// Sets the kind under which the pending message will be printed; returns the
// code, or 5 with message 1400 for a code outside 0-5.
int TARQ_set_sever_code(tarq_sys* sys, int code);

// Refuses an index outside the message kinds: prints message 1400 naming the
// routine, the value and 6, makes the same message pending and returns 5.
int TARQ_report_invalid_index(tarq_sys* sys, const char* routine, int value);

// Prints the pending message if it has not been printed, then clears the
// pending state; returns 0.
int TARQ_mess_flush(tarq_sys* sys);

// Prints the pending message if it has not been printed and marks it
// printed, keeping its text, number and kind.
void TARQ_mess_print_pending(tarq_sys* sys);

// Puts the formatted message `number` (or a ready text) in front of the
// pending text, cut to 999 characters; the pending number and kind stay.
void TARQ_mess_prepend_mess(tarq_sys* sys, int number, ...);
void TARQ_mess_prepend_text(tarq_sys* sys, const char* text);

// How many messages of kinds 4 and 5 the system has printed.
int TARQ_mess_errors_printed(const tarq_sys* sys);
// Starts counting errors anew for a summary: the next error printed is kept
// with its input location.
void TARQ_mess_mark_errors(tarq_sys* sys);
// The errors printed since the mark, and the first of them ("File: x, line
// n: text", its line end kept); empty when none.
int TARQ_mess_errors_since_mark(const tarq_sys* sys);
std::string TARQ_mess_first_error_since_mark(const tarq_sys* sys);
// Appends the text to the pending message's, cut to the length of a
// message; nothing when no message is pending.
void TARQ_mess_append_pending_text(tarq_sys* sys, const char* text);

int TARQ_mess_pending_number(const tarq_sys* sys);
int TARQ_mess_pending_kind(const tarq_sys* sys);
char* TARQ_mess_pending_text(tarq_sys* sys);

// Nothing pending: empty text, kind and number 0, printed flag 1; returns 0.
int TARQ_mess_reset_pending(tarq_sys* sys);

// The initial message state and output channels of a new system object;
// returns 0.
int TARQ_mess_init(tarq_sys* sys);

// The first catalogue record of `number` in registration order, or null.
MessageTypeDescriptor* TARQ_mess_find_type(const tarq_sys* sys, int number);

// The catalogue format of `number`, or null.
const char* TARQ_mess_format_text(const tarq_sys* sys, int number);

// The prefix printed before message `number`: empty for kind 1 or an unknown
// number, "INFORMATION: n\n" for kind 0, and for kinds 2-5 the kind's prefix
// followed by the input location of the line being read. Made by the message
// writer (message_output.cpp), which prints it.
std::string TARQ_mess_kind_prefix(const tarq_sys* sys, int number);

// Combines an accumulated status `a` with a new status `b`: the larger of the
// two, where a new plain status 1 counts as 0.
int TARQ_worst_status(int a, int b);
