# Our start-up pictures (intro logos, cursor, console picture, default flag, main-menu wallpaper), painted
# into the game folder by make_ui_art.
set(BRV_UI_ART_STAMP ${CMAKE_BINARY_DIR}/content/ui_art.stamp)
add_custom_command(OUTPUT ${BRV_UI_ART_STAMP}
  COMMAND make_ui_art ${BRV_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_UI_ART_STAMP}
  DEPENDS make_ui_art
  COMMENT "Painting the intro logos, cursor, flag and main-menu wallpaper")
add_custom_target(ui_art ALL DEPENDS ${BRV_UI_ART_STAMP})
add_dependencies(ui_art game_data)
add_dependencies(brinevale ui_art)
