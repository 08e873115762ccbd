# blockfall_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per library, registered with CTest test by test. Its main
# (Host/Testing/TestMain.cpp) starts the process-wide state over after each test.
if(BLOCKFALL_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

function(blockfall_add_tests name)
    if(NOT BLOCKFALL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} host_testing GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
