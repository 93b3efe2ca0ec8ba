# The layers of the program, checked in its sources: each folder includes
# only headers of the folders below it (the map of HACKING.md), every include
# of ours is written from the repository root, only platform/ includes SDL,
# and within platform/ only x11/ includes X11's headers and only system/ and
# x11/ the system's own (POSIX, the dynamic loader).
# The include folders of the build already keep a library from reaching what
# it does not link; this also covers headers that no library of their own
# folder compiles, and says which line broke the rule.
# Run as: cmake -DSOURCE=<repository root> -P layers.cmake
cmake_minimum_required(VERSION 3.20)

# What each folder may include besides itself. "game" is game/ alone; its
# subfolders are named one by one.
set(may_files "")
set(may_platform files)
set(may_game files)
set(may_game/audit game files)
set(may_game/packs game/audit game files)
set(may_audio game files platform)
set(may_display game files platform)
set(may_replay game/packs game/audit game files)
set(may_play replay display audio game/packs game/audit game files platform)
set(may_frontend play replay display audio game/packs game/audit game files platform)
set(may_editor/model game/packs game/audit game files)
set(may_editor editor/model frontend play replay display audio game/packs game/audit game files platform)
# main.cpp and CommandLine: the whole program.
set(may_. editor editor/model frontend play replay display audio game/packs game/audit game files platform)
set(layers files platform game game/audit game/packs audio display replay play editor/model frontend editor .)

# Includes that break the map for now, one "file header" pair each with the
# reason (none today). The check fails when one is no longer needed, so the
# list only shrinks.
set(waivers "")

# The layer of a path from the root: its longest folder in the map, "." for
# a file at the root, "" for tests, tools and benchmarks.
function(layer_of path out)
  set(best "")
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}" n)
    string(LENGTH "${best}" m)
    if(NOT layer STREQUAL "." AND path MATCHES "^${layer}/" AND n GREATER m)
      set(best ${layer})
    endif()
  endforeach()
  if(best STREQUAL "" AND NOT path MATCHES "/")
    set(best .)
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems "")
set(used_waivers "")
file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*.cpp ${SOURCE}/*.h)
foreach(folder files platform game audio display replay play frontend editor tests tools bench)
  file(GLOB_RECURSE more RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
  list(APPEND sources ${more})
endforeach()
foreach(f IN LISTS sources)
  layer_of(${f} own)
  file(STRINGS ${SOURCE}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    # Within platform/, what speaks to X only in x11/, and the system's own
    # calls (POSIX, the dynamic loader) only in system/ and x11/.
    if(line MATCHES "#[ \t]*include[ \t]*<(X11/[^>]*)>")
      set(system_header ${CMAKE_MATCH_1})
      if(f MATCHES "^platform/" AND NOT f MATCHES "^platform/x11/")
        string(APPEND problems "\n  ${f}: includes <${system_header}>; only platform/x11/ speaks to X")
      endif()
    endif()
    if(line MATCHES "#[ \t]*include[ \t]*<(dlfcn\\.h|unistd\\.h|poll\\.h|fcntl\\.h|csignal|signal\\.h|sys/[^>]*)>")
      set(system_header ${CMAKE_MATCH_1})
      if(f MATCHES "^platform/" AND NOT f MATCHES "^platform/(system|x11)/")
        string(APPEND problems "\n  ${f}: includes <${system_header}>; only platform/system/ asks the system itself")
      endif()
    endif()
    if(line MATCHES "#[ \t]*include[ \t]*<(dlfcn\\.h)>" AND NOT f MATCHES "^tests/")
      string(APPEND problems "\n  ${f}: includes <dlfcn.h>; libraries are loaded through SDL (SDL_LoadObject)")
    endif()
    if(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
      if(NOT own STREQUAL "" AND NOT own STREQUAL "platform")
        string(APPEND problems "\n  ${f}: includes <${CMAKE_MATCH_1}>; only platform/ includes SDL")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT EXISTS ${SOURCE}/${header})
      string(APPEND problems "\n  ${f}: includes \"${header}\", which is not a path from the repository root")
      continue()
    endif()
    if(own STREQUAL "")
      continue()  # tests, tools and benchmarks: their include folders decide
    endif()
    layer_of(${header} theirs)
    if(theirs STREQUAL own)
      continue()
    endif()
    if(theirs IN_LIST may_${own})
      continue()
    endif()
    if("${f} ${header}" IN_LIST waivers)
      list(APPEND used_waivers "${f} ${header}")
      continue()
    endif()
    if(theirs STREQUAL "")
      set(theirs "${header}")
    endif()
    string(APPEND problems "\n  ${f}: includes \"${header}\": ${own}/ may not build on ${theirs}")
  endforeach()
endforeach()
foreach(w IN LISTS waivers)
  if(NOT w IN_LIST used_waivers)
    string(APPEND problems "\n  waiver \"${w}\" is no longer needed: remove it from tests/layers.cmake")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "The layers of HACKING.md are broken:${problems}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources keep to the layers")
