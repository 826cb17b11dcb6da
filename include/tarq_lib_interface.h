// The public interface of libtarq. A host creates a handle with TarqInit,
// describes a model through it (objects, relations, attributes), runs
// commands, reads results back and gives the handle back with TarqFree.
//
// Conventions: functions answering bool return true for success; functions
// answering an index return -1 for "not found or not created". Misuse of the
// interface (unknown type ids, name conflicts, unregistered names) is thrown
// as TarqCoreException, a std::runtime_error. Names are compared byte for
// byte. While a handle records (TarqInit with a recording path), every call
// is written to a replay program that repeats it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class tarq_lib_system;
class tarq_sys;
// The handle type as replay programs and hosts name it.
using TarqSystem = tarq_lib_system;

// ---------------------------------------------------------------------------
// Creating and freeing a handle
// ---------------------------------------------------------------------------

// A new handle with a fresh model: the objects "S1" (scenario), "system",
// "global_settings", "average_objective" and "lp_model" hold indices 0 to 4.
TarqSystem* TarqInit();
// The same; the pointer is not used.
TarqSystem* TarqInit(tarq_sys* unused);
// A new handle whose console and log output may be silenced.
TarqSystem* TarqInit(bool silent_console, bool silent_log);
// A new handle that records every call as a replay program into the file at
// record_path (nothing is recorded for a null or empty path, or when the file
// cannot be opened: message 1431).
TarqSystem* TarqInit(const char* record_path, bool silent_console, bool silent_log);

// Builds a new model (system object) for the handle. Fails with an exception
// while the objects of the current model are still filed: use
// TarqFlushObjects to start a new model.
bool TarqInitPSys(TarqSystem* libSys);
// Discards the model and every object, then builds a new model. The executed
// commands, time texts and online-optimisation mode of the handle survive.
bool TarqFlushObjects(TarqSystem* libSys);
// Frees the handle (a null handle is accepted); ends a recording.
bool TarqFree(TarqSystem* libSys);
// Frees the handle and sets the caller's pointer to null; ends a recording.
bool TarqDeleteLibSys(TarqSystem*& libSys);

// Silences the console output (standard output and error) of the model.
bool TarqSetSilentConsole(TarqSystem* libSys, bool on);
// Silences the message log: on closes the log file and empties the setting
// solver_log_name; off restores "cplex.log" (CPLEX) or "osi.log" (OSI) when
// the name is empty.
bool TarqSetSilentLog(TarqSystem* libSys, bool on);

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

// Adds an object of a type (by id or by name) and returns its object index.
// -1: nothing created (a type without creator, "unit_combination" outside
// online-optimisation mode, "objective" unless online and named "scen...", or
// an unregistered type name); -2: the scenario "S1", which always exists.
// Throws "Unknown object type index: N" for a bad id and "Object name
// conflict: ..." when an object of the type and name exists. Names of the
// hydraulic kinds (reservoir, plant, gate, junction, junction_gate,
// creek_intake, tunnel) hold at most 107 characters; a longer one throws.
int TarqAddObject(TarqSystem* libSys, int object_type, const char* name);
int TarqAddObject(TarqSystem* libSys, const char* object_type, const char* name);
// The same, storing the host's own id in the new object's entry.
int TarqAddObject(TarqSystem* libSys, const char* object_type, const char* name, int id);
int TarqAddObject(TarqSystem* libSys, int object_type, const char* name, int id);

// Whether an object of the type and name exists; throws for an unknown type.
bool TarqObjectIsDefined(TarqSystem* libSys, const char* object_type, const char* name);
// The object's index; throws for an unknown type or object.
int TarqGetObjectIndex(TarqSystem* libSys, const char* object_type, const char* name);

// ---------------------------------------------------------------------------
// Version texts
// ---------------------------------------------------------------------------

// The version summary (library, solver and linear-algebra versions and the
// build date). Size protocol: with a null buffer, size receives the length
// plus one and the answer is true; with size below that, size receives the
// needed value, nothing is written and the answer is false; otherwise the
// text and its NUL are written and the answer is true.
bool TarqGetVersionInfo(TarqSystem* libSys, char* buffer, int& size);
// The Armadillo and Intel MKL version texts of libtarq_utility.
std::string_view TarqArmadilloVersion();
std::string_view TarqIntelMKLVersion();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Runs one command line ("set mipgap /absolute 0.01", "start sim 3"). The
// command is found by its first two words, else by its first word; words
// beginning with '/' are options, abbreviated to any beginning only one
// option of the command has; the other words are values. The line is
// lower-cased, except the values of commands that name files ("read model
// MyCase.ascii" keeps the file's case), appended to the executed commands and
// run. Answers false when the command reported an error (status 4 or 5).
// Throws TarqCoreException for an empty line ("Could not parse full command
// into words: ..."), an unknown command ("Unknown command(s): ..." or
// "Unknown command: ...") or option ("Unknown option: ... for command: ...");
// then nothing is appended or run. A null line throws std::logic_error.
bool TarqExecuteCommand(TarqSystem* libSys, const char* line);
// The same with the command name ("set mipgap"), option texts without the
// slash (an empty text is skipped) and value texts, which keep their case and
// may begin with '/'. Logged as "set mipgap /absolute 0.01".
bool TarqExecuteCommand(TarqSystem* libSys, const char* command, int option_count, const char* const* options,
                        int value_count, const char* const* values);
// Prints "Command: <command> /<option> ... <value> ..." as message 1001
// (double quotes removed from options and values); runs nothing.
void TarqLogCommand(TarqSystem* libSys, std::string command, std::vector<std::string> options,
                    std::vector<std::string> values);
// Hands out the executed commands from a read cursor of its own: count
// receives min(max, lines left) and lines[0..count-1] the lines. The cursor
// moves past them unless they were all that was left, so with 5 lines and
// max 2 successive calls give lines 1-2, 3-4, 5, 5. The list itself is never
// shortened. UNBOUNDED: every buffer must hold its line; prefer the form
// with line_size.
bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max);
// Bounded form: each of the max buffers holds line_size bytes. With null
// lines, or when a line to hand out does not fit, nothing is written or
// moved, count and line_size receive what the call needs, and the answer is
// true for null lines and false otherwise.
bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max, int& line_size);
// Every executed command, whatever the read cursor; false for a null handle.
bool TarqGetExecutedCommands(TarqSystem* libSys, std::vector<std::string>& lines);
// The names of the registered commands in registration order; one buffer per
// command of at least 49 characters (the longest name has 48).
bool TarqGetCommandTypesInSystem(TarqSystem* libSys, int& count, char** names);

// ---------------------------------------------------------------------------
// Messages, progress and callbacks
// ---------------------------------------------------------------------------

// Queries of one catalogue message by number. For a number that is not in
// the catalogue: call count 0, type -1, texts null.
int TarqGetMessageCallCount(TarqSystem* libSys, int number);
// The printf format of the message (text of the library; not to be freed).
const char* TarqGetMessageText(TarqSystem* libSys, int number);
int TarqGetMessageType(TarqSystem* libSys, int number);
const char* TarqGetMessageTypeString(TarqSystem* libSys, int number);
// "OK", "DIAG OK", "DIAG WARNING", "WARNING", "DIAG ERROR", "ERROR" for the
// kinds 0-5; null for any other value.
const char* TarqMessageTypeToString(int kind);
// Copies every text printed under the number, in printing order. UNBOUNDED:
// needs TarqGetMessageCallCount buffers of TarqGetLongestPrintedMessageLen + 1
// characters; prefer the bounded form.
void TarqGetPrintedMessagesForCode(TarqSystem* libSys, int number, char** texts);
// Bounded form: count holds the number of buffers and text_size the size of
// each. With null texts, or when the texts do not fit, nothing is written,
// count and text_size receive what is needed, and the answer is true for
// null texts and false otherwise. False with count 0 for an unknown number.
bool TarqGetPrintedMessagesForCode(TarqSystem* libSys, int number, char** texts, int& count, int& text_size);
// The whole catalogue, in catalogue order. A null handle gives 0 and a null
// array or handle writes nothing. Texts need TarqGetNumMessages buffers of
// TarqGetLongestMessageLen + 1 characters.
int TarqGetNumMessages(const TarqSystem* libSys);
void TarqGetAllMessageCodes(const TarqSystem* libSys, int* numbers);
void TarqGetAllMessageTexts(const TarqSystem* libSys, char** texts);
void TarqGetAllMessageTypes(const TarqSystem* libSys, int* kinds);
void TarqGetAllMessageCallCounts(const TarqSystem* libSys, int* counts);
int TarqGetLongestMessageLen(const TarqSystem* libSys);
int TarqGetMaxMessageCallCount(const TarqSystem* libSys);
int TarqGetLongestPrintedMessageLen(const TarqSystem* libSys);
// Takes up to max new entries of the progress ring (each is delivered once);
// count receives how many. Every array holds max entries, texts buffers of
// at least 1000 characters and severity buffers at least 18 ("OK",
// "Diagnosis OK", ..., "Error"). Another thread may poll while a command
// runs, except while the handle records.
bool TarqGetProgress(TarqSystem* libSys, int& count, char** texts, int* values, int* times, char** severities,
                     int* numbers, int max);
// Process-wide callbacks, shared by every handle and never removed: each
// registration (also of a function registered before) is called once per
// message of its level (information: kinds 0-1, warning: 2-3, error: 4-5)
// with the message text; a null function is ignored. Exit callbacks receive
// the system object when a computation of the model ends with an error.
void TarqRegisterInfoCallback(void (*callback)(char*));
void TarqRegisterWarnCallback(void (*callback)(char*));
void TarqRegisterErrorCallback(void (*callback)(char*));
void TarqRegisterExitCallback(void (*callback)(void*));
// The host's callback object of the current model, called for every message
// with the text in UTF-8, the level "INFO", "WARN" or "ERROR" and `text`.
// It replaces an earlier one; an empty function switches it off.
// TarqInitPSys and TarqFlushObjects drop it.
void TarqRegisterPythonCallback(TarqSystem* libSys, const std::function<void(std::string, std::string, std::string)>& callback,
                                const std::string& text);

// ---------------------------------------------------------------------------
// Positions for drawing the watercourse
// ---------------------------------------------------------------------------

// The vertical level (0 for the most upstream objects, growing downstream)
// and the horizontal slot of an object, from the links between the hydraulic
// objects; -1 both ways for an object without a hydraulic record. Answer 1,
// or 0 (output untouched) when no object has that index. Positions are
// computed for all objects at once and again when the number of objects has
// changed.
int TarqGetVerticalPosition(TarqSystem* libSys, int object_index, int& vertical);
int TarqGetHorizontalPosition(TarqSystem* libSys, int object_index, int& horizontal);
