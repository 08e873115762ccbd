# The root component App, which starts the TapTap platform. Included by Scripts/CMakeLists.txt.
#
# The client id and client token are settings of the build, e.g.
#   cmake -DBLOCKFALL_TAPTAP_CLIENT_ID=... -DBLOCKFALL_TAPTAP_CLIENT_TOKEN=...
# The token is a secret: keep it out of the repository and out of logs; CMake never prints it.
set(BLOCKFALL_TAPTAP_CLIENT_ID "" CACHE STRING "TapTap client id of the game (18 lower-case letters)")
set(BLOCKFALL_TAPTAP_CLIENT_TOKEN "" CACHE STRING "TapTap client token of the game (40 letters and digits; a secret)")
mark_as_advanced(BLOCKFALL_TAPTAP_CLIENT_TOKEN)
# Checked before they go into a C++ literal; CMake's regular expressions have no counted repeats.
string(LENGTH "${BLOCKFALL_TAPTAP_CLIENT_ID}" _idLength)
string(LENGTH "${BLOCKFALL_TAPTAP_CLIENT_TOKEN}" _tokenLength)
if(NOT BLOCKFALL_TAPTAP_CLIENT_ID MATCHES "^[a-z]*$" OR NOT _idLength MATCHES "^(0|18)$")
    message(FATAL_ERROR "BLOCKFALL_TAPTAP_CLIENT_ID must be 18 lower-case letters (or empty)")
endif()
if(NOT BLOCKFALL_TAPTAP_CLIENT_TOKEN MATCHES "^[A-Za-z0-9]*$" OR NOT _tokenLength MATCHES "^(0|40)$")
    message(FATAL_ERROR "BLOCKFALL_TAPTAP_CLIENT_TOKEN must be 40 letters and digits (or empty); its value is not shown")
endif()
configure_file(AppClient.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/AppClient.cpp @ONLY)

add_library(game_app App.cpp ${CMAKE_CURRENT_BINARY_DIR}/AppClient.cpp)
target_include_directories(game_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game_app PUBLIC taptaps commons host)

blockfall_add_tests(game_app_tests SOURCES Tests/AppTests.cpp LIBS game_app)
if(TARGET game_app_tests)
    target_compile_definitions(game_app_tests PRIVATE APP_TEST_SCENES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/Tests/Scenes")
endif()
