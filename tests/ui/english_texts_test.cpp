// Every text key the interface looks up has an English text, and each English text used as a format takes
// the arguments the code gives it. Keys the code holds in tables (not written beside a lookup) are listed
// in kKeysHeldInTables; formats in kFormats. No message box, dialog control or fatal error line is given a
// text of its own instead of the string base's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "framework/preferences.h"
#include "framework/string_base.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "test_support.h"
#include "ui/attack_panel.h"
#include "ui/combat_result_dialog.h"
#include "ui/hex_panel.h"
#include "ui/info_panel.h"
#include "ui/minimap_panel.h"
#include "game/unit_panel_model.h"
#include "ui/reports_model.h"
#include "game/diplomacy_order.h"
#include "map/load_errors.h"

namespace {

namespace fs = std::filesystem;

// Reads the language file from the source tree, not from an installed copy. Where a key occurs
// twice, the later record wins. A parse failure is only an EXPECT, since gtest's ASSERT macros
// need a function returning void; the test goes on with whatever records were read, and its own
// lookups then report the missing keys.
std::map<std::string, std::wstring> English() {
    std::vector<sStringRecord> records;
    std::string error;
    EXPECT_TRUE(ParseStringSource(ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt"), records, error)) << error;
    std::map<std::string, std::wstring> english;
    for (const auto& record : records) english[record.key] = record.text;
    return english;
}

// The keys written as LookupText("...") in the sources of the interface, the shell and the rules; in the
// rules also through their short helpers (Key, Text, Answer).
std::vector<std::string> LookedUpKeys() {
    // May hold the same key many times. That costs only a repeated check, so nothing removes the
    // duplicates.
    std::vector<std::string> keys;
    // Looks at the .cpp files directly in the folder; subfolders and headers are not searched. A
    // key looked up only there has to be listed in kKeysHeldInTables to be checked.
    auto collect = [&](const char* folder, std::initializer_list<const char*> calls) {
        for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string source = ReadBytes(entry.path().string());
            for (const std::string call : calls)
                for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
                    // Each call string ends with the opening quote, so the key begins right behind
                    // it. For LookupText("exit") found at 100, the call is 12 characters long,
                    // start is 112, end is 116 and the key is the 4 characters between them.
                    const size_t start = at + call.size(), end = source.find('"', start);
                    if (end != std::string::npos) keys.push_back(source.substr(start, end - start));
                }
        }
    };
    // The search is a plain substring search, so Text(" also matches the tail of LookupText(" and
    // those keys arrive twice. The key must follow the parenthesis directly as a literal; one
    // passed in a variable is not seen here.
    for (const char* folder : {"ui", "shell"}) collect(folder, {"LookupText(\"", "Text(\""});
    // The Answer helper is matched with its first argument spelled exactly "text" and one blank
    // after the comma. A call written in another way would not contribute its key.
    for (const char* folder : {"map", "countries", "units", "files", "game", "ai", "events"})
        collect(folder, {"LookupText(\"", "Key(\"", "Answer(text, \""});
    return keys;
}

// The source search sees only literals written right behind a lookup, so a key that reaches the
// lookup through a table or a variable belongs here. Without its entry a missing English text
// would go unnoticed. A key with a placeholder, such as pref_visibility_%i_hexes, is checked here
// merely for having a text; its arguments are checked through its row in kFormats.
const char* const kKeysHeldInTables[] = {
    // The combat result's icons and its buttons' texts, which it looks up through its tables.
    "combatresult_att_killed_hint", "combatresult_def_killed_hint", "combatresult_def_surrenders_hint",
    "combatresult_def_retreats_hint", "combatresult_def_city_affected_hint", "combatresult_defport_affected_hint",
    "combatresult_def_naval_def_killed_hint", "combat_result_resume", "combat_result_resume_hint",
    // The answering dialogs' buttons and the end-turn box.
    "end_turn_yes", "end_turn_yes_hint", "end_turn_no", "end_turn_no_hint", "get_text_dialog_ok",
    "get_text_dialog_ok_hint", "get_text_dialog_cancel", "get_text_dialog_cancel_hint", "get_list_dialog_ok",
    "get_list_dialog_cancel", "get_list_dialog_cancel_hint",
    // The scenario list's labelled boxes.
    "scenario_author", "scenario_version", "scenario_duration", "scenario_save_date", "scenario_save_turn",
    // The scenario settings: the rows' difficulty texts and the messages of OK and of the players.
    "scenario_settings_very_hard", "scenario_settings_hard", "scenario_settings_normal", "scenario_settings_easy",
    "scenario_settings_very_easy", "incompatible_version", "not_compatible_with_current_game_version",
    "pbem_saved_game", "already_played_pbem_game", "game_settings", "one_country_must_be_controlled_by_human",
    "pbem_game_settings", "settings_for_pbem_game_incorrect", "problems_with_creating_pbem_directory",
    "pbem_too_many_players",
    // The technology page of the country statistics.
    "country_stats_technology_artillery", "country_stats_technology_tanks", "country_stats_technology_aircrafts",
    "country_stats_technology_submarines", "country_stats_technology_warships", "country_stats_technology_nuclear_bomb",
    // The sea-battle screen's buttons.
    "seabattle_retreat", "seabattle_retreat_hint", "seabattle_auto_end", "seabattle_auto_end_hint",
    "seabattle_execute_shot", "seabattle_next_turn", "seabattle_next_turn_hint", "seabattle_close",
    "seabattle_close_hint",
    // The pause menu, save, settings and hotkeys dialogs look their texts up through a short helper.
    "pause_resume", "pause_resume_hint", "pause_save", "pause_save_hint", "pause_preferences",
    "pause_preferences_hint", "pause_abort", "pause_abort_hint", "pause_abort_title", "pause_abort_question",
    "pause_abort_yes", "pause_abort_yes_hint", "pause_exit_title", "pause_exit_question", "pause_exit_yes",
    "pause_exit_yes_hint", "pause_exit_no", "pause_exit_no_hint", "pause_exit", "pause_exit_hint", "save_game_title",
    "save_game_list", "save_list_saved_game_columns", "save_game_new_name", "save_game_default_name",
    "save_game_new_name_hint", "save_game_save", "save_game_save_hint", "save_game_exit", "save_game_exit_hint",
    "save_overwrite_title", "save_overwrite_question_%s", "save_overwrite_yes", "save_overwrite_yes_hint",
    "save_overwrite_no", "save_overwrite_no_hint", "pref_title", "pref_tab_general", "pref_tab_gameplay",
    "pref_tab_units", "pref_tab_map", "pref_tab_interface", "pref_tab_audio", "pref_resolution",
    "pref_resolution_hint", "pref_windowed", "pref_windowed_hint", "pref_fps_limit", "pref_fps_limit_hint",
    "fps_no_limit", "fps_25", "fps_30", "fps_60", "pref_units_skin", "pref_units_dynamic_display",
    "pref_show_unit_name", "pref_map_skin", "pref_show_grid", "pref_show_weather", "pref_show_city_names",
    "pref_show_sea_zones_names", "pref_show_ap_left", "pref_border_color", "pref_visibility_range",
    "pref_visibility_disabled", "pref_visibility_%i_hexes", "pref_seabattle_delay", "pref_units_show_allies_actions",
    "pref_units_show_allies_actions_hint", "pref_show_end_turn_confirm", "pref_sound_volume", "pref_music_volume",
    "pref_ok", "pref_ok_hint", "pref_delay_%.1f", "pref_delay_wait_for_click", "pref_delay_immediately",
    "pref_delay_dont_show", "exit", "return_to_map",
    // The research dialog's names, hints and buttons.
    "research_title", "research_artillery", "research_tanks", "research_aircraft", "research_submarines",
    "research_warships", "research_nuclear", "research_artillery_hint", "research_tanks_hint",
    "research_aircraft_hint", "research_submarines_hint", "research_warships_hint", "research_nuclear_hint",
    "research_technology_level_hint", "research_progress_hint", "research_price_hint", "research_invest",
    "research_invest_hint", "research_invest_hint_max_level_reached", "research_invest_hint_max_investment",
    "research_invest_hint_not_enough_pp", "research_investment_level0_hint", "research_investment_level1_hint",
    "research_investment_level2_hint", "research_investment_level3_hint", "research_close", "research_close_hint",
    "%.0f_pp",
    "units_mgr_list_land_onmap_columns", "units_mgr_list_air_onmap_columns", "units_mgr_list_naval_onmap_columns",
    "units_mgr_list_land_onmap_columns_hint", "units_mgr_list_air_onmap_columns_hint",
    "units_mgr_list_naval_onmap_columns_hint", "units_mgr_list_land_todeploy_columns",
    "units_mgr_list_air_todeploy_columns", "units_mgr_list_naval_todeploy_columns",
    // The purchases dialog's tabs, columns, levels, values, buttons and refusals.
    "purchase_title", "purchase_tab_land_units", "purchase_tab_air_units", "purchase_tab_sea_units",
    "purchase_tab_others", "purchase_items", "purchase_list_land_columns", "purchase_list_air_columns",
    "purchase_list_naval_columns", "purchase_list_others_columns", "purchase_level1", "purchase_level2",
    "purchase_level3", "purchase_level4", "purchase_level5", "purchase_level1_hint", "purchase_level2_hint",
    "purchase_level3_hint", "purchase_level4_hint", "purchase_level5_hint", "purchase_cost", "purchase_cost_hint",
    "purchase_available", "purchase_available_hint", "purchase_buy", "purchase_buy_hint",
    "purchase_buy_hint_not_enough_pp", "purchase_buy_hint_above_tech_level", "purchase_buy_hint_no_price",
    "purchase_exit", "purchase_exit_hint", "strat_mov_pts", "sea_trans_pts", "amph_pts", "%.2f_pp",
};

// Keys whose English text is the key itself: the empty value, the points-of-maximum format and the
// autosave's folder name.
const char* const kKeysThatAreTheirText[] = {"-", "%i/%i", "autosave"};

}  // namespace

// Gathers keys from the sources, from the table above and from the lists the panels, reports and
// settings give of themselves, then holds each against the English map. A key must be present,
// have a text that is not empty, and, apart from the few exceptions, not simply repeat itself.
TEST(EnglishTexts, EveryKeyTheInterfaceUsesHasAText) {
    const auto english = English();
    std::vector<std::string> keys = LookedUpKeys();
    // Guards against an empty search: with no sources found, the remaining keys alone could pass
    // and the test would say nothing about the lookups.
    EXPECT_GT(keys.size(), 10u) << "the sources were read";
    keys.insert(keys.end(), std::begin(kKeysHeldInTables), std::end(kKeysHeldInTables));
    // Asks for the title of twelve kinds, -1 included, so whatever key TitleKey returns for each
    // of them needs a text too.
    for (int kind = -1; kind <= 10; ++kind) keys.push_back(cDialogWynikuWalki::TitleKey(kind));
    // The braced list needs one element type, so a panel added here must return its keys in the
    // same container type as the others.
    for (const auto& panelKeys : {cInfoPanel::TextKeys(), cHexPanel::TextKeys(), cAttackPanel::TextKeys(),
                                  cMinimapPanel::TextKeys(), UnitPanelTextKeys(), DiplomacyPanelTextKeys()})
        keys.insert(keys.end(), panelKeys.begin(), panelKeys.end());
    for (const sDelaySetting& delay : DelaySettingsTable) keys.push_back(delay.textKey);
    for (const std::string& key : ReportTextKeys()) keys.push_back(key);
    for (const std::string& key : keys) {
        auto text = english.find(key);
        // An ASSERT, because the next lines dereference the iterator. The first missing key
        // therefore ends the test, while an empty or repeated text is only noted and the loop goes
        // on.
        ASSERT_NE(text, english.end()) << key;
        EXPECT_FALSE(text->second.empty()) << key;
        // The exceptions are compared with the whole key, so "-" may read "-", but a longer key
        // containing a dash gets no such pardon.
        if (std::find(std::begin(kKeysThatAreTheirText), std::end(kKeysThatAreTheirText), key) ==
            std::end(kKeysThatAreTheirText)) {
            // Widens the key character by character, which is enough for the plain ASCII keys used
            // here. A record that gives "pause_save" the text "pause_save" fails, since a player
            // would see the key.
            EXPECT_NE(text->second, std::wstring(key.begin(), key.end())) << "a key shown as its text: " << key;
        }
    }
}

// Fills each format with sample arguments of the types and in the order the calling code passes
// them. The values themselves are arbitrary, but their kinds are not: "%s_(turn_%i/%i)" gets one
// text and two whole numbers. When a call gains, loses or reorders an argument, its row has to
// change with it, because nothing ties the rows to the calls.
TEST(EnglishTexts, FormatsTakeTheArgumentsTheCodeGives) {
    const auto english = English();
    const struct {
        const char* key;
        std::vector<FormatArg> args;
    } kFormats[] = {
        {"combat_result_main", {L"text", 1.5f, L"details"}},
        {"combatresult_timeout", {1.5f}},
        {"seabattle_status_your_move", {L"Arland"}},
        {"seabattle_status_ship_selected", {L"Arland 1"}},
        {"seabattle_status_target_chosen", {L"Arland 1", L"Borvia 3"}},
        {"seabattle_status_enemy_move", {L"Borvia"}},
        {"seabattle_shot_hits_no_damage", {L"Arland 1 (Arland)", L"Borvia 3 (Borvia)"}},
        {"seabattle_planes_shot_hits_no_damage", {L"Arland 1 (Arland)", L"Borvia 3 (Borvia)"}},
        {"new_turn_title_country%s", {L"Arland"}},
        {"scenario_duration_%s_to_%s_%i_turns", {L"1 September 1939", L"30 June 1945", 140}},
        {"scenario_save_day_%s_turn_%i", {L"10-May-1940", 7}},
        {"loading_scenario_from_%s", {L"data\\scenarios\\Europe1939"}},
        {"country_stats_diplomacy_points_value", {7, 2}},
        {"%i/%i", {3, 5}},
        {"report_looses_air_fight", {2.0f}},
        {"report_looses_interception", {2.0f}},
        {"report_air_fight", {L"Fighter Wing", L"Arland Fighter 1", L"Arland", 8}},
        {"report_details_interception_att", {L"Arland Bomber 1", L"Arland", 5, 1.0f}},
        {"report_details_interception", {L"Borvia Fighter 1", L"Borvia", 7, 3.0f}},
        {"unitpanel_levelup_icon_hint", {2.5, 77.5}},
        {"unitpanel_bombardment_icon_hint", {L"an enemy unit"}},
        {"report_bombardment_turned_back_ship", {L"Tirpitz", L"Borvia", L"North Sea"}},
        {"report_bombardment_turned_back_ships", {L"Tirpitz", L"Borvia", 2, L"North Sea"}},
        {"report_bombardment_turned_back_sea_zone", {L"North Sea"}},
        {"report_bombardment_turned_back_place", {L"Lille", 30, 57}},
        {"report_bombardment_turned_back_unit_place", {L"Borvia Infantry 1", L"Borvia", L"Lille", 30, 57}},
        {"report_air_strike_opening_place", {L"Arland Bomber 1", L"Arland", L"Lille", 30, 57}},
        {"report_air_strike_opening_zone", {L"Arland Bomber 1", L"Arland", L"North Sea"}},
        {"report_unit_named", {L"Borvia Fighter 1", L"Borvia"}},
        {"report_unit_unseen", {L"Fighter Wing", L"Borvia"}},
        {"report_unseen_kind", {L"Submarine"}},
        {"report_unseen_unit_destroyed", {L"Fighter Wing", L"Borvia"}},
        {"report_details_interception_unseen", {L"an unseen Fighter Wing (Borvia)", 3.0f}},
        {"report_details_interception_att_unseen", {L"an unseen Bomber Wing (Arland)", 1.0f}},
        {"report_interception_attacker", {L"Arland Bomber 1 (Arland)", L"an unseen Fighter Wing (Borvia)", 3, 7, 1}},
        {"report_interception_defender", {L"Borvia Fighter 1 (Borvia)", L"Arland Bomber 1 (Arland)", 1, 9, 3}},
        {"attack_panel_def_strength_air_hint", {1.0}},
        {"combatresult_air_defender_strength", {1.0}},
        {"unitpanel_bombardment_targets_last", {L"an enemy unit, an enemy city", L"an enemy port"}},
        {"unitpanel_levelup_hint_not_enough_pp", {2.5, 1.5}},
        {"unitpanel_levelup_hint_no_technology", {5, L"aircraft"}},
        {"%s_belongs_to_fleet_%s", {L"Arland Cruiser 1", L"Fleet 1"}},
        {"airborne_assault_title_unit%s", {L"Arland Airborne 1"}},
        {"critical_error!_port_%s_(%i,%i)_not_found_in_sea_graph!", {L"Portsea", 3, 4}},
        {"loading_%s_into_%s", {L"Arland Infantry 1", L"Arland Transport 1"}},
        {"%s_(turn_%i/%i)", {L"1-September-1939", 3, 13}},
        {"hex_panel_city_name_port", {L"Gdynia", 3}},
        {"hex_panel_supply_main_source", {10}},
        {"hex_panel_additional_info_plain", {4, 7}},
        {"hex_panel_additional_info_unknown", {4, 7}},
        {"hexpanel_mulberry_hint_not_enough_pp", {30.0f}},
        {"artificial_harbour_%i", {42}},
        {"unitpanel_supply_out_of_supply_more", {3}},
        {"unitpanel_supply_out_of_supply_more_hint", {3}},
        {"unitpanel_supply_out_of_supply", {2}},
        {"unitpanel_supply_out_of_supply_hint", {2}},
        {"unitpanel_supply_peace_time", {30}},
        {"unitpanel_supply_peace_time_hint", {30}},
        {"unitpanel_supply_value_from_city", {30, L"Berlin"}},
        {"unitpanel_supply_value_from_city_hint", {30, L"Berlin"}},
        {"unitpanel_ap_frozen", {5}},
        {"unitpanel_ap_frozen_hint", {5}},
        {"unitpanel_ap_frozen_unknown", {10000}},
        {"unitpanel_ap_frozen_unknown_hint", {10000}},
        {"rename_label_%s", {L"Arland Infantry 1"}},
        {"disband_question_%s", {L"Arland Infantry 1"}},
        {"transport_#%i", {4}},
        {"landing_task_force_#%i", {4}},
        {"fleet_#%i", {4}},
        {"fleet_transporter_#%i", {4}},
        {"fleet_amphibious_#%i", {4}},
        {"unit_replacement_title", {L"Arland Infantry 1"}},
        {"%.2f_pp", {12.5}},
        {"%.0f_pp", {12.5}},
        {"research_invest_hint_not_enough_pp", {15.0}},
        {"purchase_buy_hint_not_enough_pp", {15.0, 2.5}},
        {"%s_(%i_/_%i)", {L"Hale", 3, 2}},
        {"pref_delay_%.1f", {2.5}},
        {"pref_delay_%.2f", {0.05}},
        {"pref_delay_%.3f", {0.125}},
        {"combatresult_no_losses_%s", {L"Arland Infantry 1"}},
        {"combatresult_holds_%s", {L"Arland Infantry 1"}},
        {"combatresult_air_defender_escapes_%s", {L"Arland Fighter 1"}},
        {"combatresult_air_defender_destroyed_%s", {L"Arland Fighter 1"}},
        {"report_bombardment_land_unit_opening", {L"Arland Bomber 1", L"Arland", L"Borvia Infantry 1", L"Borvia", 4, 5}},
        {"report_bombardment_naval_unit", {L"Cruiser", L"Borvia Cruiser 1", L"Fleet 1", L"Borvia", 1.0}},
        {"report_strategic_bombardment_defence", {L"Hale", 4, 5, L"Arland Bomber 1", L"Arland", 3}},
        {"report_strategic_bombardment_attack", {L"Hale", 4, 5, L"Borvia", L"Arland Bomber 1", 3}},
        {"report_strategic_bomber_losses", {L"Arland Bomber 1", 2}},
        {"report_sea_bombardment_opening", {L"Arland Bomber 1", L"Arland", L"North Sea"}},
        {"seabattle_status_ship_spent", {L"Arland 1"}},
        {"pref_visibility_%i_hexes", {3}},
        {"save_overwrite_question_%s", {L"t1"}},
        {"reports_count", {2, 3}},
        {"diplomacy_declare_war_on_country_question", {L"Denmark"}},
        {"diplomacy_declare_war_result_title", {L"Denmark"}},
        {"diplomacy_elections_in_country_title", {L"Italy"}},
        {"diplomacy_elections_in_country", {L"Italy"}},
        {"diplomacy_change_orientation_of_country_title", {L"Italy"}},
        {"diplomacy_change_orientation_of_country", {L"Italy"}},
        {"units_mgr_units_list_for_country_%s", {L"Germany"}},
        {"units_mgr_units_list_avail_in_%i_turns", {2}},
        {"hex_check_sea_hex_%i_%i_holds_a_unit", {2, 3}},
        {"hex_check_hex_%i_%i_holds_%s_of_%s_placed_at_%i_%i", {5, 2, L"Stray Corps", L"Borvia", 4, 0}},
        {"unknown_unit_type_%i_for_%s_id_%i", {7, L"Guards", 3}},
        {"raiders_activity_in_%s", {L"North Sea"}},
        {"developer_event_%i_not_found", {1000}},
        {"fleets_cargo_commander_%s", {L"Rommel"}},
        {"fleets_cargo_%s_strength_%.2f_level_%d_%s", {L"Arland Infantry 1", 7.5, 2, L"no commander"}},
        {"reports_date_turn", {L"1-September-1939", 3}},
        {"reports_date_turn_tall", {L"1-September-1939", 3}},
        {"save_game_name_too_long", {54, L"A long name"}},
        {"critical:_could_not_resolve_operand_at_line_%i_method_%s", {4, L"Game.GetTurn"}},
        {"loading_gui_coordinates_from_%s_failed", {L"data\\GUI_800x600.csv"}},
        {"load_error:_%s_line_%i,_field_%s:_%s", {L"data\\save\\t1\\losses.csv", 3, L"Country ID", L"7 is outside 1 to 3"}},
    };
    for (const auto& format : kFormats) {
        // Stops before at(), which throws for an absent key and would hide which format was meant.
        ASSERT_TRUE(english.contains(format.key)) << format.key;
        // Starts as false so that the check below passes only if FormatArgs itself reports
        // success.
        bool ok = false;
        const std::wstring shown = FormatArgs(english.at(format.key), format.args, &ok);
        EXPECT_TRUE(ok) << format.key;
        // A percent sign left in the result means a placeholder was not filled. The sample
        // arguments contain none, so it could only come from the format. For the same reason, a
        // text that is meant to show a percent sign cannot have a row in this table.
        EXPECT_EQ(shown.find(L'%'), std::wstring::npos) << format.key;
    }
    // A table's error reads the same whether or not a string base is loaded.
    EXPECT_EQ(english.at(std::string(kTableErrorKey)), kTableErrorEnglish);
}

namespace {

// The calls whose texts a person reads: message boxes, text dialogs, the controls' texts and hints, the
// status line, and the fatal error's line (the last line of the log and of `brv`).
const char* const kShownTextCalls[] = {
    "ShowMessageBox", "OpenTextDialog", "warningBox", "ShowWarningBox", "OpenScreenMessageBox", "cDialogTekstowy",
    "CreateLayoutStatic", "CreateLayoutButton", "CreateLayoutRadioButton", "CreateLayoutCheckBox",
    "CreateLayoutEditBox", "CreateLabelledValueBox", "SetColumns", "SetHint", "SetText", "SetControlText", "AddRow",
    "AddItem", "PostInfoMessage", "ShowStatusLine", "FatalExit"};

// The load's fatal lines about the scenario and save tables name file, line and field in the string base's frame
// (map/load_errors.cpp) filled with the readers' own English problems; the readers' files are left out of the
// fatal lines' check until those problems move into the string base.
const char* const kLoadErrorFiles[] = {
    "map/cities.cpp", "map/city_graph.cpp", "map/hex_map.cpp", "map/load_checks.cpp", "map/map_file.cpp",
    "map/sea_graph.cpp", "countries/relations.cpp", "countries/scenario_constants.cpp",
    "units/unit_transport.cpp", "units/unit_world.cpp", "game/game_load.cpp", "game/pbem_registry.cpp",
    "game/report_log.cpp", "game/whole_game_check.cpp", "events/event_manager.cpp", "files/",
    "framework/gui_layout.cpp",
    // A string base that cannot be read is said in English at the start: there is no other text to say it with.
    "shell/startup.cpp"};

// Matches by prefix, so "files/" covers everything in that folder while "map/cities.cpp" names a
// single file. The path must be relative to the source root and use forward slashes, as
// ShownTextFaults builds it.
bool IsLoadErrorFile(const std::string& relative) {
    return std::any_of(std::begin(kLoadErrorFiles), std::end(kLoadErrorFiles),
                       [&](const char* file) { return relative.starts_with(file); });
}

// The text between the call's parentheses; string and character literals may hold parentheses.
std::string CallArguments(const std::string& source, size_t open) {
    // `open` must be the index of the call's own opening parenthesis. That one raises the depth to
    // 1, nested calls raise it further, and the parenthesis that brings it back to 0 ends the
    // arguments.
    int depth = 0;
    for (size_t at = open; at < source.size(); ++at) {
        const char c = source[at];
        if (c == '"' || c == '\'') {
            // Jumps over a literal, and over the character behind a backslash, so an escaped quote
            // does not end it. The loop stops on the closing quote and the outer loop then steps
            // past it; otherwise the closing quote would be taken for the start of another
            // literal.
            for (++at; at < source.size() && source[at] != c; ++at)
                if (source[at] == '\\') ++at;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            // Leaves out both outer parentheses: open + 1 is the first character inside, and the
            // length stops just before the closing one.
            return source.substr(open + 1, at - open - 1);
        }
    }
    // Reached when the call never closes. The empty result holds no literals, so such a call
    // yields no faults.
    return {};
}

// The cast matters: isalnum is undefined for negative values, and a byte of a UTF-8 character can
// be negative where char is signed.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A wide literal that holds words once its format placeholders and escapes are taken out.
bool HoldsWords(const std::string& literal) {
    // Counts letters standing next to each other; two in a row make a word. "Turn %i" is decided
    // at "Tu", while in "%ix%i" the lone x reaches 1 and the next placeholder resets it.
    int run = 0;
    for (size_t at = 0; at < literal.size(); ++at) {
        const char c = literal[at];
        // The literal is in its source spelling, where a line break is a backslash and an n. Both
        // are skipped, so the n cannot join the letters behind it to form a word.
        if (c == '\\') {
            ++at;
            run = 0;
        } else if (c == '%') {
            // Flags, width, precision, a length letter, then the conversion.
            for (++at; at < literal.size() && std::strchr("-+ #0123456789.", literal[at]); ++at) {
            }
            // Leaves `at` on the conversion letter, which the outer loop's increment then passes.
            // In "%ls" the l is stepped over here and the s by the loop; in "%.2f" the inner loop
            // takes ".2" and the f is passed. Without this, placeholder letters would count as
            // text.
            if (at < literal.size() && literal[at] == 'l') ++at;
            run = 0;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // Returns at the second adjacent letter, since one word is enough to make the literal
            // a text of its own.
            if (++run == 2) return true;
        } else {
            run = 0;
        }
    }
    return false;
}

// The texts of the literals that start with `opening` (L" or a lookup's call), not part of a longer name.
std::vector<std::string> Literals(const std::string& text, const std::string& opening) {
    // The result keeps the literals in the order they occur, and an empty literal gives an empty
    // string.
    std::vector<std::string> found;
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        // Tells Text(" from the end of LookupText(", so searching for both openings does not
        // collect one key twice. LookedUpKeys has no such test.
        if (at > 0 && IsIdentifierChar(text[at - 1])) continue;
        std::string literal;
        for (size_t c = at + opening.size(); c < text.size() && text[c] != '"'; ++c) {
            // Keeps the backslash and takes the next character with it, so an escaped quote stays
            // inside the literal. The text comes out as written in the source, which is the form
            // HoldsWords expects.
            if (text[c] == '\\' && c + 1 < text.size()) literal += text[c++];
            literal += text[c];
        }
        found.push_back(literal);
    }
    return found;
}

// Every place where a shown text is a literal of its own or a key without an English text.
std::vector<std::string> ShownTextFaults(const std::map<std::string, std::wstring>& english) {
    // Finds each listed call in the sources, cuts out its arguments and checks them in two ways:
    // wide literals for words, and looked-up keys for an English text. Faults are collected rather
    // than asserted, so a single run names them all.
    std::vector<std::string> faults;
    for (const char* folder : {"kit", "platform", "framework", "map", "countries", "units", "files", "game", "ai",
                               "events", "gui", "ui", "shell", "tools/brv"}) {
        // Reads only the files directly in the folder, so a new source folder, or a subfolder,
        // must be added to the list above to be checked.
        for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / folder)) {
            const std::string name = entry.path().filename().string();
            // Headers count here, unlike in LookedUpKeys, because inline functions can show texts
            // too.
            if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
            const std::string relative = std::string(folder) + "/" + name;
            const std::string source = ReadBytes(entry.path().string());
            for (const std::string call : kShownTextCalls) {
                // Lifts only the fatal line's check for these files. Their other calls, such as a
                // message box, are still examined.
                if (call == "FatalExit" && IsLoadErrorFile(relative)) continue;
                // The parenthesis must follow the name directly. Declarations and definitions
                // match as well, but they are reported only if their parameter list holds a
                // literal with words or a raw key, for example as a default value.
                for (size_t at = source.find(call + "("); at != std::string::npos; at = source.find(call + "(", at + 1)) {
                    // Skips a name that merely ends in a listed one. A member call such as
                    // box->SetText( still counts, because '>' is not part of an identifier.
                    if (at > 0 && IsIdentifierChar(source[at - 1])) continue;
                    // The offset is that of the parenthesis itself: for SetHint( found at 40, the
                    // name's 7 characters put it at 47.
                    const std::string arguments = CallArguments(source, at + call.size());
                    // The place is the number of newlines before the call plus one, so a call
                    // after 11 newlines is reported as ":12" behind the file's path.
                    const std::string where =
                        relative + ":" + std::to_string(std::count(source.begin(), source.begin() + long(at), '\n') + 1) +
                        " " + call + ": ";
                    // The arguments include nested calls, so SetText(Format(L"Turn %i", n)) is
                    // found although the literal is not passed to SetText directly. A literal
                    // without words, like L"%i : 1", needs no translation and passes.
                    for (const std::string& literal : Literals(arguments, "L\""))
                        if (HoldsWords(literal)) faults.push_back(where + "a text of its own: " + literal);
                    std::vector<std::string> keys;
                    // Gathers the keys written as literals inside the call; a key held in a
                    // variable is left to the test of all keys.
                    for (const char* lookup : {"LookupText(\"", "Text(\"", "Key(\""})
                        for (const std::string& key : Literals(arguments, lookup)) keys.push_back(key);
                    for (const std::string& key : keys) {
                        const auto text = english.find(key);
                        // Lets "-", "%i/%i" and "autosave" equal their own text. They must still
                        // be in the map, because the test for a missing key does not ask for this
                        // flag.
                        const bool ownText = std::find(std::begin(kKeysThatAreTheirText), std::end(kKeysThatAreTheirText),
                                                       key) != std::end(kKeysThatAreTheirText);
                        // The order matters: the missing key is ruled out first, so text->second
                        // is read only from a real entry.
                        if (text == english.end() || (!ownText && text->second == std::wstring(key.begin(), key.end())))
                            faults.push_back(where + "a raw key: " + key);
                    }
                }
            }
        }
    }
    return faults;
}

}  // namespace

// Joins the faults into one message, one per row, so a failure shows every place to change at
// once.
TEST(EnglishTexts, ShownTextsComeFromTheStringBase) {
    const std::vector<std::string> faults = ShownTextFaults(English());
    std::string list;
    for (const std::string& fault : faults) list += fault + "\n";
    EXPECT_TRUE(faults.empty()) << list;
}

// The test above passes when no faults are found, which would also happen if its helpers
// recognised nothing. This one feeds them known input, so that an empty list of faults means
// something.
TEST(EnglishTexts, TheShownTextsCheckFindsLiteralsAndRawKeys) {
    // The literals are given in source spelling: the doubled backslash in one row stands for a
    // backslash and an n, which must not count as a word.
    const struct {
        const char* literal;
        bool words;
    } kLiterals[] = {
        {"", false}, {"-", false}, {"%i : 1", false}, {"%.0f%%", false}, {"#%02X%02X%02X", false},
        {"%s;%i-%i-%i\\n", false}, {"DBG WARNING", true}, {"Turn %i", true}, {"Blad otwarcia pliku!", true},
        {"%s (strength: %.2f)", true},
    };
    for (const auto& literal : kLiterals) EXPECT_EQ(HoldsWords(literal.literal), literal.words) << literal.literal;
    // The 3 is the index of the parenthesis after "Box". The brackets inside the "(%i)" literal
    // must not change the depth, and the " + 1" behind the call must not be returned.
    EXPECT_EQ(CallArguments("Box(Format(L\"(%i)\", n), Text(\"k\")) + 1", 3), "Format(L\"(%i)\", n), Text(\"k\")");
}

// The README walks a newcomer into a game by the buttons' own texts, and says where the hidden unit panel opens.
TEST(EnglishTexts, TheReadmeNamesTheButtonsThatStartAGameAsTheyRead) {
    // The button texts come from the language file, so renaming a button there fails this test
    // until the README follows.
    const std::map<std::string, std::wstring> english = English();
    const std::string readme = ReadBytes(std::string(BRV_SOURCE_DIR) + "/README.md");
    // The README is held as raw bytes, so the wide text is encoded as UTF-8 before the search. The
    // match is exact, including case and blanks: a phrase wrapped over two rows of the README is
    // not found.
    auto says = [&](const std::wstring& text) { return readme.find(EncodeUtf8(text)) != std::string::npos; };
    for (const char* key : {"scenario_new_game_start", "scenario_settings_ok"}) {
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_TRUE(says(L"press " + english.at(key))) << key;
    }
    // Also catches longer phrases that begin this way, since any occurrence of these characters
    // counts.
    EXPECT_FALSE(says(L"press OK")) << "no button that starts a game reads OK";
    // The sentence is repeated here word for word, so rewording it in the README means changing it
    // here as well.
    EXPECT_TRUE(says(L"The unit panel starts hidden: the icon at the top left"));
}
