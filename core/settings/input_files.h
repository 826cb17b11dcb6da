// Input files of the line reader: the system object keeps one record per
// registered input file, newest first, with the file's name and the number of
// physical lines read from it, so that messages can say where a line stood.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Size of the callers' line buffers: a line is returned as at most
// kInputLineSize - 1 characters (its line end included) and a zero; a longer
// physical line comes back in pieces of that length.
inline constexpr int kInputLineSize = 3000;

struct InputFileRecord {
  // The open file: the key of the record; not owned.
  std::FILE* file = nullptr;
  // 1: the next read returns last_line again.
  int pushed_back = 0;
  // The last line returned for this file; empty after the end of the file.
  std::string last_line;
  // The next record of the list.
  std::unique_ptr<InputFileRecord> next;
  // Physical lines read so far: comment, blank and meaningful lines alike.
  int line_number = 0;
  // The name given at registration, if any.
  std::optional<std::string> name;
};

class tarq_sys;

// Opens a file with the C library; `error` receives the error number the
// attempt left (0 on a clean success). The file is not registered.
std::FILE* TARQ_fopen(const char* path, const char* mode, int& error);

// As TARQ_fopen, registering the file under `path` on success.
std::FILE* TARQ_open_input_file(tarq_sys* sys, const char* path, const char* mode, int& error);

// Registers an open file (name may be null). A file already listed starts
// over: pushed-back flag cleared, last line emptied, line number 0.
void TARQ_register_input_file(tarq_sys* sys, std::FILE* file, const char* name);

// Forgets the file's record, then closes the file; the result of fclose (EOF
// for a null file).
int TARQ_close_input_file(tarq_sys* sys, std::FILE* file);

// Forgets the file's record without closing the file.
void TARQ_forget_input_file(tarq_sys* sys, std::FILE* file);

// The file's record, or null.
InputFileRecord* TARQ_find_input_file(const tarq_sys* sys, const std::FILE* file);

// Sets the decimal-comma flag; returns its previous value.
int TARQ_set_decimal_comma(tarq_sys* sys, int flag);

// The next meaningful line into `line` (room for kInputLineSize bytes): from
// `file` when it is given, else from the system object's model text. Comment
// lines ('#') and blank lines are skipped, in files also "__COMMENT" ...
// "/__COMMENT" blocks; with the decimal-comma flag set, ',' becomes '.' in
// lines of registered files and of the model text. While the model text
// holds a model file (tarq_sys::model_text_file), each line read from it sets
// the input location to that file and the line's number. Returns `line`, or
// null at the end of the input.
char* read_input_line(tarq_sys* sys, char* line, std::FILE* file);

// The next read of the same input returns the last line again.
void TARQ_unread_line(tarq_sys* sys, std::FILE* file);

// The input location becomes "File: <name>, line <n>\n" for a named record,
// empty otherwise.
void TARQ_set_input_location(tarq_sys* sys, const InputFileRecord* record);

// The given name, or the default name when it is empty; ".<extension>" is
// appended when that holds no '.' and the extension is not empty.
std::string TARQ_add_default_extension(std::string_view given, std::string_view extension,
                                       std::string_view default_name);

// When the model file name holds a '_', the part after its last '_' up to
// the next '.' becomes the setting model_name_suffix.
void TARQ_set_model_name_suffix(tarq_sys* sys, std::string_view model_file_name);
