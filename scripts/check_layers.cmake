# Checks that the game's source folders are layers: each folder includes only itself and the
# folders before it in LAYERS, so no folder includes one that includes it back, directly or
# round a loop. The desktop backend runtime/sdl is for the top alone: only app/ (and the backend
# itself) may include it.
#
#   cmake -DROOT=<source tree> -P scripts/check_layers.cmake
#
# Prints every include that breaks the order, and fails when there is one.
set(LAYERS runtime art state play flow levels app)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_layers: ROOT is not set")
endif()

# The layer a file or an included path belongs to ("" for none of the game's folders).
function(layer_of path out)
  set(result "")
  if(path MATCHES "^runtime/sdl/")
    set(result "runtime/sdl")
  elseif(path MATCHES "^([a-z_]+)/")
    set(result "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Whether a file of layer `from` may include a file of layer `to`.
function(may_include from to out)
  set(ok FALSE)
  if(to STREQUAL "runtime/sdl")
    if(from STREQUAL "runtime/sdl" OR from STREQUAL "app")
      set(ok TRUE)
    endif()
  else()
    if(from STREQUAL "runtime/sdl")
      set(from runtime)
    endif()
    list(FIND LAYERS "${from}" from_rank)
    list(FIND LAYERS "${to}" to_rank)
    if(to_rank GREATER_EQUAL 0 AND NOT to_rank GREATER from_rank)
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(broken 0)
set(checked 0)
foreach(layer ${LAYERS})
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source ${sources})
    layer_of("${source}" from)
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      layer_of("${included}" to)
      may_include("${from}" "${to}" ok)
      math(EXPR checked "${checked} + 1")
      if(NOT ok)
        message("${source}: includes ${included} (${to} does not lie below ${from})")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "check_layers: ${broken} of ${checked} includes break the layers ${LAYERS}")
endif()
message(STATUS "check_layers: ${checked} includes follow the layers ${LAYERS}")
