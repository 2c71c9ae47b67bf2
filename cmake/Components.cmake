# Adds each listed folder that has a CMakeLists.txt, so that components can
# land one at a time without touching the top-level list; a folder that is
# not there yet is named in the configure output as skipped.
function(norvik_add_components)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    else()
      file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(STATUS "${where}: not built yet; skipped")
    endif()
  endforeach()
endfunction()

# norvik_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds]): one
# GoogleTest executable, its cases registered with CTest one by one, each
# stopped after TIMEOUT seconds (120 unless given) and labelled with the
# executable's name (`ctest -L name` runs them alone; scripts/test picks its
# sanitizer pass by label). Under GCC it reads GoogleTest's headers
# precompiled once for all tests (norvik_test_headers, tests/CMakeLists.txt).
function(norvik_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(TARGET norvik_test_headers)
    target_precompile_headers(${T_NAME} REUSE_FROM norvik_test_headers)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${T_NAME})
endfunction()

# norvik_add_bench(NAME name SOURCES ... LIBS ...)
function(norvik_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
