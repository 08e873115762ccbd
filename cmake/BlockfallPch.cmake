# Precompiled headers for the libraries: most of a library file's compile time went to parsing
# the standard headers, fmt and the Host headers that every game library includes.
#
# blockfall_precompile_host(<targets...>)  the Host libraries: standard headers and fmt
# blockfall_precompile_libs(<targets...>)  the libraries over Host: the same and the Host headers
#                                          they use most (every Host module is below them)
# Each header is built once and reused by every target listed.

set(_blockfall_std_headers
    <algorithm> <any> <array> <cmath> <cstdint> <functional> <limits> <map> <memory> <mutex>
    <optional> <set> <string> <string_view> <type_traits> <typeindex> <unordered_map>
    <utility> <vector> <fmt/format.h>)

function(_blockfall_pch_target name)
    file(WRITE ${PROJECT_BINARY_DIR}/${name}.cpp "// The precompiled header's own unit.\n")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(blockfall_precompile_host)
    if(NOT TARGET blockfall_host_pch)
        _blockfall_pch_target(blockfall_host_pch ${_blockfall_std_headers})
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM blockfall_host_pch)
    endforeach()
endfunction()

function(blockfall_precompile_libs)
    if(NOT TARGET blockfall_lib_pch)
        _blockfall_pch_target(blockfall_lib_pch ${_blockfall_std_headers}
            [["Host/Core/Errors.h"]] [["Host/Math/Math.h"]] [["Host/Log/HostLog.h"]]
            [["Host/Frame/Task.h"]] [["Host/Rx/Subject.h"]] [["Host/Rx/Disposable.h"]]
            [["Host/Scene/Component.h"]] [["Host/Scene/SceneHost.h"]])
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM blockfall_lib_pch)
    endforeach()
endfunction()
