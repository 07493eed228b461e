// The combat result dialog: its countdown (closing, pausing, waiting for a click), the title by kind, the
// flags, the row of icons, and the side blocks formatted safely from the player's language file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_memo.h"
#include "ui/combat_result_dialog.h"
#include "ui/program_host.h"

namespace {

using CombatResult = DialogFixture;

// The two summaries end in a line break and the details do not, because a side block joins them
// directly. Tests change single fields and leave the rest at their defaults.
sCombatResult Record() {
    sCombatResult record;
    record.attackerText = L"We attacked\n";
    record.attackerLosses = 1.25f;
    record.attackerDetails = L"Armour 10%";
    record.defenderText = L"They held\n";
    record.defenderLosses = 3.5f;
    record.defenderDetails = L"Terrain 20%";
    return record;
}

std::wstring TextOf(cDialog& dialog, int id) {
    if (auto* label = dynamic_cast<CDXUTStatic*>(dialog.FindControlById(id))) return label->GetText();
    if (auto* memo = dynamic_cast<CDXUTMemo*>(dialog.FindControlById(id))) return memo->GetText();
    return L"<none>";
}

}  // namespace

TEST_F(CombatResult, ClosesAfterItsDelayUnlessPaused) {
    cProgramHost host;
    // The constructor takes milliseconds while the countdown advances in seconds: 1500 less half a
    // second leaves the 1.0 s expected below.
    auto* dialog = Open(new cDialogWynikuWalki(Record(), 1500.0f));
    // Whether the dialog is open is asked by serial, so the question never goes through a pointer
    // to a dialog that may have closed.
    const uint64_t serial = dialog->Serial();
    host.AdvanceTopDialogCountdown(0.5f);
    EXPECT_EQ(TextOf(*dialog, 917), L"Closing in 1.0 s");
    Key(*dialog, ' ');
    EXPECT_EQ(TextOf(*dialog, 918), gStringBase.LookupText("combat_result_resume"));
    EXPECT_EQ(gHint.text, gStringBase.LookupText("combat_result_resume_hint")) << "the new hint shows at once";
    // Ten seconds of frames, far beyond the one second left, so a countdown that still ran would
    // close the dialog.
    for (int frame = 0; frame < 100; ++frame) host.AdvanceTopDialogCountdown(0.1f);
    ASSERT_TRUE(IsDialogSerialOpen(serial)) << "paused";
    EXPECT_EQ(dialog->CountdownSeconds(), 1.0f) << "the time left is kept";
    // The pause came from the space key and the resume comes from the button, so both ways of
    // switching are exercised.
    Click(*dialog, 918);
    EXPECT_EQ(TextOf(*dialog, 918), gStringBase.LookupText("combat_result_pause"));
    // Half of the remaining second must leave the dialog open and the next half must close it.
    // These steps are exact in binary floating point, so no rounding blurs the limit.
    host.AdvanceTopDialogCountdown(0.5f);
    ASSERT_TRUE(IsDialogSerialOpen(serial));
    host.AdvanceTopDialogCountdown(0.5f);
    EXPECT_FALSE(IsDialogSerialOpen(serial)) << "1.5 s of running frames";
}

TEST_F(CombatResult, ANegativeDelayWaitsForTheClick) {
    cProgramHost host;
    auto* dialog = Open(new cDialogWynikuWalki(Record(), -1.0f));
    const uint64_t serial = dialog->Serial();
    // The countdown is stopped from the start, without a pause. Fifty seconds of frames before the
    // space key and fifty after it must change nothing.
    EXPECT_TRUE(dialog->CountdownStopped());
    for (int frame = 0; frame < 50; ++frame) host.AdvanceTopDialogCountdown(1.0f);
    Key(*dialog, ' ');  // its pause button restarts nothing
    for (int frame = 0; frame < 50; ++frame) host.AdvanceTopDialogCountdown(1.0f);
    ASSERT_TRUE(IsDialogSerialOpen(serial));
    EXPECT_EQ(TextOf(*dialog, 917), gStringBase.LookupText("combatresult_waiting_for_click"));
    Click(*dialog, 919);
    EXPECT_FALSE(IsDialogSerialOpen(serial));
}

TEST_F(CombatResult, EnterAndEscapeClose) {
    // 13 is Enter and 27 is Escape. No frame advances the 5000 ms countdown here, so only the key
    // can have closed the dialog.
    for (unsigned key : {13u, 27u}) {
        auto* dialog = Open(new cDialogWynikuWalki(Record(), 5000.0f));
        Key(*dialog, key);
        EXPECT_TRUE(gOpenDialogs.empty()) << key;
        // Clears away the closed dialog before the next round opens its own.
        DestroyRetiredDialogs();
    }
}

TEST_F(CombatResult, TitleByKind) {
    // 0, 4 and 9 have titles of their own; 10 and -1 lie just outside on either side and must fall
    // back to the unknown title.
    const struct {
        int kind;
        const char* key;
    } cases[] = {{0, "combatresult_land_battle_title"},
                 {4, "combatresult_nuclear_title"},
                 {9, "combatresult_carrier_airstrike_sea_zone_title"},
                 {10, "combatresult_unknown_battle_title"},
                 {-1, "combatresult_unknown_battle_title"}};
    for (const auto& c : cases) {
        sCombatResult record = Record();
        record.kind = c.kind;
        // Built on the stack and never opened: the controls and their texts are there as soon as
        // the constructor returns.
        cDialogWynikuWalki dialog(record, -1.0f);
        EXPECT_EQ(TextOf(dialog, 902), gStringBase.LookupText(c.key)) << c.kind;
    }
}

TEST_F(CombatResult, FlagsOnlyForCountries) {
    // Country 0 counts as no country just as -1 does, so the second case expects neither flag. The
    // first case has a flag on one side only, which shows that each side is decided by itself.
    const struct {
        int attacker, defender;
        bool attackerFlag, defenderFlag;
    } cases[] = {{-1, 2, false, true}, {0, -1, false, false}, {3, 1, true, true}};
    for (const auto& c : cases) {
        sCombatResult record = Record();
        record.attackerCountry = c.attacker;
        record.defenderCountry = c.defender;
        cDialogWynikuWalki dialog(record, -1.0f);
        EXPECT_EQ(dialog.FindControlById(903) != nullptr, c.attackerFlag) << c.attacker;
        EXPECT_EQ(dialog.FindControlById(910) != nullptr, c.defenderFlag) << c.defender;
    }
}

TEST_F(CombatResult, IconsInTheirRow) {
    // The memos' layout rectangles: 907 at (286, 104) 190 high, 914 at (286, 344) 190 high.
    struct sIcon {
        int id, x, y;
    };
    // Icons are packed from the left, not given fixed places: the city icon stands at 356 as
    // second in its row but at 456 when it is fourth. The first step is 70 pixels and later ones
    // are 50. The killed attacker's icon, 7500, sits apart at y 247 and takes no place in the
    // lower row.
    const struct {
        const char* what;
        std::vector<const char*> flags;
        std::vector<sIcon> icons;
    } cases[] = {
        {"none", {}, {}},
        {"ships alone start the row", {"naval"}, {{7506, 286, 567}}},
        {"killed and city", {"defenderKilled", "city"}, {{7501, 286, 567}, {7504, 356, 567}}},
        {"all",
         {"attackerKilled", "defenderKilled", "surrendered", "retreated", "city", "port", "naval"},
         {{7500, 286, 247}, {7501, 286, 567}, {7502, 356, 567}, {7503, 406, 567}, {7504, 456, 567},
          {7505, 506, 567}, {7506, 556, 567}}},
    };
    for (const auto& c : cases) {
        sCombatResult record = Record();
        // Each name becomes a std::string so that == compares characters, not pointers. A misspelt
        // name would set nothing and show up as a wrong icon count.
        for (std::string flag : c.flags) {
            if (flag == "attackerKilled") record.attackerKilled = true;
            if (flag == "defenderKilled") record.defenderKilled = true;
            if (flag == "surrendered") record.defenderSurrendered = true;
            if (flag == "retreated") record.defenderRetreated = true;
            if (flag == "city") record.cityAffected = true;
            if (flag == "port") record.portAffected = true;
            if (flag == "naval") record.navalUnitsAffected = true;
        }
        cDialogWynikuWalki dialog(record, -1.0f);
        std::vector<int> present;
        // Looks for all seven IDs, so an icon that should be absent is counted too. An equal
        // count, with each expected icon found below, proves the set exact.
        for (int id = 7500; id <= 7506; ++id)
            if (dialog.FindControlById(id)) present.push_back(id);
        ASSERT_EQ(present.size(), c.icons.size()) << c.what;
        for (const sIcon& icon : c.icons) {
            auto* image = dynamic_cast<CDXUTImage*>(dialog.FindControlById(icon.id));
            ASSERT_NE(image, nullptr) << c.what << " " << icon.id;
            EXPECT_EQ(image->GetX(), icon.x) << c.what << " " << icon.id;
            EXPECT_EQ(image->GetY(), icon.y) << c.what << " " << icon.id;
            EXPECT_EQ(image->GetWidth(), 40);
            EXPECT_TRUE(image->IsEnabled()) << "so that its hint shows";
            EXPECT_NE(image->GetHint(), nullptr);
            // Its 60-pixel cell of the skin's icon column.
            const int row = icon.id == 7500 ? 0 : icon.id - 7501;
            EXPECT_EQ(image->GetSourceRect().left, 380);
            EXPECT_EQ(image->GetSourceRect().top, 150 + 60 * row);
            EXPECT_EQ(image->GetSourceRect().bottom, 210 + 60 * row);
        }
    }
}

TEST_F(CombatResult, SideBlocksAreFormattedAndBounded) {
    // A summary says the side's losses itself: the general line is not said twice. A side without one
    // gets the general line.
    sCombatResult record = Record();
    // Only the defender loses the summary, so one dialog shows both forms: the attacker's 1.25
    // stays unsaid, while the defender's 3.5 appears with two decimals.
    record.defenderText.clear();
    cDialogWynikuWalki dialog(record, -1.0f);
    EXPECT_EQ(TextOf(dialog, 907), L"We attacked\nArmour 10%");
    EXPECT_EQ(TextOf(dialog, 914), L"Losses: 3.50\nTerrain 20%");
    // 20000 characters are meant to overrun the block. The limit is in bytes at two per character,
    // with one place held back, so the text is cut to that length.
    const std::wstring block = cDialogWynikuWalki::SideBlock(std::wstring(20000, L'a'), 1.0f, L"");
    EXPECT_EQ(block.size(), cDialogWynikuWalki::kBlockBytes / 2 - 1);
}

TEST_F(CombatResult, ALanguageTextWithOtherConversionsIsShownAsItStands) {
    TempDir dir;
    std::string bytes;
    // The losses are a float, which neither %i nor %s can take; passing it to such a format would
    // be undefined behaviour.
    ASSERT_TRUE(WriteStringBase({{"combat_result_main", L"%i units, %s lost"}}, bytes));
    WriteBytes(dir / "lang_ENG.db", bytes);
    // The digest must match the replacement file before Load is called, as for the shipped one.
    cStringBase::SetExpectedDigest(Md5Hex(bytes));
    ASSERT_TRUE(gStringBase.Load(dir / "lang_LANGID.db", true));
    // Declared outside the block so that it is compared only after the shipped texts are back.
    std::wstring shown;
    {
        CapturedLog log;
        // The details are missing from the expected text: after a mismatch the block is the
        // language text alone, with its conversions unfilled.
        shown = cDialogWynikuWalki::SideBlock(L"", 2.0f, L"details");
        EXPECT_TRUE(log.Contains(L"WARNING")) << "one line tells of the mismatch";
    }
    // The shipped texts again.
    const std::string db = ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db");
    cStringBase::SetExpectedDigest(Md5Hex(db));
    ASSERT_TRUE(gStringBase.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true));
    EXPECT_EQ(shown, L"%i units, %s lost");
}
