# The GUI skin texture, painted by our own tool into the game folder.
set(BRV_GUI_SKIN ${BRV_GAME_DIR}/data/gfx/GUI.png)
add_custom_command(
  OUTPUT ${BRV_GUI_SKIN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_GAME_DIR}/data/gfx
  COMMAND make_gui_skin ${BRV_GUI_SKIN}
  DEPENDS make_gui_skin
  COMMENT "Painting the GUI skin")
add_custom_target(gui_skin DEPENDS ${BRV_GUI_SKIN})
add_dependencies(game_data gui_skin)
