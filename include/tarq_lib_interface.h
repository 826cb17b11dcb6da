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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// What belongs to the model goes with it and must be given again if still
// wanted: the silent console and log (TarqSetSilentConsole,
// TarqSetSilentLog), the host callback object (TarqRegisterPythonCallback)
// and the plug-in folder of TarqAddDllPath. Without that folder the next
// "start sim" looks for the solver plug-in as on a new handle: in the folder
// named by TARQ_BINARY_PATH (or HKW_COMMAND_PATH), else beside libtarq and
// in the plug-in folder installed with it, then in the working folder; so a
// host whose plug-in lies beside the library runs on without calling
// TarqAddDllPath again. Message 3510 "Solver interface not found" comes only
// when none of these folders holds the plug-in.
bool TarqFlushObjects(TarqSystem* libSys);
// Frees the handle (a null handle is accepted); ends a recording.
bool TarqFree(TarqSystem* libSys);
// Frees the handle and sets the caller's pointer to null; ends a recording.
bool TarqDeleteLibSys(TarqSystem*& libSys);

// Silences the console output (standard output and error) of the model.
// TarqInitPSys and TarqFlushObjects start the new model unsilenced.
bool TarqSetSilentConsole(TarqSystem* libSys, bool on);
// Silences the message log: on closes the log file and empties the setting
// solver_log_name; off restores "cplex.log" (CPLEX) or "osi.log" (OSI) when
// the name is empty. TarqInitPSys and TarqFlushObjects start the new model
// with the log on.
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
// Attribute values
// ---------------------------------------------------------------------------
//
// Attributes are named by index (TarqGetAttributeIndex); objects by index. A
// setter answers true when the value was stored. Only input attributes are
// written, unless online optimisation is on ("activate online_optimization").
// A NaN is "not given", stored as 1e40, for doubles, txy values and xyt y values;
// any other NaN, or an infinity, is refused with message 3535 naming object,
// attribute and point (the value held stays). Refusals of an attribute that may
// not be written go to the progress ring, the message log and the console
// (message 3336).

// Whether the attribute may be written now.
bool TarqCheckAttributeToSet(TarqSystem* libSys, int attribute);

bool TarqSetIntAttribute(TarqSystem* libSys, int object, int attribute, int value);
bool TarqSetDoubleAttribute(TarqSystem* libSys, int object, int attribute, double value);
bool TarqSetStringAttribute(TarqSystem* libSys, int object, int attribute, std::string_view text);
// A null text is refused (false, message 3336); give "" for the empty text.
bool TarqSetStringAttribute(TarqSystem* libSys, int object, int attribute, const char* text);
bool TarqSetStringArrayAttribute(TarqSystem* libSys, int object, int attribute, std::span<const std::string> values);
bool TarqSetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, std::span<const int> values);
bool TarqSetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const int* values);
bool TarqSetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, std::span<const double> values);
bool TarqSetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const double* values);
// A curve of n points. An attribute whose x axis is in hours takes the
// model's time unit, which needs the time resolution to be set.
bool TarqSetXyAttribute(TarqSystem* libSys, int object, int attribute, double refValue, int n, const double* x,
                        const double* y);
// n curves; curve i has nPoints[i] points in x[i] and y[i].
bool TarqSetXyArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const double* refValue,
                             const int* nPoints, const double* const* x, const double* const* y);
// n keyed values; a null key among them is refused (false, message 3336).
bool TarqSetSyAttribute(TarqSystem* libSys, int object, int attribute, int n, const char* const* keys,
                        const double* values);
bool TarqSetSyAttribute(TarqSystem* libSys, int object, int attribute,
                        std::span<const std::pair<std::string, double>> entries);
// A series of n points at offsets t (in the model's time unit after start)
// with m value rows y[0..m-1], fitted onto the model's time steps. Refused
// (false, message 3336) before the time resolution is set and when m exceeds
// the model's scenario count.
bool TarqSetTxyAttribute(TarqSystem* libSys, int object, int attribute, const char* start, int n, int m,
                         const int* t, const double* const* y);
// n curves, each stored at the time step that holds its time text, or at its
// time-step index; a later curve of the same step replaces an earlier one.
// Both need the time resolution. A step outside 0 to steps - 1, or a text that
// is not a calendar time of 8 to 17 digits or lies outside the horizon, is
// refused: false, message 3336 naming the curve, nothing stored.
bool TarqSetXytAttribute(TarqSystem* libSys, int object, int attribute, int n, const char* const* times,
                         const int* nPoints, const double* const* x, const double* const* y);
bool TarqSetXytAttribute(TarqSystem* libSys, int object, int attribute, int n, const int* timeSteps,
                         const int* nPoints, const double* const* x, const double* const* y);

// Getters answer true when the value was handed out; values not given read
// 1e40. The caller sizes every buffer with the matching length, point-count
// or dimension query first.
//
// Bounded and unbounded forms: the forms that take a capacity or an
// element size are bounded and follow the size-query protocol (with a null
// buffer the size needed, NUL included, is stored and the answer is true; a
// buffer that is too small gets nothing, the size needed is stored and the
// answer is false). The older forms without a capacity copy whole texts or
// curves into the caller's buffers unchecked; they are kept for hosts
// written against them and should not be used by new code:
// TarqGetStringAttribute(char*), TarqGetStringArrayAttribute(n, char**),
// TarqGetSyAttribute(n, keys, values), TarqGetXytAttribute(.., timeIndex).

// Whether the attribute index names an attribute that may be read; hidden
// attributes only with include_hidden.
bool TarqCheckAttributeToGet(TarqSystem* libSys, int attribute, bool include_hidden);

bool TarqGetIntAttribute(TarqSystem* libSys, int object, int attribute, int& value);
bool TarqGetDoubleAttribute(TarqSystem* libSys, int object, int attribute, double& value);
// Unbounded: value must hold the text and its NUL.
bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, char* value);
// Bounded: size is the buffer's size in bytes (size-query protocol).
bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, char* value, int& size);
// An empty text answers false and leaves value as it was.
bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, std::string& value);

bool TarqGetIntArrayLength(TarqSystem* libSys, int object, int attribute, int& length);
bool TarqGetDoubleArrayLength(TarqSystem* libSys, int object, int attribute, int& length);
bool TarqGetStringArrayLength(TarqSystem* libSys, int object, int attribute, int& length);
std::optional<std::vector<int>> TarqGetIntArrayAttribute(TarqSystem* libSys, int object, int attribute);
// values must hold TarqGetIntArrayLength entries; count receives the number.
bool TarqGetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, int& count, int* values);
std::optional<std::vector<double>> TarqGetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute);
bool TarqGetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, int& count, double* values);
std::optional<std::vector<std::string>> TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute);
// Unbounded: n buffers, each must hold its string and NUL; refused when the
// array holds more than n strings.
bool TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, char** values);
// Bounded: each of the n buffers holds element_size bytes (size-query
// protocol on element_size, a null values asks for it).
bool TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, char** values,
                                 int& element_size);

bool TarqGetXyAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints);
// Refused when the curve has more points than capacity.
bool TarqGetXyAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int capacity, double* x,
                        double* y);
bool TarqGetSyAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints);
// n: capacity on entry, number of entries on return. Unbounded keys.
bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute, int& n, char** keys, double* values);
// Bounded: each key buffer holds key_size bytes (size-query protocol on
// key_size, a null keys asks for it).
bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute, int& n, char** keys, double* values,
                        int& key_size);
// Appends every entry to entries.
bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute,
                        std::vector<std::pair<std::string, double>>& entries);
bool TarqGetXyArrayDimensions(TarqSystem* libSys, int object, int attribute, int& arrayLength, int& maxPoints);
// n must equal the number of curves; x[i] and y[i] hold maxPoints values.
// A null array, or a null x[i] or y[i] of a curve with points, is refused
// (false) before anything is written.
bool TarqGetXyArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, double* refValues, int* nPoints,
                             double** x, double** y);

bool TarqGetXytNTimes(TarqSystem* libSys, int object, int attribute, int& nTimes);
bool TarqGetXytTimesIntArray(TarqSystem* libSys, int object, int attribute, int n, int* times);
// Each times[i] holds 18 bytes.
bool TarqGetXytTimesStringArray(TarqSystem* libSys, int object, int attribute, int n, char** times);
bool TarqGetXytAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints, int timeIndex);
// Unbounded: x and y must hold the curve's points.
bool TarqGetXytAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int& nPoints, double* x,
                         double* y, int timeIndex);
// Bounded: x and y hold capacity values; a larger curve is refused with
// nPoints set to its point count.
bool TarqGetXytAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int& nPoints, double* x,
                         double* y, int timeIndex, int capacity);

// startTime holds 18 bytes. nPoints: the points that carry values, history
// included: one per step of the horizon for a series of results or of
// input fitted to the horizon (the point that closes the horizon is left
// out), one more for the attributes that hold the state at the end of the
// horizon.
bool TarqGetTxyAttributeDimensions(TarqSystem* libSys, int object, int attribute, char* startTime, int& nPoints,
                                   int& nScen);
// times[0..nPoints-1] and values[s][0..nPoints-1] for s < nScen; history
// times in hours when the model counts in hours, else in minutes.
bool TarqGetTxyAttribute(TarqSystem* libSys, int object, int attribute, int nPoints, int nScen, int* times,
                         double** values);
// "hour", "minute" or "second"; empty when there is no series.
std::string TarqGetTxyAttributeTimeUnit(TarqSystem* libSys, int object, int attribute);

// Whether the value is its attribute's default: true for a negative index
// (nothing given), false for an index beyond the objects or attributes.
bool TarqAttributeIsDefault(TarqSystem* libSys, int object, int attribute);
// Whether the object holds a value of the attribute; false for an index
// that names no object or attribute.
bool TarqAttributeExists(TarqSystem* libSys, int object, int attribute);

// ---------------------------------------------------------------------------
// What a handle holds: objects, object types and attribute types
// ---------------------------------------------------------------------------
//
// Every index is range checked: an index that names nothing answers null,
// an empty text, -1 or false. Returned texts belong to the handle.

int TarqGetObjectCount(const TarqSystem* libSys);
// The first object whose host id is id; -1 when none.
int TarqGetObjectIndex(TarqSystem* libSys, int id);
int TarqGetObjectId(const TarqSystem* libSys, int object);
const char* TarqGetObjectName(const TarqSystem* libSys, int object);
const char* TarqGetObjectType(const TarqSystem* libSys, int object);
int TarqGetObjectTypeIndex(const TarqSystem* libSys, const char* typeName);

int TarqGetObjectTypeCount(const TarqSystem* libSys);
const char* TarqGetObjectTypeName(const TarqSystem* libSys, int type);
bool TarqGetObjectTypeIsInput(const TarqSystem* libSys, int type);
bool TarqGetObjectTypeIsOutput(const TarqSystem* libSys, int type);
// The input and output attributes of the type, in index order. With a null
// indices, n receives their number; with a buffer, n is its capacity on
// entry (0 answers true at once, a negative one false) and the number
// written on return.
bool TarqGetObjectTypeAttributeIndices(TarqSystem* libSys, int type, int& n, int* indices);
bool TarqGetObjectTypeAttributeIndices(TarqSystem* libSys, const char* typeName, int& n, int* indices);

int TarqGetAttributeCount(const TarqSystem* libSys);
const char* TarqGetAttributeName(const TarqSystem* libSys, int attribute);
const char* TarqGetAttributeFullName(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeDataFuncName(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeDatatype(const TarqSystem* libSys, int attribute);
// The unit's name ("NO_UNIT" for none); unit holds 100 bytes.
void TarqGetAttributeXunit(TarqSystem* libSys, int attribute, char* unit);
void TarqGetAttributeYunit(TarqSystem* libSys, int attribute, char* unit);
bool TarqAttributeIsInput(TarqSystem* libSys, int attribute);
bool TarqAttributeIsOutput(TarqSystem* libSys, int attribute);
bool TarqAttributeIsRequired(TarqSystem* libSys, int attribute);
bool TarqGetAttributeIsRequired(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeTypeDescription(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeTypeDocumentationUrl(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeTypeExample(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeTypeVersionAdded(TarqSystem* libSys, int attribute);
const char* TarqGetAttributeTypeExampleUrlPrefix(TarqSystem* libSys);
// "NaN" for a default of 1e40; without default "0", "0.0", "Empty" or
// "None/null" by data type.
const char* TarqGetAttributeDefaultValue(TarqSystem* libSys, int attribute);
// 256: the size of each text buffer of TarqGetAttributeInfo.
int TarqGetAttributeInfoMaxLength(TarqSystem* libSys, int attribute);
// Texts are cut to fit buffers of TarqGetAttributeInfoMaxLength bytes; an
// index that names nothing gives empty texts and false flags.
void TarqGetAttributeInfo(TarqSystem* libSys, int attribute, char* objectType, bool& isObjectParam,
                          char* attributeName, char* dataFuncName, char* datatype, char* xUnit, char* yUnit,
                          bool& isInput, bool& isOutput);
// The index of the attribute (by name or second name); throws for an
// unknown type, object index or attribute.
int TarqGetAttributeIndex(TarqSystem* libSys, const char* typeName, const char* attributeName);
int TarqGetAttributeIndex(TarqSystem* libSys, int object, const char* attributeName);

// ---------------------------------------------------------------------------
// Relations
// ---------------------------------------------------------------------------

// Relates two objects: relationType "connection_spill" or "spill", and
// "connection_bypass" or "bypass", make spill and bypass relations (from a
// reservoir to a gate: the gate becomes a spill or bypass gate); any other
// text a standard relation. 1 when the relation was made and linked; 0 when
// it was refused (illegal pair or self relation, message 3536; a repeat,
// message 3336; a link that failed) and then nothing is kept.
int TarqAddRelation(TarqSystem* libSys, int from, const char* relationType, int to);
// "connection_standard", whatever the two type names.
const char* TarqGetDefaultRelationType(const char* fromType, const char* toType);
// The objects related to the object, by relation kind; count receives their
// number. Bounded forms take the capacity of indices: a longer list answers
// 0 with count set to its length. The forms without capacity write count
// entries unchecked (room for the object count is always enough) and are
// kept for hosts written against them.
int TarqGetInputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices);
int TarqGetInputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                          int capacity);
// An object index that names no object (-1, 9999) answers 0 with count 0.
int TarqGetOutputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices);
int TarqGetOutputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                           int capacity);
int TarqGetRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices);
int TarqGetRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                     int capacity);
// The number of relation kinds of the object type and the length of the
// longest kind name; throws for an unknown type name.
int TarqGetRelationTypesDimensions(TarqSystem* libSys, const char* typeName, int& nRelationTypes,
                                   int& maxStringLength);
// The kind names into buffers of maxStringLength + 1 bytes each; 0 for a
// null array or a null buffer in it (nothing written then).
int TarqGetRelationTypes(TarqSystem* libSys, const char* typeName, char** relationTypes);
// "physical" or "logical" (buffer of 9 bytes) for a registered ordered pair
// of object-type ids; 0 for any other pair.
int TarqGetRelationCategory(TarqSystem* libSys, int fromType, int toType, char* category);

// ---------------------------------------------------------------------------
// Horizon, time resolution and time zone
// ---------------------------------------------------------------------------

// Sets the horizon from start to end (time texts of 8 to 17 digits, filled
// with zeros to 17) in unit "hour", "minute" or "second", with n change
// points: from times[i] (units after the start) on, steps are lengths[i]
// units long. Without change points every step is one unit. Refusals throw
// (std::invalid_argument for an end not after the start and for an unknown
// unit, TarqCoreException for change points that do not increase, a length
// not above 0 or one longer than the distance to the next point) and leave
// the model as it was.
bool TarqSetTimeResolution(TarqSystem* libSys, const char* start, const char* end, const char* unit, int n,
                           const int* times, const double* lengths);
bool TarqSetTimeResolution(TarqSystem* libSys, const char* start, const char* end, const char* unit);
// The three texts into buffers of 18 bytes; false before a horizon is set.
bool TarqGetTimeResolution(TarqSystem* libSys, char* start, char* end, char* unit);
// Also the first n change points, as they were given (one point, time 0 and
// length 1, for a horizon set without change points); false for n below 0.
bool TarqGetTimeResolution(TarqSystem* libSys, char* start, char* end, char* unit, int n, int* times,
                           double* lengths);
// The number of change points as they were given; false before a horizon is
// set.
bool GetTimeResolutionDimensions(TarqSystem* libSys, char* ignored, int& points);
// Keeps any text as the time zone; a null text is refused (false, message
// 3336) and the zone stays.
bool TarqSetTimeZone(TarqSystem* libSys, const char* zone);
// Unbounded: zone must hold the text and its NUL. False while none is set.
bool TarqGetTimeZone(TarqSystem* libSys, char* zone);
// Bounded: size is the buffer's size (size-query protocol).
bool TarqGetTimeZone(TarqSystem* libSys, char* zone, int& size);
// The step holding the time text; the number of steps at the end of the
// horizon, -1 before the start, -2 after the end. -3 for a text that is not
// a calendar time of 8 to 17 digits (null, letters, 30 February), with
// message 3336. Throws before a time resolution is set.
int TarqConvertStringToTimeIndex(TarqSystem* libSys, const char* time);
// Hands an ASCII model over as text, to be read from its start. A null text
// is refused (false, message 3336) and the text handed over before stays.
bool TarqSetAsciiFileString(TarqSystem* libSys, const char* text);
// Reads the ASCII model text handed over by TarqSetAsciiFileString, then
// empties it. False when the reader reported an error (status 4 or 5), and
// when no text has been handed over (message 3336). The
// text must bring its time definition ("OPTIMIZATION time") before any series,
// and a last line is read only with its line end.
bool TarqReadAsciiStringFile(TarqSystem* libSys);
// The whole model as a YAML document (flags as TarqYaml::EmitToString),
// by the size-query protocol: with a null buffer, size receives the length
// plus one and the answer is true; with size below that, size receives the
// needed value, nothing is written and the answer is false; otherwise the
// text and its NUL are written and the answer is true. The text is built
// anew at every call. Writes nothing to a replay program.
bool TarqDumpYamlString(TarqSystem* libSys, char* buffer, int& size, bool input_only, bool output_only,
                        bool compress_txy, bool compress_connection, bool escape_non_ascii);
// Prints message 1000 "Reading data file" with the name, without the part up
// to its first backslash; returns the message's kind.
int TarqLogReadingFile(TarqSystem* libSys, std::string file_name);
// The folder searched first for the solver plug-in. It belongs to the
// current model: TarqInitPSys and TarqFlushObjects drop it, so give it again
// after them.
void TarqAddDllPath(TarqSystem* libSys, const char* folder);
void TarqAddDllPath(TarqSystem* libSys, std::string_view folder);
// The load test of the solver plug-in of the model's solver kind: true when
// the plug-in file was found and opened. interface_path receives the folder
// in which it was found (empty when none is recorded); solver_path is always
// emptied.
// Unbounded form: both buffers must hold at least 260 bytes; a folder that
// does not fit is given as the empty text. A null buffer answers false
// before anything is tried.
bool TarqDiagnoseSolver(TarqSystem* libSys, char* interface_path, char* solver_path);
// Bounded form: any folder length.
bool TarqDiagnoseSolver(TarqSystem* libSys, std::string& interface_path, std::string& solver_path);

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
// option of the command has; the other words are values, except the word
// right after an option that takes one (/start 10, or /start=10). The line is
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
// may begin with '/'; an option that takes a value carries it after '='
// ("start=10"). Logged as "set mipgap /absolute 0.01". A negative
// count, a count without its array or a null text among them is refused
// before anything runs or is logged: false, message 3336.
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
// with line_size. Null lines, or a null buffer among those to fill, are
// refused: false, nothing written or moved, count the lines it would give.
// A negative max is refused in both forms: false, count 0.
bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max);
// Bounded form: each of the max buffers holds line_size bytes. With null
// lines, a null buffer among those to fill, or when a line to hand out does
// not fit, nothing is written or moved, count and line_size receive what the
// call needs, and the answer is true for null lines and false otherwise.
bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max, int& line_size);
// Every executed command, whatever the read cursor; false for a null handle.
bool TarqGetExecutedCommands(TarqSystem* libSys, std::vector<std::string>& lines);
// The names of the registered commands in registration order: count
// receives the number of commands, and names needs one buffer per command of
// at least 49 characters (the longest name has 48). With null names only the
// count is given (true); a null buffer among them is refused (false, nothing
// written).
bool TarqGetCommandTypesInSystem(TarqSystem* libSys, int& count, char** names);

// ---------------------------------------------------------------------------
// Messages, progress and callbacks
// ---------------------------------------------------------------------------

// Where messages go: information (kind 0) to standard output; warnings (3)
// and errors (5) to standard error, standard output being flushed first so
// that a capture of both holds the lines in order; every message is also
// copied into the message log ("tarq.log", or the setting tarq_log_name),
// which the first message opens. Diagnoses (kinds 2 and 4: model testing's
// faults and warnings, a file reader's, the simulator's, a skipped command's)
// are written into the log and shown on standard error beside it; with the
// log silenced they go to standard error alone, with the console silenced to
// the log alone. The callbacks receive every message whatever is silenced.
// A message printed as a warning says WARNING (a solver result the run
// accepts); only one printed as an error says ERROR and fails the command.
// Plain texts (kind 1) go to the log once it is open, to standard output
// before. With the XML log on ("set xmllog /on"), kinds 2 to 5 reach only the
// XML log and the callbacks.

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
// Takes up to max new entries of the progress ring (each is delivered once),
// oldest first; count receives how many. Every array holds max entries,
// texts buffers of at least 1000 characters and severity buffers at least 18
// ("OK", "Diagnosis OK", ..., "Error"). A null array or buffer among them,
// or a negative max, is refused: false, count 0 and nothing taken. Another thread may poll while a
// command runs, except while the handle records.
// The ring keeps the newest 1024 entries: when more were written since the
// last poll, the oldest of them are gone, and the form with `dropped` says
// how many (0 when nothing was lost). Every poll, of either form, starts that
// count again.
bool TarqGetProgress(TarqSystem* libSys, int& count, char** texts, int* values, int* times, char** severities,
                     int* numbers, int max);
bool TarqGetProgress(TarqSystem* libSys, int& count, char** texts, int* values, int* times, char** severities,
                     int* numbers, int max, int& dropped);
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
