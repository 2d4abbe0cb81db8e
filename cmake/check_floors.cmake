# Run as a build step (cmake -P): fails when a file of one floor includes a
# header of a floor above it, or climbs out of its folder with "..". The
# link order of the floor libraries does not catch every such include: one
# whose symbols something else already pulled in, or one that needs only
# inline code, links anyway.
#
#   -DSOURCE_DIR=<the src folder>  -DFLOORS=<floor,floor,...> lowest first
#   -DSTAMP=<file touched when every file passes>

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" floors "${FLOORS}")
set(faults "")
set(below "")
foreach(floor IN LISTS floors)
  list(APPEND below ${floor})
  string(REPLACE ";" ", " allowed "${below}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${floor}/*.cpp" "${SOURCE_DIR}/${floor}/*.h")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        set(header "${CMAKE_MATCH_1}")
        # <net/if.h> and the like are the system's.
        if(NOT EXISTS "${SOURCE_DIR}/${header}")
          continue()
        endif()
      else()
        continue()
      endif()
      string(REGEX MATCH "^[^/]*" top "${header}")
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND faults "${shown}: #include \"${header}\" climbs out of its folder, name it by its floor")
      elseif(NOT header MATCHES "/" OR NOT top IN_LIST floors)
        # A system header, or one beside the file.
      elseif(NOT top IN_LIST below)
        list(APPEND faults "${shown}: #include \"${header}\" reaches up from ${floor} to ${top} (${floor} may include ${allowed})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${count} include(s) break the floors (${FLOORS}, lowest first):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
