# The installed library as a host project uses it: installs the build into a
# fresh prefix, checks that the prefix holds the deliverables and nothing
# else, builds the consumer host as a CMake project of its own against the
# prefix with find_package(tarq), and runs it and the installed tarq host on
# an example without naming a plug-in folder. The installed consumer's
# objective must be the build tree's.
#
# cmake -D BUILD_DIR=... -D WORK_DIR=... -D HOST_SOURCE_DIR=... -D GENERATOR=...
#       -D CXX_COMPILER=... -D MODEL=... -D COMMANDS=... -D IN_TREE_CONSUMER=...
#       -D INSTALLED_HOST=bin/tarq -D EXPECTED_FILES=a|b|... -P install_test.cmake
# (EXPECTED_FILES: the files the prefix must hold, relative to it.)

foreach(variable BUILD_DIR WORK_DIR HOST_SOURCE_DIR GENERATOR CXX_COMPILER MODEL COMMANDS IN_TREE_CONSUMER
                 INSTALLED_HOST EXPECTED_FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_test.cmake needs -D ${variable}=...")
  endif()
endforeach()

# run_checked(<output variable> <working folder> <command ...>): runs the
# command, fails the test with its output when it fails.
function(run_checked out folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# objective_of(<output variable> <run output>): the consumer's objective.
function(objective_of out output)
  if(NOT output MATCHES "(^|\n)objective = ([^\n]+)\n")
    message(FATAL_ERROR "no objective printed:\n${output}")
  endif()
  set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# A host finds the plug-in by itself: no folder named in the environment.
set(no_plugin_folder ${CMAKE_COMMAND} -E env --unset=TARQ_BINARY_PATH --unset=HKW_COMMAND_PATH)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
file(MAKE_DIRECTORY ${WORK_DIR}/installed_run ${WORK_DIR}/build_tree_run ${WORK_DIR}/tarq_run)

# 1. The install holds exactly the deliverables.
run_checked(install_output ${WORK_DIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
string(REPLACE "|" ";" expected "${EXPECTED_FILES}")
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  message(FATAL_ERROR "the install differs from the deliverables\nnot expected: ${extra}\nmissing: ${missing}\n"
                      "${install_output}")
endif()

# 2. A host project of its own finds the package and builds against it.
run_checked(configure_output ${WORK_DIR} ${CMAKE_COMMAND} -S ${HOST_SOURCE_DIR} -B ${WORK_DIR}/host_build
            -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
file(STRINGS ${WORK_DIR}/host_build/CMakeCache.txt package_folder REGEX "^tarq_DIR:")
string(FIND "${package_folder}" "=${prefix}/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "find_package(tarq) found another package: ${package_folder}")
endif()
run_checked(build_output ${WORK_DIR} ${CMAKE_COMMAND} --build ${WORK_DIR}/host_build)

# 3. The installed library finds its installed plug-in and gives the build
# tree's objective, and its exported utilities answer.
run_checked(installed_output ${WORK_DIR}/installed_run ${no_plugin_folder}
            ${WORK_DIR}/host_build/tarq_consumer ${MODEL} ${COMMANDS})
run_checked(build_tree_output ${WORK_DIR}/build_tree_run ${no_plugin_folder} ${IN_TREE_CONSUMER} ${MODEL} ${COMMANDS})
# The installed headers declare the exported utilities and the installed
# library has them: the consumer calls one of each family.
if(NOT installed_output MATCHES "(^|\n)utilities = ok\n")
  message(FATAL_ERROR "the installed consumer's utilities did not answer:\n${installed_output}")
endif()
objective_of(installed_objective "${installed_output}")
objective_of(build_tree_objective "${build_tree_output}")
if(NOT installed_objective STREQUAL build_tree_objective)
  message(FATAL_ERROR "installed objective ${installed_objective}, build tree's ${build_tree_objective}")
endif()

# 4. So does the installed tarq host.
run_checked(tarq_output ${WORK_DIR}/tarq_run ${no_plugin_folder} ${prefix}/${INSTALLED_HOST} ${MODEL} ${COMMANDS})
if(tarq_output MATCHES "3510" OR NOT tarq_output MATCHES "Objective \\(including penalties\\) = ")
  message(FATAL_ERROR "the installed tarq host ran no solve:\n${tarq_output}")
endif()
message(STATUS "installed and build-tree objective: ${installed_objective}")
