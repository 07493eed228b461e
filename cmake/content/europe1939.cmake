# The Europe 1939 scenario, written into the game folder from its readable sources: consts.csv from its table
# (so that no row can shift), map.brv from the brvmap source and the weather tables, the two pictures painted
# from the map, and the tables that scenario_make writes.
set(BRV_EUROPE_SOURCE ${CMAKE_SOURCE_DIR}/data/scenarios/Europe1939)
set(BRV_EUROPE_DIR ${BRV_GAME_DIR}/data/scenarios/Europe1939)
set(BRV_EUROPE_WORK ${CMAKE_BINARY_DIR}/content/europe1939)

set(BRV_CONSTS_TABLE ${BRV_EUROPE_SOURCE}/consts_table.txt)
set(BRV_CONSTS_CSV ${BRV_EUROPE_DIR}/consts.csv)
add_custom_command(
  OUTPUT ${BRV_CONSTS_CSV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_EUROPE_DIR}
  COMMAND consts_make ${BRV_CONSTS_TABLE} ${BRV_CONSTS_CSV}
  DEPENDS consts_make ${BRV_CONSTS_TABLE}
  COMMENT "Writing the Europe 1939 consts.csv"
  VERBATIM)

# brvmap builds the terrain, then merges the snow and mud areas in a work folder of its own.
set(BRV_EUROPE_MAP ${BRV_EUROPE_DIR}/map.brv)
set(BRV_EUROPE_WEATHER weather.csv winter_area.csv mud_area.csv)
set(BRV_EUROPE_MAP_INPUTS ${BRV_EUROPE_SOURCE}/source/map.txt)
foreach(table ${BRV_EUROPE_WEATHER})
  list(APPEND BRV_EUROPE_MAP_INPUTS ${BRV_EUROPE_SOURCE}/source/${table})
endforeach()
add_custom_command(
  OUTPUT ${BRV_EUROPE_MAP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_EUROPE_WORK} ${BRV_EUROPE_DIR}
  COMMAND brvmap build ${BRV_EUROPE_SOURCE}/source/map.txt ${BRV_EUROPE_WORK}/map.brv
  COMMAND ${CMAKE_COMMAND} -E copy ${BRV_EUROPE_MAP_INPUTS} ${BRV_EUROPE_WORK}
  COMMAND brvmap weather ${BRV_EUROPE_WORK}
  COMMAND ${CMAKE_COMMAND} -E copy ${BRV_EUROPE_WORK}/output_map.brv ${BRV_EUROPE_MAP}
  DEPENDS brvmap ${BRV_EUROPE_MAP_INPUTS}
  COMMENT "Building the Europe 1939 map"
  VERBATIM)

set(BRV_EUROPE_PICTURES ${BRV_EUROPE_DIR}/image.png ${BRV_EUROPE_DIR}/minimap.png)
add_custom_command(
  OUTPUT ${BRV_EUROPE_PICTURES}
  COMMAND paint_scenario_map ${BRV_EUROPE_DIR} ${BRV_EUROPE_SOURCE}/source/country_colours.txt ${BRV_EUROPE_PICTURES}
  DEPENDS paint_scenario_map ${BRV_EUROPE_MAP} ${BRV_EUROPE_SOURCE}/source/country_colours.txt
  COMMENT "Painting the Europe 1939 list picture and minimap"
  VERBATIM)

# A flag for every country, in its map colour.
set(BRV_EUROPE_FLAGS_STAMP ${BRV_EUROPE_WORK}/flags.stamp)
add_custom_command(
  OUTPUT ${BRV_EUROPE_FLAGS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_EUROPE_WORK}
  COMMAND make_flags ${BRV_EUROPE_SOURCE}/source/country_colours.txt ${BRV_EUROPE_DIR}/Flags
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_EUROPE_FLAGS_STAMP}
  DEPENDS make_flags ${BRV_EUROPE_SOURCE}/source/country_colours.txt
  COMMENT "Painting the Europe 1939 flags"
  VERBATIM)

# The tables: scenario_make checks the readable sources against the map and each other, then writes them.
set(BRV_EUROPE_TABLE_SOURCES cities.txt sea.txt country_colours.txt countries.txt relations.txt ai_data.txt
    unit_names.txt commanders.txt units.txt fleets.txt convoys.txt)
set(BRV_EUROPE_TABLES countries.csv relations.csv losses.csv cities.csv sea_nodes.csv sea_edges.csv
    cities_diagram.csv ai_data.csv unit_names.csv commanders.csv land_units.csv air_units.csv fleets.csv
    naval_units.csv convoys.csv flags.txt PlayerDefinedPlaces.txt event_files.txt)
list(TRANSFORM BRV_EUROPE_TABLE_SOURCES PREPEND ${BRV_EUROPE_SOURCE}/source/)
# The event files (events/files.txt and the XML it lists), checked and copied into the scenario's events/.
file(GLOB BRV_EUROPE_EVENT_SOURCES CONFIGURE_DEPENDS ${BRV_EUROPE_SOURCE}/source/events/*)
list(APPEND BRV_EUROPE_TABLE_SOURCES ${BRV_EUROPE_EVENT_SOURCES})
list(TRANSFORM BRV_EUROPE_TABLES PREPEND ${BRV_EUROPE_DIR}/)
add_custom_command(
  OUTPUT ${BRV_EUROPE_TABLES}
  COMMAND scenario_make ${BRV_EUROPE_SOURCE}/source ${BRV_EUROPE_DIR}
  DEPENDS scenario_make ${BRV_EUROPE_MAP} ${BRV_EUROPE_TABLE_SOURCES} ${BRV_CONSTS_TABLE}
  COMMENT "Writing the Europe 1939 tables"
  VERBATIM)

# The pictures of the visible events, painted from the map around the place each concerns, into data/events/.
set(BRV_EVENT_PICTURES_STAMP ${BRV_EUROPE_WORK}/event_pictures.stamp)
add_custom_command(
  OUTPUT ${BRV_EVENT_PICTURES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRV_EUROPE_WORK} ${BRV_GAME_DIR}/data/events
  COMMAND paint_scenario_map --events ${BRV_EUROPE_DIR} ${BRV_EUROPE_SOURCE}/source/country_colours.txt
          ${BRV_EUROPE_SOURCE}/source/event_pictures.txt ${BRV_GAME_DIR}/data/events
  COMMAND ${CMAKE_COMMAND} -E touch ${BRV_EVENT_PICTURES_STAMP}
  DEPENDS paint_scenario_map ${BRV_EUROPE_MAP} ${BRV_EUROPE_TABLES} ${BRV_EUROPE_SOURCE}/source/country_colours.txt
          ${BRV_EUROPE_SOURCE}/source/event_pictures.txt
  COMMENT "Painting the Europe 1939 event pictures"
  VERBATIM)

add_custom_target(scenario_europe1939 DEPENDS ${BRV_CONSTS_CSV} ${BRV_EUROPE_MAP} ${BRV_EUROPE_PICTURES} ${BRV_EUROPE_TABLES}
  ${BRV_EUROPE_FLAGS_STAMP} ${BRV_EVENT_PICTURES_STAMP})
add_dependencies(game_data scenario_europe1939)
