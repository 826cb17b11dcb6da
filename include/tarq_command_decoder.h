// The command decoder: a small module with a C interface that parses one
// command line at a time against command definitions loaded from a
// command-definition file. A host loads definitions (cd_init, _cd_read_db),
// decodes a line (cd_decode) and asks for the command code (cd_q_cmnd), the
// options given (cd_q_option), parameter values (cd_set_string) and the
// remaining argument words (cd_q_object); cd_error gives the errors recorded.
//
// Definition files come in two forms. The header form (any name not ending
// in ".cmd") must carry "/* HKW cd_file v1.0 */" in its first line; its
// records stand between a line holding "#if 0" and one holding "#endif", so a
// C header can hold them in a disabled block, and they are appended to the
// loaded commands. The command-list form (a name ending in ".cmd") replaces
// the loaded commands with the records from its first line on. Lines are read
// whole, whatever their length. Record lines:
//   1 <command code> <number>      a new command
//   2 <word> <number>              its first, then its second command word
//   3 <name> <code> <kind>         a parameter: kind 1 an option '/name',
//                                  else a value parameter
//   4 <number>                     a number kept with the command
// A word or name holds at most CD_NAME_SIZE - 1 (63) characters: a file with
// a longer one loads nothing and fails with 3968, so that no command is left
// out without a word.
//
// All state is process-wide and unguarded: callers use the decoder from one
// thread at a time. Nothing is thrown or printed; failures are return codes
// and entries of the error list.
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {
#else
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#endif

// Room of a command word or parameter name with its terminating zero: the
// longest word of the command table ("BUILD_ORIGINAL_PQ_CURVES_BY_DISCHARGE_
// LIMITS", 44 characters) fits, as do the 63 characters a typed word is
// compared by.
#define CD_NAME_SIZE 64

struct cd_word {
  char text[CD_NAME_SIZE];
  int32_t number;
};

struct cd_par {
  int32_t stamp;       // decode counter of the decode that last set it
  char name[CD_NAME_SIZE];
  int32_t code;
  int32_t kind;        // 1 option, anything else a value parameter
  int32_t min_length;  // shortest typed name that selects it
  char* value;         // value of the last decode that set it, or null
  struct cd_par* next;
};

struct cd_com {
  int32_t stamp;    // decode counter of the decode that last matched it, 0 before
  int32_t code;
  int32_t number;   // from its type-1 line
  int32_t number2;  // from a type-4 line, 1 until set
  struct cd_word* word1;
  struct cd_word* word2;   // null for a one-word command
  struct cd_par* first_par;
  struct cd_com* next;
  struct cd_com* prev;
};

// The first loaded command; the command matched by the last successful
// decode; an exported list pointer that nothing sets; the identification text.
extern struct cd_com* _comlist;
extern struct cd_com* _current_com;
extern struct cd_par* _current_pl;
extern const char* _cd_comfile_ident;

// Clears the error list, sets the uniqueness mode, reads the definitions of
// "<name>.h" and computes the minimum typed length of every parameter.
// Returns 0 or the reader's error code.
int cd_init(const char* name, const char* unused, int unique);
// The same with the definitions in header form given as text: no file is
// read or written.
int cd_init_text(const char* text, int unique);
// Reads a definition file; returns 0, 3968 (cannot open, wrong file type, a
// word longer than CD_NAME_SIZE - 1 characters) or 3969 (memory).
int _cd_read_db(const char* file_name);
// Reads definitions in header form from a text; the same codes.
int _cd_read_db_text(const char* text);
// 1 once a definition has been loaded, else 0.
int cd_definitions_loaded(void);
// Decodes one line; returns 0 (also with errors 900, 901 or 1926 recorded),
// 898 (not unique), 899 (not found), 1928 (empty line) or 3969.
int cd_decode(const char* line);
// Code of the current command; 0 when there is none.
int cd_q_cmnd(void);
// 1 when the last decode set the option parameter (kind 1) with that code.
int cd_q_option(int code);
// Copies the value of the first value parameter with that code that the last
// decode set into the buffer and returns 1; 0, buffer untouched, when none.
// The buffer must hold the value: hosts that cannot know its length use
// cd_set_string_n.
int cd_set_string(int code, char* buffer);
// The same within `size` bytes: a value that does not fit with its
// terminating zero leaves the buffer untouched and gives -1.
int cd_set_string_n(int code, char* buffer, size_t size);
// The next argument word after the command's own words, or null.
char* cd_q_object(void);
// With errors recorded whose code shares a bit with the mask: points `text`
// at the newest-first collection of their texts, each after a newline, and
// returns 1. Otherwise points it at "No CD errors" and returns 0.
int cd_error(int mask, char** text);
// Mode 1 clears the error list; any other mode records {code, the first 40
// characters of text} while fewer than 10 errors are recorded.
void _cd_set_error(int mode, int code, const char* text);
// Upper-cases the text in place; null is ignored.
void _cd_upword(char* text);
// Finds the file along the folder list held in the environment variable (the
// name as it stands when the variable is not set) and opens it with the
// mode; null when no file is found or it cannot be opened.
FILE* fpopen(const char* name, const char* mode, const char* variable);

#ifdef __cplusplus
}  // extern "C"
#endif
