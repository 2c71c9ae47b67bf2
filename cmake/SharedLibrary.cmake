# norvik_add_shared_library(<name>
#     VERSION <a.b.c>               the version the pkg-config file states
#     DESCRIPTION <text>            the pkg-config file's one line
#     VERSION_SCRIPT <file.map>     the symbols that leave the library
#     HEADERS_BASE <dir>            the folder callers' includes are relative to
#     HEADERS <file>...             the public headers, and only those
#     [SOURCES <file>...])
#
# The one way a client library is made: compiled with hidden visibility, the
# static libraries linked into it kept inside (--exclude-libs), every symbol
# resolved, and only what the version script names exported. Its public
# headers are a file set: `cmake --install` puts the library, those headers
# (under include/<name>/) and a pkg-config file <name>.pc under the prefix.
# Each library made here is listed in the global property
# NORVIK_SHARED_LIBRARIES, with its version script in <name>'s property
# NORVIK_VERSION_SCRIPT, for the export check (tests/libraries).
include(GNUInstallDirs)

set(NORVIK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(norvik_add_shared_library name)
  cmake_parse_arguments(L "" "VERSION;DESCRIPTION;VERSION_SCRIPT;HEADERS_BASE" "HEADERS;SOURCES" ${ARGN})
  foreach(required VERSION DESCRIPTION VERSION_SCRIPT HEADERS_BASE HEADERS)
    if(NOT L_${required})
      message(FATAL_ERROR "norvik_add_shared_library(${name}): ${required} is missing")
    endif()
  endforeach()
  get_filename_component(script ${L_VERSION_SCRIPT} ABSOLUTE)

  add_library(${name} SHARED ${L_SOURCES})
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${L_HEADERS_BASE} FILES ${L_HEADERS})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${script}
    NORVIK_VERSION_SCRIPT ${script})
  target_link_options(${name} PRIVATE
    -Wl,--exclude-libs,ALL -Wl,--version-script=${script} ${NORVIK_NO_UNDEFINED})

  install(TARGETS ${name}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${name})

  # Paths in the .pc file are relative to where it lies, so that the
  # installed tree works under any prefix.
  file(RELATIVE_PATH PC_INCLUDEDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix/${CMAKE_INSTALL_INCLUDEDIR})
  set(PC_NAME ${name})
  set(PC_VERSION ${L_VERSION})
  set(PC_DESCRIPTION ${L_DESCRIPTION})
  configure_file(${NORVIK_CMAKE_DIR}/library.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

  set_property(GLOBAL APPEND PROPERTY NORVIK_SHARED_LIBRARIES ${name})
endfunction()
