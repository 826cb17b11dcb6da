// The sections of restrictions that span several objects: OBJECT_LIST (a
// named list of objects), INITIAL_INSTANT_VALUE (start values of objects)
// and MULTI_OBJECT_DATA (a restriction kind, sense and name with sub-blocks
// for its objects, time intervals, value, penalties and accumulated start
// value), with their writers. Each reader returns the worst message kind it
// met and counts its errors and warnings.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_sys;
struct KeywordLine;
struct MultiObjectKind;
struct MultiObjectValue;
struct ObjectRecord;

// Object lines ("PLANT P1") up to "/OBJECT_LIST" into a new named list of
// the system, named `list_name`, else `restriction_name`. With `allowed`,
// objects of kinds the restriction kind does not take are refused. The index
// of the new list, or -1 when no object was taken or the input ended first
// (no list is made then). Messages name the restriction.
int TARQ_read_ascii_object_list(AsciiInput& input, std::string_view list_name, const MultiObjectKind* allowed,
                                std::string_view restriction_name, BlockResult& result);

// The index of the named list of that name; "Universal" is added on demand.
// -1 when there is none.
int TARQ_object_list_index(tarq_sys* sys, std::string_view name);

BlockResult TARQ_read_ascii_initial_instant_values(AsciiInput& input);

// MULTI_OBJECT_DATA <kind> <sense> <name>: reads up to "/MULTI_OBJECT_DATA"
// and builds the restriction when it is complete; a restriction that is not
// built leaves nothing behind but its messages. An unknown kind or an
// over-long name refuses the section, which is then passed over to its end.
BlockResult TARQ_read_ascii_multi_object_data(AsciiInput& input, const KeywordLine& line);

// ---- Writers (fields followed by `separator`) ----

// "OBJECT_LIST <name>", one "KIND name" line per object, "/OBJECT_LIST".
void TARQ_write_object_list(std::FILE* file, const std::vector<ObjectRecord*>& objects, std::string_view list_name,
                            const char* separator);
// Every restriction of the system in list order; a storage-ramping
// restriction of a reservoir as the reservoir's ramping section.
void TARQ_write_multi_object_data(tarq_sys* sys, std::FILE* file, const char* separator, int scenario);
// The INITIAL_ACCUM_VALUE block of a constant that has a value.
void TARQ_write_initial_accum_value(std::FILE* file, const MultiObjectValue* value, const char* separator);
