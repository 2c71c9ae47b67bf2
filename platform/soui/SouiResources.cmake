# soui_add_resources(TARGET <program> CATALOGUE <file> [NAMEDID <symbol>])
#
# Compiles the resources the catalogue lists ("TYPE:NAME relative/path" a
# line) into <program>: they register themselves with SOUI::SResStore before
# main runs, so a RES_PE provider finds them. With NAMEDID, the program also
# gets the named-id table <symbol>[] / <symbol>_COUNT, declared in the
# generated header "<symbol>.h" on the program's include path.
function(soui_add_resources)
  cmake_parse_arguments(R "" "TARGET;CATALOGUE;NAMEDID" "" ${ARGN})
  get_filename_component(catalogue ${R_CATALOGUE} ABSOLUTE)
  get_filename_component(folder ${catalogue} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalogue})
  file(STRINGS ${catalogue} lines)
  set(inputs ${catalogue})
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*([^# \t][^ \t]*)[ \t]+([^ \t]+)")
      list(APPEND inputs ${folder}/${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_res)
  set(cpp ${outdir}/resources.cpp)
  set(args ${catalogue} ${cpp})
  set(outputs ${cpp})
  if(R_NAMEDID)
    list(APPEND args ${R_NAMEDID} ${outdir}/${R_NAMEDID}.h)
    list(APPEND outputs ${outdir}/${R_NAMEDID}.h)
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND soui_resgen ${args}
    DEPENDS soui_resgen ${inputs}
    COMMENT "Compiling the resources of ${R_TARGET}")
  target_sources(${R_TARGET} PRIVATE ${outputs})
  target_include_directories(${R_TARGET} PRIVATE ${outdir})
endfunction()
