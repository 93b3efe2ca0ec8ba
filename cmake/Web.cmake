# The game for a web browser, built with emscripten (QUARROW_WEB, under
# emcmake; `make web` does all of it). Only the program is built here: the
# libraries come from web/deps.sh (Debian's sources built for WebAssembly,
# kept in a cache outside the build), and the pictures, sounds and tunes from
# the native build's own asset program, packed into quarrow.data for the
# browser to load before the game starts. The page is ours (web/): emcc
# writes quarrow.js and quarrow.wasm only.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "QUARROW_WEB builds with emscripten: emcmake cmake -S . -B build-web -DQUARROW_WEB=ON")
endif()

# The folder web/deps.sh built the libraries into; by default the one it
# named last for this build folder.
set(QUARROW_WEB_DEPS "" CACHE PATH "The libraries for the browser (the folder web/deps.sh prints)")
if(NOT QUARROW_WEB_DEPS AND EXISTS ${CMAKE_BINARY_DIR}/deps/prefix)
  file(STRINGS ${CMAKE_BINARY_DIR}/deps/prefix QUARROW_WEB_DEPS LIMIT_COUNT 1)
endif()
if(NOT QUARROW_WEB_DEPS OR NOT EXISTS ${QUARROW_WEB_DEPS}/complete)
  message(FATAL_ERROR "No libraries for the browser: run web/deps.sh ${CMAKE_BINARY_DIR} first "
                      "(or set QUARROW_WEB_DEPS to the folder it printed)")
endif()
message(STATUS "Libraries for the browser: ${QUARROW_WEB_DEPS}")

# The native build whose bin/ holds gfx/, SOMU/ and data/ as the game reads them.
set(QUARROW_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "The native build whose pictures, sounds and caves the browser gets")
foreach(folder gfx SOMU data)
  if(NOT IS_DIRECTORY ${QUARROW_NATIVE_BUILD}/bin/${folder})
    message(FATAL_ERROR "${QUARROW_NATIVE_BUILD}/bin/${folder} is missing: build the native assets first "
                        "(cmake --build ${QUARROW_NATIVE_BUILD} --target quarrow_assets quarrow_data)")
  endif()
endforeach()

# The native build makes them; the names stay for the targets that wait for them.
add_custom_target(quarrow_assets)
add_custom_target(quarrow_data)

# The same names the native build's pkg-config gives, so that the folders'
# own CMakeLists.txt link them unchanged. A browser opens no shared
# libraries: the text library is linked in, and SDL's loader (through which
# the game would open FluidSynth for a MIDI tune) finds nothing, so a MIDI
# tune plays nothing and says so on the browser's console.
set(deps ${QUARROW_WEB_DEPS})
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${deps}/include/SDL2;${deps}/include"
  INTERFACE_LINK_LIBRARIES "${deps}/lib/libSDL2.a")
add_library(PkgConfig::SDL2TTF INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2TTF PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${deps}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${deps}/lib/libSDL2_ttf.a;${deps}/lib/libfreetype.a;${deps}/lib/libSDL2.a")
add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED)
set_target_properties(PkgConfig::VORBISFILE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${deps}/include"
  INTERFACE_LINK_LIBRARIES "${deps}/lib/libvorbisfile.a;${deps}/lib/libvorbis.a;${deps}/lib/libogg.a")
set(SDL2TTF_INCLUDE_DIRS ${deps}/include/SDL2)
# The synthesiser's types, for the code that would call it: its headers only
# (declarations, no library), copied from the machine's libfluidsynth-dev.
set(FLUIDSYNTH_INCLUDE_DIRS ${CMAKE_BINARY_DIR}/fluidsynth-headers)
if(NOT EXISTS /usr/include/fluidsynth.h)
  message(FATAL_ERROR "/usr/include/fluidsynth.h is missing (libfluidsynth-dev)")
endif()
file(COPY /usr/include/fluidsynth.h /usr/include/fluidsynth DESTINATION ${FLUIDSYNTH_INCLUDE_DIRS})
# Nothing of X11 in a browser.
set(QUARROW_X11 OFF)

# emcc runs its JavaScript parts with the machine's node, which finds Debian's
# node modules (acorn) only when told where.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Optimised as the desktop's game is, without its debugging information.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")

# The game finds its files in /quarrow as an installed game does (the
# player's own go to $HOME/.local/share/quarrow, kept in IndexedDB).
set(QUARROW_FILES_FROM_BIN /quarrow)
set(QUARROW_WEB_FILES /quarrow)

# Liberation Sans, from the desktop's fonts-liberation2, into the game's own
# fonts/ folder, where Text.cpp looks first.
set(QUARROW_WEB_FONTS /usr/share/fonts/truetype/liberation2)
foreach(face Regular Bold Italic BoldItalic)
  if(NOT EXISTS ${QUARROW_WEB_FONTS}/LiberationSans-${face}.ttf)
    message(FATAL_ERROR "${QUARROW_WEB_FONTS}/LiberationSans-${face}.ttf is missing (fonts-liberation2)")
  endif()
endforeach()

file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# Called on the program's target once it is made.
function(quarrow_web_program target)
  set(native ${QUARROW_NATIVE_BUILD}/bin)
  target_link_options(${target} PRIVATE
    # The message loop and the modal windows' nested loops sleep as they are
    # written: the browser runs while the program waits.
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=1
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\"]"
    -sENVIRONMENT=web
    # SDL's sound through Web Audio needs two of emscripten's own functions
    # (named in a file: a dollar sign does not survive the build tools).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${native}/gfx@${QUARROW_WEB_FILES}/gfx"
    "SHELL:--preload-file ${native}/SOMU@${QUARROW_WEB_FILES}/SOMU"
    "SHELL:--preload-file ${native}/data@${QUARROW_WEB_FILES}/data")
  foreach(face Regular Bold Italic BoldItalic)
    set(font LiberationSans-${face}.ttf)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${QUARROW_WEB_FONTS}/${font}@${QUARROW_WEB_FILES}/fonts/${font}")
  endforeach()
  # The pictures, sounds and caves go into quarrow.data when the program is
  # linked: link again when the native build wrote them anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
  if(EXISTS ${QUARROW_NATIVE_BUILD}/assets.stamp)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QUARROW_NATIVE_BUILD}/assets.stamp)
  endif()
  # The page beside the program.
  set(page "")
  foreach(file index.html page.js)
    add_custom_command(OUTPUT ${QUARROW_BIN}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${QUARROW_BIN}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND page ${QUARROW_BIN}/${file})
  endforeach()
  add_custom_target(quarrow_page ALL DEPENDS ${page})
  add_dependencies(${target} quarrow_page)
endfunction()
