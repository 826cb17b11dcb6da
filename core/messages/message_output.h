// Message output: the writer through which every numbered message passes on
// its way to the output channel of its kind, the log file (plain or XML), the
// host's callback object, the process-wide callback lists and the progress
// ring; and the operations with which commands switch channels and log files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class LogNameClaim;
class tarq_sys;
struct MessageTypeDescriptor;

// The line drawn after messages with the separator flag.
inline constexpr std::string_view kMessageSeparatorLine = "--------------*----------------*------------\n";
inline constexpr std::string_view kDefaultLogName = "tarq.log";
inline constexpr std::string_view kXmlLogName = "tarq_log.xml";

// The initial channel table: slots 0 and 1 standard output, 2 to 5 standard
// error, no log file.
void TARQ_mess_init_channels(tarq_sys* sys);

// One message write of `text` as message `number` on channel `slot` (its
// kind), with the separator line when `separator` is set. Returns the
// catalogue kind of the number. Opens the log file on first use (message
// 3267 when it cannot be opened).
int TARQ_mess_write(tarq_sys* sys, const char* text, int number, int slot, int separator);
// The same for a message whose catalogue record (null when the catalogue
// lacks the number) the caller has found already: the record gives the
// prefix, the XML value and the kind returned, without a second lookup.
int TARQ_mess_write_type(tarq_sys* sys, const char* text, int number, const MessageTypeDescriptor* type, int slot,
                         int separator);

// Opens `name` (mode "w", unbuffered) as the log file, replacing the old one
// in every slot that held it; 0. Nothing while the log is silenced. An empty
// name throws. A file that cannot be opened leaves the log as it was and
// prints message 3267 with the system's reason, whose kind is returned;
// without an open log, messages then go to the console alone. A log that
// later cannot be written (a full disk) is closed with message 3460 and
// its reason, and the messages go to the console. A name whose file another
// handle of the process has open as a log is not opened again: this handle's
// log gets a name of its own ("tarq_2.log"), with warning 3338 naming both
// (after the log header, when the header is still to come).
int TARQ_mess_open_log(tarq_sys* sys, std::string_view name);

// Who holds the log names of a system object in the process: its handle, or
// the system object itself when it has none.
const void* TARQ_log_holder(const tarq_sys* sys);
// Sets the file the solver writes its log to (sys->solver_log_file) from the
// setting solver_log_name and returns it: the name claimed for this handle,
// a name of its own (with warning 3338 when first claimed) while another
// handle's solver writes the one set; the setting itself when it is empty or
// names the terminal ("term...").
const std::string& TARQ_claim_solver_log(tarq_sys* sys);
// The warning text for a log that got a name of its own: `what` ("log
// file", "solver log" ...) with the name wanted and the name written to.
std::string TARQ_log_renamed_note(std::string_view what, const LogNameClaim& claim);

// Prints messages 1032 (version summary) and 1047 (current time) once per
// system object.
void TARQ_mess_log_header(tarq_sys* sys);

// Writes the separator line for a slot (and its copy in the log file).
void TARQ_mess_separator_line(tarq_sys* sys, int slot);

// Slot 0-5 gets `file`; a slot outside is refused with message 1400 (5).
int TARQ_mess_set_output_channel(tarq_sys* sys, int slot, std::FILE* file);
// Slots from `first_slot` to 5 get `file`; refused like the above.
int TARQ_mess_set_output_file(tarq_sys* sys, int first_slot, std::FILE* file);
// Slots 1, 2 and 4 get the log file's handle.
void TARQ_mess_diagnostics_to_log(tarq_sys* sys);
// Slot 0-5 gets the log file's handle.
void TARQ_mess_channel_to_log(tarq_sys* sys, int slot);
// Slot 6 gets `file`; nothing is opened or closed. Returns 0.
int TARQ_mess_set_log_handle(tarq_sys* sys, std::FILE* file);

// The XML log's opening lines and its closing line, written to the log file
// when one is open.
void TARQ_mess_xml_log_begin(tarq_sys* sys);
void TARQ_mess_xml_log_end(tarq_sys* sys);

// The setting tarq_xmllog, or 0 without settings.
int TARQ_xml_log_flag(const tarq_sys* sys);

// Composes the XML element of message `number` printed as `line` and writes
// it to the log file.
void TARQ_mess_xml_write(tarq_sys* sys, int number, std::string_view line);

// Writes one XML element: the number, the processor time since the system
// object was built (seconds), the escaped text and, for value messages, the
// value.
void TARQ_mess_xml_element(std::FILE* file, int number, std::string text, bool has_value, double time_diff,
                           double value);

// The text as the XML log writes it: '&', '<', '>', '"' and '\'' become
// entities with one blank on either side, a tab becomes a blank.
std::string TARQ_mess_xml_escape(std::string_view text);

// The part of `text` after the first occurrence of the fixed beginning of
// `format` (everything before its first '%'). Returns 0 with an empty result
// when the format has no '%', else 1.
int TARQ_mess_value_text(std::string_view format, std::string_view text, std::string& result);

// Whether a message is one of the result-summary messages whose XML element
// carries a value.
bool TARQ_mess_is_value_message(int number);
