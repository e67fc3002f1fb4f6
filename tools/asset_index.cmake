# Writes the index of an asset folder: every file below it, by its path from
# the folder, one a line, sorted. The game reads its files by that index, since
# the assets packed into a phone app cannot be listed. Notes for people (.md),
# hidden files and the index itself are left out.
#
#   cmake -DASSETS=assets -P tools/asset_index.cmake             writes ASSETS/index.txt
#   cmake -DASSETS=assets -DCHECK=ON -P tools/asset_index.cmake  fails if it is stale
#
# The file is rewritten only when its text changes, so builds stay quiet.
if(NOT DEFINED ASSETS)
  message(FATAL_ERROR "give the asset folder: cmake -DASSETS=DIR -P asset_index.cmake")
endif()
get_filename_component(folder "${ASSETS}" ABSOLUTE)
if(NOT IS_DIRECTORY "${folder}")
  message(FATAL_ERROR "${folder}: no asset folder there")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(FILTER files EXCLUDE REGEX "\\.md$")
list(REMOVE_ITEM files index.txt)
list(SORT files)

set(text "# Every file of the game's assets, one a line, written by the build from this folder.\n")
foreach(f IN LISTS files)
  string(APPEND text "${f}\n")
endforeach()

set(index "${folder}/index.txt")
set(old "")
if(EXISTS "${index}")
  file(READ "${index}" old)
endif()
if(old STREQUAL text)
  return()
endif()
if(CHECK)
  message(FATAL_ERROR "${index} is stale: it does not name every file of ${folder} "
                      "(build, or run 'cmake -DASSETS=${folder} -P ${CMAKE_CURRENT_LIST_FILE}')")
endif()
file(WRITE "${index}" "${text}")
message(STATUS "asset index written: ${index}")
