// The section form of the ASCII model format as a writer ("save case"): the
// whole model, or the objects of one named object list, written as the
// keyword sections the model reader reads back. This frame fixes the file,
// its head and the order of the sections; each object's sections come from
// the section writer of its kind.
#pragma once

#include <cstdio>
#include <string_view>

#include "formats/ascii/writing/ascii_object_lines_writer.h"
#include "formats/ascii/writing/ascii_object_selection.h"

class tarq_sys;
struct NamedObjectList;

// Writes the whole model to the file named by `base_name` ("system" when it
// is empty; ".dat" appended when it holds no '.'), a model without reservoirs
// too. A file that cannot be opened, written whole or
// closed gives message 3460 with the system's reason and its kind; 0 when
// written. Values and objects that
// no section carries go in attribute lines and declarations, and the
// relations the record links do not show in CONNECT lines, so the file reads
// back to the same model.
int TARQ_write_ascii_model_sections(tarq_sys* sys, std::string_view base_name, int scenario);

// Writes the objects of the list to the file named after the list, as above;
// series are taken from the scenario's row.
int TARQ_write_ascii_list_sections(tarq_sys* sys, const NamedObjectList& list, int scenario);

// The CONNECT lines of the model: every output of every reservoir, and the
// first output of every plant, gate, junction and junction gate. With a
// selection only the lines whose two ends are selected. The pairs written
// are noted in `written` when it is given.
void TARQ_write_connection_data(tarq_sys* sys, std::FILE* file, const char* separator,
                                const ObjectSelection* selection, WrittenConnections* written = nullptr);
