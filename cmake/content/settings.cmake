# The default preferences, placed beside the program where it reads them. Copied when the shipped file
# changes, so that a player's own changes in the game folder survive ordinary rebuilds.
add_custom_command(
  OUTPUT ${BRV_GAME_DIR}/Settings.ini
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/Settings.ini ${BRV_GAME_DIR}/Settings.ini
  DEPENDS ${CMAKE_SOURCE_DIR}/data/Settings.ini
  COMMENT "Installing the default Settings.ini")
add_custom_target(settings_ini DEPENDS ${BRV_GAME_DIR}/Settings.ini)
add_dependencies(game_data settings_ini)
