# Our own sound effects, music and movies, generated into the game folder at build time.
set(BRV_MEDIA_STAMP_SOUNDS ${CMAKE_BINARY_DIR}/content/sounds.stamp)
set(BRV_MEDIA_STAMP_MOVIES ${CMAKE_BINARY_DIR}/content/movies.stamp)
set(BRV_MEDIA_STAMP_SKINS ${CMAKE_BINARY_DIR}/content/skins.stamp)

add_custom_command(OUTPUT ${BRV_MEDIA_STAMP_SOUNDS}
  COMMAND make_sounds ${BRV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_MEDIA_STAMP_SOUNDS}
  DEPENDS make_sounds
  COMMENT "Synthesizing sound effects and music")
add_custom_command(OUTPUT ${BRV_MEDIA_STAMP_MOVIES}
  COMMAND make_movies ${BRV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_MEDIA_STAMP_MOVIES}
  DEPENDS make_movies
  COMMENT "Encoding the intro and credits movies")
add_custom_command(OUTPUT ${BRV_MEDIA_STAMP_SKINS}
  COMMAND make_skins ${BRV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_MEDIA_STAMP_SKINS}
  DEPENDS make_skins
  COMMENT "Drawing the default map and units skins")

add_custom_target(media_content ALL
  DEPENDS ${BRV_MEDIA_STAMP_SOUNDS} ${BRV_MEDIA_STAMP_MOVIES} ${BRV_MEDIA_STAMP_SKINS})
add_dependencies(media_content game_data)
add_dependencies(brinevale media_content)
