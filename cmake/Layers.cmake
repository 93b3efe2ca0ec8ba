# How the folders of the program build on one another.
#
# Every folder is one library with its files listed by name. Includes are
# written from the repository root ("game/Rules.h"), so that each names its
# layer; and a target sees only the headers of what it builds on. For that,
# every target gets an include folder of its own in the build tree holding
# links to exactly the source folders (or single headers) it may include:
# game/ cannot reach platform/ui/App.h because no such link is on its path.

set(QUARROW_HEADERS ${CMAKE_BINARY_DIR}/headers)
# Links of an earlier configuration go; removing a link never touches what it
# points to.
file(REMOVE_RECURSE ${QUARROW_HEADERS})

# quarrow_headers(TARGET PUBLIC|PRIVATE|INTERFACE PATH...): TARGET (and, unless
# PRIVATE, whatever links it) includes the headers under each PATH, a folder
# or a single header given from the repository root.
function(quarrow_headers target scope)
  set(root ${QUARROW_HEADERS}/${target})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "quarrow_headers(${target}): there is no ${path}")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# quarrow_library(NAME FOLDER SOURCES...): the library of one folder, its
# sources named one by one (a new file joins the list on purpose, never by a
# pattern), its headers seen from the repository root by whatever links it.
function(quarrow_library name folder)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/${folder}/)
  add_library(${name} STATIC ${ARGN})
  quarrow_headers(${name} PUBLIC ${folder})
endfunction()

# Called last: every C++ source of the program's folders belongs to a target.
# With explicit lists, a file that no list names would otherwise be left out of
# the build without a word (a merged test that never runs, say). A new file
# anywhere makes the build configure again, and so meet this check.
function(quarrow_check_every_source_is_built)
  set(built "")
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(todo ${CMAKE_SOURCE_DIR} ${dirs})
  while(todo)
    list(POP_FRONT todo dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND todo ${sub})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(sources ${t} SOURCES)
      get_target_property(tdir ${t} SOURCE_DIR)
      foreach(s IN LISTS sources)
        get_filename_component(s ${s} ABSOLUTE BASE_DIR ${tdir})
        list(APPEND built ${s})
      endforeach()
    endforeach()
  endwhile()
  set(globs "")
  set(folders files platform game replay display audio play frontend editor tools)
  if(QUARROW_WITH_TESTS)
    list(APPEND folders bench tests)
  endif()
  foreach(folder IN LISTS folders)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB top CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${globs})
  list(APPEND all ${top})
  # Against libFuzzer, the fuzz targets take its main instead of their own.
  if(QUARROW_FUZZ)
    list(REMOVE_ITEM all tools/fuzz/RunCorpus.cpp)
  endif()
  # Without X11's headers the X helpers of the real-window tests are not built.
  if(NOT X11_FOUND)
    list(REMOVE_ITEM all tests/e2e/padplay.cpp tests/e2e/waitprobe.cpp tests/e2e/xprobe.cpp bench/measure.cpp
         bench/measure_floor.cpp bench/measure_report.cpp bench/measure_quiet.cpp bench/measure_rest.cpp)
  endif()
  set(missing "")
  foreach(f IN LISTS all)
    if(NOT ${CMAKE_SOURCE_DIR}/${f} IN_LIST built)
      string(APPEND missing "\n  ${f}")
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "These sources are in no target's list; add each to the CMakeLists.txt of its folder:${missing}")
  endif()
endfunction()
