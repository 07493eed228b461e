# The demo scenario's consts.csv, written at build time from its readable table so that no row can shift.
set(BRV_CONSTS_TABLE ${CMAKE_SOURCE_DIR}/data/scenarios/Demo/consts_table.txt)
set(BRV_CONSTS_CSV ${BRV_GAME_DIR}/data/scenarios/Demo/consts.csv)
add_custom_command(
  OUTPUT ${BRV_CONSTS_CSV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_GAME_DIR}/data/scenarios/Demo
  COMMAND consts_make ${BRV_CONSTS_TABLE} ${BRV_CONSTS_CSV}
  DEPENDS consts_make ${BRV_CONSTS_TABLE}
  COMMENT "Writing the demo consts.csv"
  VERBATIM)
add_custom_target(consts_demo DEPENDS ${BRV_CONSTS_CSV})
add_dependencies(game_data consts_demo)
