# The string base: lang_ENG.db built from its readable source beside the program, and its digest
# compiled into the program so that the shipped texts are recognised as such.
set(BRV_STRINGS_SOURCE ${CMAKE_SOURCE_DIR}/data/lang_ENG.txt)
set(BRV_STRINGS_DB ${BRV_GAME_DIR}/lang_ENG.db)
set(BRV_STRINGS_DIGEST_CPP ${CMAKE_BINARY_DIR}/generated/string_base_digest.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${BRV_STRINGS_DB} ${BRV_STRINGS_DIGEST_CPP}
  COMMAND build_string_base ${BRV_STRINGS_SOURCE} ${BRV_STRINGS_DB} ${BRV_STRINGS_DIGEST_CPP}
  DEPENDS build_string_base ${BRV_STRINGS_SOURCE}
  COMMENT "Building the string base lang_ENG.db")
add_custom_target(string_base DEPENDS ${BRV_STRINGS_DB} ${BRV_STRINGS_DIGEST_CPP})
add_dependencies(game_data string_base)
target_sources(brinevale PRIVATE ${BRV_STRINGS_DIGEST_CPP})
# brv shows the player's texts too (the combat probe's reports).
target_sources(brv PRIVATE ${BRV_STRINGS_DIGEST_CPP})
