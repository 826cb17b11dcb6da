# Precompiled headers. The standard library and fmt are nearly all of what a
# source file of ours compiles (some 60,000 lines against 2,000 of our own),
# and nearly every file reaches them through the core headers anyway, so each
# target family parses them once. Only system headers go in: a header of our own in
# the set would hide a missing include.
set(TARQ_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstring> <functional>
  <iterator> <limits> <map> <memory> <mutex> <optional> <set> <span> <stdexcept>
  <string> <string_view> <unordered_map> <unordered_set> <utility> <variant>
  <vector> <fmt/core.h>)

# gcc's precompiled header is an image of some 80 MB that every compile maps
# and walks. With up to four compiles at a time that beats parsing the headers
# (a library file in 0.8 of the time); with eight at a time on eight cores the
# compiles then contend for memory and take 1.3 to 1.6 times as long as
# without it. clang's loads lazily and pays off at any number. build.sh
# therefore turns it off for gcc builds that compile more than four files at
# once; a direct configure keeps this default.
option(TARQ_PCH "Compile with precompiled headers of the standard library, fmt and the test frameworks" ON)

# tarq_precompile_headers(<target> [extra system headers ...])
function(tarq_precompile_headers target)
  if(TARQ_PCH)
    target_precompile_headers(${target} PRIVATE ${TARQ_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# tarq_reuse_precompiled_headers(<target> <from>): <target> compiles with the
# precompiled headers of <from>, whose flags it shares.
function(tarq_reuse_precompiled_headers target from)
  if(TARQ_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# GCC 12 reports array bounds and string overflows inside libstdc++'s
# std::string (its known false positives around the inlined small-string
# copy) from a precompiled header, where it keeps quiet for the same header
# included the usual way. Those checks stay on in clang's sanitizer builds,
# and at run time there.
if(TARQ_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tarq_warnings INTERFACE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# Unity batches of the library's own sources. Most of a library file's compile
# time is the headers it shares with the rest (see above); compiled as batches,
# each batch one translation unit, they are parsed once per batch. That pays
# off in builds compiled once from scratch (the sanitizer builds and CI's
# normal build, set by scripts/build.sh); a developer's incremental build
# keeps one unit per file, where an edit recompiles one file, not its batch.
option(TARQ_UNITY_LIBRARY "Compile the library's sources as unity batches" OFF)
set(TARQ_UNITY_LIBRARY_BATCH 8 CACHE STRING "Source files per unity batch of the library")

# tarq_unity_batches(<target>): <target> compiles as unity batches when
# TARQ_UNITY_LIBRARY is on. Called once all its sources are added.
#
# A batch takes its files from across the library rather than from one
# folder: file i of n goes to batch i mod (n / batch size). Files of one
# folder are the ones that repeat each other's file-local names (a message
# constant, a unit text, a registration flag); files of distant layers rarely
# do, so the batches need few names told apart. Files of one batch still share
# one unit: a file-local name (anonymous namespace, static) must not repeat a
# name of another file, and no file may rely on a "using namespace" or a macro
# of its own being absent elsewhere.
function(tarq_unity_batches target)
  if(NOT TARQ_UNITY_LIBRARY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(units "")
  set(others "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      list(APPEND units "${source}")
    else()
      list(APPEND others "${source}")
    endif()
  endforeach()
  list(LENGTH units count)
  math(EXPR batches "(${count} + ${TARQ_UNITY_LIBRARY_BATCH} - 1) / ${TARQ_UNITY_LIBRARY_BATCH}")
  set(spread "")
  math(EXPR last_batch "${batches} - 1")
  math(EXPR last_unit "${count} - 1")
  foreach(batch RANGE ${last_batch})
    foreach(unit RANGE ${batch} ${last_unit} ${batches})
      list(GET units ${unit} source)
      list(APPEND spread "${source}")
    endforeach()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${spread} ${others})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARQ_UNITY_LIBRARY_BATCH})
  # GCC's warning on types of one file's anonymous namespace used by another
  # type does not apply to files merged into one unit.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
