# The unit panel's pictures of every land and air type and level, painted by our own tool.
set(BRV_UNIT_PICTURES_DIR "${BRV_GAME_DIR}/data/gfx/Units images")
set(BRV_UNIT_PICTURES_STAMP ${CMAKE_BINARY_DIR}/unit_pictures.stamp)
add_custom_command(
  OUTPUT ${BRV_UNIT_PICTURES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_UNIT_PICTURES_DIR}
  COMMAND make_unit_pictures ${BRV_UNIT_PICTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_UNIT_PICTURES_STAMP}
  DEPENDS make_unit_pictures
  COMMENT "Painting the unit pictures")
add_custom_target(unit_pictures DEPENDS ${BRV_UNIT_PICTURES_STAMP})
add_dependencies(game_data unit_pictures)
