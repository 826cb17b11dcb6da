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
