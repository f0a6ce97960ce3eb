# One CTest test per GoogleTest suite of an executable, run as
# `exe --gtest_filter=Suite.*`: every test still runs, but a process starts
# per suite instead of per test, which under the sanitizers (whose start and
# leak check cost a third of a second a process) was most of the suite's time.
# The suites are listed after each build of the executable, as CMake's
# gtest_discover_tests lists tests. COST, where given, starts the suites
# before those without one (see the window tests'). A suite with a skipped test passes when
# the others do (a skip pattern would hide a failure beside the skip).
function(zorvik_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COST" "ENVIRONMENT")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  set(suites_file "${dir}/${target}_suites.cmake")
  set(include_file "${dir}/${target}_suite_tests.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "EXECUTABLE=$<TARGET_FILE:${target}>" -D "OUTPUT=${suites_file}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  set(properties "WORKING_DIRECTORY [==[${dir}]==]")
  if(arg_COST)
    string(APPEND properties " COST ${arg_COST}")
  endif()
  set(environment "")
  foreach(entry IN LISTS arg_ENVIRONMENT)
    string(APPEND environment " [==[${entry}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[${suites_file}]==])
  include([==[${suites_file}]==])
  foreach(suite IN LISTS suites)
    add_test(\"\${suite}\" [==[$<TARGET_FILE:${target}>]==] \"--gtest_filter=\${suite}.*\" --gtest_also_run_disabled_tests)
    set_tests_properties(\"\${suite}\" PROPERTIES ${properties} ENVIRONMENT${environment})
  endforeach()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
