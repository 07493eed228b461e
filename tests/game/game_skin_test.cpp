// A units skin chosen while a game runs brings each country's own unit sheet and the colours of the scenario
// and of the skin: the game installs the skin loader's hooks for its lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country_texture.h"
#include "files/game_folders.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "game_fixture.h"

#include "kit/poison.h"

namespace {

// The loader the game keeps while it lives: each unit sheet asked for is recorded and gets a handle.
struct sRecordedSheets {
    std::vector<std::wstring> paths;
    CountryTextureLoader previousLoader;
    CountryTextureReleaser previousReleaser;
    sRecordedSheets() {
        previousLoader = SetCountryTextureLoader([this](const std::wstring& path, eCountryPicture kind) {
            if (kind == eCountryPicture::kUnitSheet) paths.push_back(path);
            return TextureHandle{7};
        });
        previousReleaser = SetCountryTextureReleaser([](TextureHandle) {});
    }
    ~sRecordedSheets() {
        SetCountryTextureLoader(std::move(previousLoader));
        SetCountryTextureReleaser(std::move(previousReleaser));
    }
};

}  // namespace

TEST(GameSkin, AUnitsSkinChosenInTheGameReloadsTheUnitSheetsAndTheColours) {
    sRecordedSheets sheets;
    const std::wstring previousSkin = gUnitsSkin;
    {
        sCodeGame g;
        ASSERT_TRUE(gSkinGameHooks.loadCountryUnitSheets);
        ASSERT_TRUE(gSkinGameHooks.reloadCountryColours);
        g->folderPattern = MakeFolderPattern(eGameFolder::kScenarios, L"Fix");
        // The scenario's colours (fields 4 and 5), and the skin's own for Borvia (fields 3 and 4) after its
        // version line; the skin's row of 3 fields ends its file.
        g.folder.Put("data/scenarios/Fix/countries.csv",
                     "#ID;IsActive?;Name;Color1;Color2\r\n1;1;Arland;FF112233;FF445566\r\n2;1;Borvia;FF000001;FF000002\r\n");
        g.folder.Put("data/gfx/[UnitsSkin]Grey/countries.csv",
                     "Game version;1\r\n2;Borvia;FFAABBCC;FFDDEEFF\r\n3;Placeholder;FF999999\r\n1;Arland;FF000000;FF000000\r\n");
        g.folder.Put("data/gfx/[UnitsSkin]Grey/units_Arland.png", "not read: the recorder serves it");
        gUnitsSkin = L"Grey";
        sheets.paths.clear();
        gSkinGameHooks.loadCountryUnitSheets();
        gSkinGameHooks.reloadCountryColours(UnitsSkinFolder(L"Grey"));
        EXPECT_EQ(sheets.paths, std::vector<std::wstring>{L"data\\gfx\\[UnitsSkin]Grey\\units_Arland.png"});
        EXPECT_TRUE(g->CountryById(1)->unitSkinTexture.IsSet());
        EXPECT_FALSE(g->CountryById(2)->unitSkinTexture.IsSet()) << "Borvia has no sheet of its own in the skin";
        EXPECT_EQ(g->CountryById(1)->colors[0], 0xFF112233u);
        EXPECT_EQ(g->CountryById(1)->colors[1], 0xFF445566u);
        EXPECT_EQ(g->CountryById(2)->colors[0], 0xFFAABBCCu);
        EXPECT_EQ(g->CountryById(2)->colors[1], 0xFFDDEEFFu);
    }
    gUnitsSkin = previousSkin;
    EXPECT_FALSE(gSkinGameHooks.loadCountryUnitSheets) << "no game, no hooks";
    EXPECT_FALSE(gSkinGameHooks.reloadCountryColours);
}
