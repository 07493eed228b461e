# Copies data/ into the game folder, leaving out what only the build reads: a scenario's readable sources
# (source/, consts_table.txt), the string base's source and the default Settings.ini (each made into or placed as
# the file the game reads by a content fragment). Left-overs of those from older builds are removed.
# Run as: cmake -DSOURCE=<repo>/data -DDESTINATION=<game folder>/data -P copy_game_data.cmake
set(BRV_BUILD_ONLY_PATTERNS "^scenarios/[^/]+/source/" "^scenarios/[^/]+/consts_table\\.txt$" "^lang_ENG\\.txt$"
    "^Settings\\.ini$")

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  set(build_only FALSE)
  foreach(pattern ${BRV_BUILD_ONLY_PATTERNS})
    if(file MATCHES "${pattern}")
      set(build_only TRUE)
    endif()
  endforeach()
  if(build_only)
    continue()
  endif()
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB stale_sources LIST_DIRECTORIES true ${DESTINATION}/scenarios/*/source)
file(GLOB stale_tables ${DESTINATION}/scenarios/*/consts_table.txt)
file(REMOVE_RECURSE ${stale_sources} ${stale_tables} ${DESTINATION}/lang_ENG.txt ${DESTINATION}/Settings.ini)
