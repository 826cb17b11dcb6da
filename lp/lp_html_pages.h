// HTML pages of the LP model files the solver plug-in wrote: the text of the
// file in a preformatted block, every column and row name it holds replaced
// by a highlighted name whose tooltip says what the entry is and its last
// value or dual.
#pragma once

#include <string>

class tarq_sys;

// Records the name of an LP model file the plug-in wrote (slot 5 of the
// message services); its page is made after the solve step.
void lp_add_model_file(tarq_sys* system, const std::string& file_name);

// Writes the page of every recorded model file, in the order recorded.
void lp_write_html_all(tarq_sys* system);

// Writes the page "<file>.html" of one model file; message 1431 with the
// file's name when it cannot be read or the page cannot be written.
void lp_write_html(tarq_sys* system, const char* model_file);
