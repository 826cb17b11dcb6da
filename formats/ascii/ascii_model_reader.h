// The reader of the ASCII model format: the keyword-line dispatcher that
// reads the sections of a model from an open model file or, without one,
// from the system object's model text, from its read position.
//
// Least form: this build has no ASCII model reader yet. The dispatcher
// reports that as an error for the model it was asked to read, so that no
// caller takes an unread model for a read one; it is completed with the ASCII
// model format (keyword table, value blocks, section readers).
#pragma once

#include <cstdio>

class tarq_sys;

// Reads an ASCII model from `input`, or from the model text when `input` is
// null, and returns the accumulated status (0 to 5). errors and warnings are
// set to 0 first and count the errors and warnings reported.
int TARQ_read_ascii_model(tarq_sys* sys, std::FILE* input, int& errors, int& warnings);
