// The process-wide callback lists of the host: information, warning and
// error callbacks receive the text of every message of their level
// (ISO-8859-1, without prefix or separator line); exit callbacks receive the
// system object when the pump computations give up. The lists are shared by
// every handle of the process, start empty and only grow; each runs its
// entries in registration order.
#pragma once

using TarqTextCallback = void (*)(char* text);
using TarqExitCallback = void (*)(void* system);

// Appending; a null callback is ignored.
void TARQ_add_info_callback(TarqTextCallback callback);
void TARQ_add_warning_callback(TarqTextCallback callback);
void TARQ_add_error_callback(TarqTextCallback callback);
void TARQ_add_exit_callback(TarqExitCallback callback);

// Calls every entry of the list in registration order. Each entry gets its
// own copy of the text, so one callback that writes into it cannot change
// what the next one sees.
void TARQ_run_info_callbacks(const char* text);
void TARQ_run_warning_callbacks(const char* text);
void TARQ_run_error_callbacks(const char* text);
void TARQ_run_exit_callbacks(void* system);
