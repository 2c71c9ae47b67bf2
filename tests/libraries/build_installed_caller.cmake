# Run by the test libraries_installed_caller:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCALLER=<file.cpp> -DCXX=<compiler>
#         -DCXX_FLAGS=... "-DLIBRARIES=<name>|..."
#         "-DPROGRAMS=<program>:<file beside it>:...|..." -P build_installed_caller.cmake
# Fails when the install, the caller's build or its run fails, when an
# installed library brings a header it does not publish, or when an
# installed program would not start from its own folder.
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

# Each library has its pkg-config file; other packages (the win32 layer's)
# may lie beside them.
foreach(library IN LISTS libraries)
  file(GLOB_RECURSE pc_file ${prefix}/${library}.pc)
  if(NOT pc_file)
    message(FATAL_ERROR "no pkg-config file ${library}.pc under ${prefix}")
  endif()
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
endforeach()
get_filename_component(lib_dir ${pc_dir} DIRECTORY)

# Each program is a folder of its own that starts wherever it lies: its
# RUNPATH is that folder, every library it needs is found without the build
# tree, and the libraries it opens at run time lie beside it.
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(entry IN LISTS programs)
  string(REPLACE ":" ";" files ${entry})
  list(POP_FRONT files program)
  set(folder ${prefix}/${program})
  file(READ_ELF ${folder}/${program} RUNPATH runpath)
  if(NOT runpath STREQUAL "$ORIGIN")
    message(FATAL_ERROR "${program}'s RUNPATH is '${runpath}', not its own folder")
  endif()
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${folder}/${program}
    RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
  if(unresolved)
    message(FATAL_ERROR "${program} needs libraries found nowhere: ${unresolved}")
  endif()
  foreach(library IN LISTS resolved)
    string(FIND "${library}" "${prefix}/" in_prefix)
    string(FIND "${library}" "${BUILD_DIR}/" in_build)
    if(in_build EQUAL 0 AND NOT in_prefix EQUAL 0)
      message(FATAL_ERROR "${program} loads ${library} from the build tree")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(NOT EXISTS ${folder}/${file})
      message(FATAL_ERROR "${program}'s folder lacks ${file}")
    endif()
  endforeach()
endforeach()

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
