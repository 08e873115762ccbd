# blockfall_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per library, registered with CTest test by test. Its main
# (Host/Testing/TestMain.cpp) starts the process-wide state over after each test.
#
# Every test executable reuses one precompiled header of GoogleTest, GoogleMock, fmt, the
# standard headers and the Host headers that the tests use most, built once by
# blockfall_test_pch; those headers were most of a test file's compile time.
#
# Test code carries line tables only (-g1: file and line in traces, breakpoints by line, no local
# variables), which cuts its compile time by about a quarter; the libraries under test keep full
# debug information. Turn it off to inspect a test's locals in a debugger.
option(BLOCKFALL_TEST_LINE_TABLES_ONLY "Compile test sources with -g1 in Debug builds" ON)
set(_blockfall_test_options)
if(BLOCKFALL_TEST_LINE_TABLES_ONLY)
    set(_blockfall_test_options $<$<CONFIG:Debug>:-g1>)
endif()

if(BLOCKFALL_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)

    file(WRITE ${PROJECT_BINARY_DIR}/blockfall_test_pch.cpp "// The precompiled header's own unit.\n")
    add_library(blockfall_test_pch OBJECT ${PROJECT_BINARY_DIR}/blockfall_test_pch.cpp)
    target_link_libraries(blockfall_test_pch PUBLIC GTest::gtest GTest::gmock fmt::fmt host)
    target_compile_options(blockfall_test_pch PRIVATE ${_blockfall_test_options})
    target_precompile_headers(blockfall_test_pch PRIVATE
        <gtest/gtest.h> <gmock/gmock.h> <fmt/format.h>
        <algorithm> <any> <chrono> <cstdint> <filesystem> <fstream> <functional> <map>
        <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility>
        <vector>
        [["Host/Core/Errors.h"]] [["Host/Math/Math.h"]] [["Host/Log/HostLog.h"]]
        [["Host/Frame/Task.h"]] [["Host/Frame/Awaitables.h"]] [["Host/Rx/Subject.h"]]
        [["Host/Scene/SceneHost.h"]] [["Host/Scene/ComponentRegistry.h"]]
        [["Host/Scene/EventList.h"]] [["Host/Testing/LogCapture.h"]]
        [["Host/Testing/SceneFixture.h"]])
endif()

function(blockfall_add_tests name)
    if(NOT BLOCKFALL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    # The sources compile in an object library: with the project's optimised dependencies it does
    # not wait for the libraries under test to be built, only the executable's link does.
    # Definitions that callers later put on the executable reach these sources too.
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_objects PRIVATE ${ARG_LIBS} host_testing GTest::gtest GTest::gmock)
    target_compile_definitions(${name}_objects PRIVATE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_compile_options(${name}_objects PRIVATE ${_blockfall_test_options})
    target_precompile_headers(${name}_objects REUSE_FROM blockfall_test_pch)

    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${name}_objects ${ARG_LIBS}
        host_testing GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
