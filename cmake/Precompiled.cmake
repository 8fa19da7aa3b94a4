# Precompiled headers: the standard and third-party headers that nearly every translation unit
# reads (Boost.JSON's value types reach three files in four through the model and the messages)
# are parsed once per target instead of once per file. Only headers that never change with the
# tree belong here: a project header in the list would make touching it rebuild everything.
#
# On by default in GCC's unoptimised builds (dev, asan) only. clang's precompiled header holds
# the absolute paths of the build folder it was made in, so every other checkout's compiles
# would miss the shared ccache (the fuzz preset is built in every worktree); in one build folder
# it works with clang as well. GCC 12 loses the system-header status of precompiled headers for
# the warnings its optimiser gives, and reports the standard library's inlined string copies as
# out of bounds at -O2 and above.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(TOLVARO_PRECOMPILE_HEADERS "Precompile the common standard and third-party headers"
       ${pch_default})

set(TOLVARO_PCH_HEADERS
    <algorithm>
    <array>
    <atomic>
    <chrono>
    <cmath>
    <coroutine>
    <cstddef>
    <cstdint>
    <cstring>
    <functional>
    <iterator>
    <limits>
    <map>
    <memory>
    <mutex>
    <optional>
    <ostream>
    <set>
    <stdexcept>
    <string>
    <string_view>
    <tuple>
    <type_traits>
    <unordered_map>
    <utility>
    <vector>
    <boost/json.hpp>)

# ccache reuses a compile that reads a precompiled header only when it may trust the header's
# macros and the time macros (its sloppiness pch_defines and time_macros); the launcher passes
# that on, so every preset keeps its cache. Set before the targets, which copy the launcher.
if(TOLVARO_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros
                                  ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# tolvaro_precompile(TARGET [HEADER...]): TARGET's files read the common headers, and the extra
# HEADERs, precompiled.
function(tolvaro_precompile target)
  if(NOT TOLVARO_PRECOMPILE_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${TOLVARO_PCH_HEADERS} ${ARGN})
  # clang records the headers' times in the precompiled header and refuses it once they differ,
  # as they do for a header restored from the cache into another checkout.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()
