# Build helpers shared by every folder. The dependency table is tools/areas.txt.

# sc_area_lib_name(<area> <out>): the library an area builds: engine/x -> sc_x, game/x -> sc_game_x,
# content/x -> sc_content_x, content -> sc_content.
function(sc_area_lib_name area out)
  if(area MATCHES "^engine/(.+)$")
    set(${out} sc_${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" flat "${area}")
    set(${out} sc_${flat} PARENT_SCOPE)
  endif()
endfunction()

# sc_area_deps(<area> <out>): the areas <area> may use, from tools/areas.txt ("@sim" expanded).
function(sc_area_deps area out)
  file(STRINGS "${PROJECT_SOURCE_DIR}/tools/areas.txt" lines REGEX "^[a-z]")
  set(sim engine/core engine/physics engine/navigation engine/animation engine/audio engine/input engine/ui
      engine/platform)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields name)
    if(name STREQUAL area)
      set(result "")
      foreach(f IN LISTS fields)
        if(f STREQUAL "@sim")
          list(APPEND result ${sim})
        elseif(NOT f STREQUAL "-")
          list(APPEND result ${f})
        endif()
      endforeach()
      set(${out} ${result} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "Area '${area}' is not in tools/areas.txt")
endfunction()

# sc_area_library(AREA <area> [SOURCES ...] [LIBS ...]): the area's static library from every .cpp below
# its folder (subfolders included), linked to exactly the areas the table allows, plus LIBS (outside
# libraries). Without SOURCES the folder is globbed recursively.
function(sc_area_library)
  cmake_parse_arguments(A "" "AREA" "SOURCES;LIBS" ${ARGN})
  sc_area_lib_name(${A_AREA} lib)
  if(A_SOURCES)
    set(sources ${A_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${lib} STATIC ${sources})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  sc_area_deps(${A_AREA} deps)
  # The table lists areas that have no folder yet (their Parts come later): nothing can include them.
  # An area whose folder exists must already be configured; game/ and content/ add theirs in order.
  foreach(d IN LISTS deps)
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${d}")
      continue()
    endif()
    sc_area_lib_name(${d} dlib)
    if(NOT TARGET ${dlib})
      message(FATAL_ERROR "${A_AREA} uses ${d}, which is configured after it: fix the order in its CMakeLists.txt")
    endif()
    target_link_libraries(${lib} PUBLIC ${dlib})
  endforeach()
  if(A_LIBS)
    target_link_libraries(${lib} PUBLIC ${A_LIBS})
  endif()
  sc_register_lib(${lib})
endfunction()

# sc_add_tests(NAME name SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(sc_add_tests)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} sc_test_main GTest::gtest GTest::gmock)
  # Test bodies are compiled without optimisation: GoogleTest's macros make optimising them the larger
  # part of the build (measured about 30 % of a test file's compile), while the code under test keeps
  # its build's flags. A precompiled GoogleTest header was measured too and saved nothing.
  target_compile_options(${T_NAME} PRIVATE -O0)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SC_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy")
endfunction()

# sc_add_bench(NAME name SOURCES ... LIBS ...): one Google Benchmark executable (not run by CTest).
function(sc_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Libraries the app links: every area library registers itself here.
define_property(GLOBAL PROPERTY SC_LINK_LIBS BRIEF_DOCS "libraries linked into the app" FULL_DOCS "in order")
function(sc_register_lib name)
  set_property(GLOBAL APPEND PROPERTY SC_LINK_LIBS ${name})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order.
function(sc_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
