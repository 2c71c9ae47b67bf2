# norvik_add_version_info(<target> VERSION a.b.c.d LANGUAGE 0xLLLL CODEPAGE 0xCCCC)
#
# Gives a program its version information: a generated source places the
# block that GetFileVersionInfoSizeW, GetFileVersionInfoW and VerQueryValueW
# read (layout in win32/version.h) into the program's ".norvik_version"
# section. One block per program.
function(norvik_add_version_info target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "VERSION;LANGUAGE;CODEPAGE" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "norvik_add_version_info: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "norvik_add_version_info: VERSION must be four numbers joined by points, not '${ARG_VERSION}'")
  endif()
  foreach(word LANGUAGE CODEPAGE)
    if(NOT ARG_${word} MATCHES "^0[xX][0-9a-fA-F]?[0-9a-fA-F]?[0-9a-fA-F]?[0-9a-fA-F]$")
      message(FATAL_ERROR "norvik_add_version_info: ${word} must be a hexadecimal word like 0x0804, not '${ARG_${word}}'")
    endif()
  endforeach()
  set(NORVIK_VERSION_TEXT ${ARG_VERSION})
  set(NORVIK_VERSION_LANGUAGE ${ARG_LANGUAGE})
  set(NORVIK_VERSION_CODEPAGE ${ARG_CODEPAGE})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_info.cpp)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/src/version_info.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
