# Compiler flags shared by every target of the project. Sanitizer flags are set
# globally so that the library, the solver plug-in and the tests agree on the
# layout of the records they share.
add_library(tarq_warnings INTERFACE)
target_compile_options(tarq_warnings INTERFACE -Wall -Wextra)
if(TARQ_WERROR)
  target_compile_options(tarq_warnings INTERFACE -Werror)
endif()

if(TARQ_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARQ_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARQ_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARQ_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The fuzz targets of the readers build in the AddressSanitizer + UBSan build
# (clang only), where the library's objects also carry libFuzzer's coverage
# hooks (core/CMakeLists.txt): the library compiles once for the sanitized
# tests and the fuzz targets. The tests and the solver plug-in go without the
# hooks, which would only slow them; only the fuzz targets link libFuzzer
# itself (tests/fuzz).
if(TARQ_FUZZ AND (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TARQ_SANITIZE STREQUAL "address"))
  message(FATAL_ERROR "TARQ_FUZZ needs clang (libFuzzer) and TARQ_SANITIZE=address")
endif()

# The catalogues check their tables at compile time, which takes clang more
# evaluation steps than its default allows.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fconstexpr-steps=100000000)
endif()

# The two libraries link every object with its debug information: lld links
# them several times faster than the default linker. Used when the compiler
# can drive it (scripts/setup.sh installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TARQ_HAVE_LLD)
if(TARQ_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
