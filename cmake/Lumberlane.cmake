# ll_add_library(NAME SOURCES... [DEPS targets...])
#   A shared library for one engine module or game subsystem; headers are included as
#   "engine/core/Object.h" or "game/frame/BA.h" from the repository root. Shared, so that the
#   reflection registrations of every component in it run at load, whether or not code names them.
function(ll_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  target_compile_definitions(${name} PRIVATE LL_ASSETS_DIR="${LL_ASSETS_DIR}")
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# ll_add_test(NAME LABEL label SOURCES... [DEPS targets...])
#   A GoogleTest executable registered with CTest under the given label.
function(ll_add_test name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE LL_ASSETS_DIR="${LL_ASSETS_DIR}"
                                             LL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${A_LABEL}" TIMEOUT 600)
  # Tests need correct code, not the fastest code: a light optimisation level builds them sooner.
  target_compile_options(${name} PRIVATE -O1)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
macro(ll_add_subfolders)
  file(GLOB _ll_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ll_children)
  foreach(_ll_child ${_ll_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ll_child}/CMakeLists.txt)
      add_subdirectory(${_ll_child})
    endif()
  endforeach()
endmacro()
