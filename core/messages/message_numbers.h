// Numbers of the catalogue messages that several parts of the library
// print, each named once here.
#pragma once

// Diagnosis error "File %s is locked for read and write file access.\n": a
// file that could not be opened, written or closed.
inline constexpr int kMessageFileLocked = 3460;
// Error "%s\n": a refusal whose reason is formatted beforehand.
inline constexpr int kMessageErrorText = 3541;
