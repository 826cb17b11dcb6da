// The public interface of libtarq. A host creates a handle with TarqInit,
// describes a model through it, runs commands, reads results back and gives
// the handle back with TarqFree. Misuse of the interface is thrown as a
// TarqCoreException (a std::runtime_error); functions answering bool return
// true for success.
#pragma once

#include <string_view>

class tarq_lib_system;
// The handle type as replay programs and hosts name it.
using TarqSystem = tarq_lib_system;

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
