# Copies the game's data beside the executable. Level files are copied every
# time; the settings and high-score files only when they are not there yet, so
# that a rebuild never wipes a player's settings or scores.
file(GLOB levels "${SRC}/m*.lvl")
file(MAKE_DIRECTORY "${DST}")
foreach(level ${levels})
  file(COPY "${level}" DESTINATION "${DST}")
endforeach()
foreach(keep settings.txt 1.sco)
  if(NOT EXISTS "${DST}/${keep}" AND EXISTS "${SRC}/${keep}")
    file(COPY "${SRC}/${keep}" DESTINATION "${DST}")
  endif()
endforeach()
