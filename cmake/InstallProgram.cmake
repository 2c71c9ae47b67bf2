# norvik_install_program(<program> [LIBRARIES <shared library target>...])
#
# Installs a program as a folder of its own, <prefix>/<program>/, since each
# program keeps its settings, database and logs beside itself. The program's
# RUNPATH is its own folder ($ORIGIN), and the project's shared libraries it
# loads (linked, or opened at run time from beside it) are installed into
# that folder too, so that the folder starts wherever it lies and whatever
# else is installed.
include(GNUInstallDirs)

function(norvik_install_program program)
  cmake_parse_arguments(P "" "" "LIBRARIES" ${ARGN})
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${program} RUNTIME DESTINATION ${program})
  foreach(library IN LISTS P_LIBRARIES)
    install(FILES $<TARGET_FILE:${library}> DESTINATION ${program}
      PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endfunction()
