# Run by the test libraries_installed_caller:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCALLER=<file.cpp> -DCXX=<compiler>
#         -DCXX_FLAGS=... "-DLIBRARIES=<name>|..." -P build_installed_caller.cmake
# Fails when the install, the caller's build or its run fails, or when an
# installed library brings a header it does not publish.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" libraries "${LIBRARIES}")
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

file(GLOB_RECURSE pc_files ${prefix}/*.pc)
list(LENGTH pc_files pc_count)
list(LENGTH libraries library_count)
if(NOT pc_count EQUAL library_count)
  message(FATAL_ERROR "expected ${library_count} pkg-config files, found: ${pc_files}")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)

set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND pkg-config --cflags --libs ${libraries}
  RESULT_VARIABLE result OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config failed: ${err}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")

execute_process(COMMAND ${CXX} -std=c++20 ${cxx_flags} ${CALLER} ${flags} -o ${WORK_DIR}/caller
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the caller does not build against the installed libraries:\n${out}")
endif()

set(ENV{LD_LIBRARY_PATH} ${lib_dir})
execute_process(COMMAND ${WORK_DIR}/caller WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the caller failed (${result}):\n${out}")
endif()
message(STATUS "${out}")
