# The game carries Intel's control-flow protection (IBT and SHSTK) only when
# every object linked into it does. The C library's start-up files of Debian
# 12 (Scrt1.o, crti.o, crtn.o) are built without it, so they take the
# property off the program whatever the compiler flags say. Where the
# toolchain's start-up files lack it, the game is linked with these copies of
# them that have it (gcc and clang take start-up files from a -B folder
# first); the linker is told to refuse any object without the property.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=Scrt1.o
                OUTPUT_VARIABLE QUARROW_SCRT1 OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
find_program(QUARROW_READELF readelf)
set(QUARROW_OWN_STARTUP OFF)
if(QUARROW_READELF AND IS_ABSOLUTE "${QUARROW_SCRT1}" AND EXISTS "${QUARROW_SCRT1}")
  execute_process(COMMAND ${QUARROW_READELF} -n ${QUARROW_SCRT1} OUTPUT_VARIABLE notes ERROR_QUIET)
  if(NOT notes MATCHES "IBT, SHSTK")
    set(QUARROW_OWN_STARTUP ON)
  endif()
endif()
if(QUARROW_OWN_STARTUP)
  message(STATUS "Start-up files without control-flow protection (${QUARROW_SCRT1}): the game uses its own")
  set(dir ${CMAKE_BINARY_DIR}/startup)
  file(MAKE_DIRECTORY ${dir})
  set(objects "")
  foreach(f Scrt1 crti crtn)
    add_custom_command(
      OUTPUT ${dir}/${f}.o
      COMMAND ${CMAKE_CXX_COMPILER} -c -x assembler-with-cpp -I${CMAKE_CURRENT_LIST_DIR}
              ${CMAKE_CURRENT_LIST_DIR}/${f}.S -o ${dir}/${f}.o
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${f}.S ${CMAKE_CURRENT_LIST_DIR}/cet-note.h
      COMMENT "Assembling the start-up file ${f}.o")
    list(APPEND objects ${dir}/${f}.o)
  endforeach()
  add_custom_target(quarrow_startup DEPENDS ${objects})
  add_dependencies(quarrow quarrow_startup)
  target_link_options(quarrow PRIVATE -B${dir}/ -Wl,-z,cet-report=error)
  set_property(TARGET quarrow APPEND PROPERTY LINK_DEPENDS ${objects})
endif()
