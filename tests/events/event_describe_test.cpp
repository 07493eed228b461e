// The description export's texts: effects, options, condition shapes and whole events, and its files.
#include <gtest/gtest.h>

#include <filesystem>

#include "countries/country.h"
#include "countries/country_list.h"
#include "events/event_file.h"
#include "events/event_manager.h"
#include "framework/string_base.h"
#include "game_test_support.h"

namespace {

sEventEffect Effect(const wchar_t* method, std::vector<double> params, std::vector<std::wstring> texts = {}) {
    sEventEffect effect;
    effect.method = method;
    effect.line = 12;
    for (size_t k = 0; k < params.size(); ++k) effect.param[k] = params[k];
    for (size_t k = 0; k < texts.size(); ++k) effect.paramString[k] = texts[k];
    return effect;
}

}  // namespace

TEST(EventDescribe, Effects) {
    const double unset = kEventUnsetReal;
    const struct {
        sEventEffect effect;
        const wchar_t* text;
    } cases[] = {
        {Effect(L"Hex.AddRailroads", {}), L"Hex.AddRailroads()  #line: 12\n"},
        {Effect(L"City.SetType", {3, 7.6}, {L"Rome"}), L"City.SetType(3, 8, \"Rome\")  #line: 12\n"},
        {Effect(L"Flag.SetValue", {3, unset, 5}), L"Flag.SetValue(3)  #line: 12\n"},
        {Effect(L"Commander.AddNew", {}, {L"A", L"", L"C"}), L"Commander.AddNew(\"A\")  #line: 12\n"},
        {Effect(L"Country.SetAICarrierTargetsPriorities", {1, 2, 3, 4, 5, 6, 7, 8, 9, -0.4}),
         L"Country.SetAICarrierTargetsPriorities(1, 2, 3, 4, 5, 6, 7, 8, 9, -0)  #line: 12\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.effect.Describe(), c.text);
}

TEST(EventDescribe, OptionsAndConditionShapes) {
    sEventOption option;
    option.optionID = 2;
    option.chanceAI = 30;
    option.title = L"Yes";
    option.tooltip = L"Tip";
    option.effects.push_back(Effect(L"Hex.AddRailroads", {}));
    EXPECT_EQ(option.Describe(),
              L"\n----------\nOption: Yes\nTooltip: Tip\nID: 2\nAI chance: 30%\nEffects:\nHex.AddRailroads()  #line: 12\n");

    const struct {
        std::string xml;
        const wchar_t* text;
    } cases[] = {
        {"<and/>", L"\n"},
        // Two expressions and a nested `or`: the nested group first, then the AND separator, then the names.
        {"<and><expression><leftOperand method=\"A\"/></expression><or><expression><leftOperand method=\"C\"/>"
         "</expression><expression><leftOperand method=\"D\"/></expression></or><expression><leftOperand "
         "method=\"B\"/></expression></and>",
         L"C\n  OR\n  D\n\nAND\nA\nAND\nB\n"},
        {"<or><and><and><expression><leftOperand method=\"E\"/></expression></and></and></or>", L"E\n\n  AND\n  \n\nOR\n\n"},
    };
    for (const auto& c : cases) {
        sConditionGroup group;
        ASSERT_TRUE(ParseConditionText(c.xml, group)) << c.xml;
        std::wstring indent;
        EXPECT_EQ(group.Describe(indent), c.text) << c.xml;
        EXPECT_EQ(indent, L"");
    }
}

TEST(EventDescribe, TheEventHeaderLooksTheTitleUpWithoutAddingIt) {
    cCountryList countries;
    cCountry record;
    record.id = 1;
    record.name = L"Arland";
    countries.AppendCopyOf(record);
    sEvent event;
    event.eventID = 4;
    event.countryID = 1;
    event.visibleByPlayer = 1;
    event.oneTimeChecking = 0;
    event.title = L"a title nobody keyed";
    const size_t keys = gStringBase.Size();
    EXPECT_EQ(event.Describe(countries),
              L"\n-------------------------------------------------\nTitle: a title nobody keyed (a title nobody keyed)\n"
              L"ID: 4\nCountry: Arland (ID = 1)\nVisible by player: Yes\nOne time checking only: No\n"
              L"Time of possible occurence: all the time\n\nConditions:\n\n\n\n");
    EXPECT_EQ(gStringBase.Size(), keys);
    event.beginDate = {1, 6, 1940};
    event.countryID = 9;  // names no country: an empty name
    EXPECT_NE(event.Describe(countries).find(L"Country:  (ID = 9)\n"), std::wstring::npos);
    EXPECT_NE(event.Describe(countries).find(L"Time of possible occurence: 1-6-1940 to -2147483647-"), std::wstring::npos);
}

TEST(EventDescribe, FileNamesAndAFileThatCannotBeCreated) {
    const struct {
        const char* listed;
        const char* file;
    } cases[] = {
        {"data\\scenarios\\S\\events\\politics.xml", "politics.txt"},
        {"data/scenarios/S/Big.XML", "Big.txt"},
        {"data\\x", "x.txt"},
        {"data\\.xml", ".txt"},
        {"data\\a.xml.bak", "a.xml.bak.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescriptionFileName(c.listed), c.file) << c.listed;

    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    folder.Put("data/scenarios/S/a.xml", ReadBytes(TestData("events/describe.xml")));
    // The same events under other IDs: an ID is given once.
    std::string other = ReadBytes(TestData("events/describe.xml"));
    for (size_t at = 0; (at = other.find("eventID=\"", at)) != std::string::npos; at += 10) other.insert(at + 9, "10");
    folder.Put("data/scenarios/S/b.xml", other);
    folder.Put("data/scenarios/S/event_files.txt", "data\\scenarios\\S\\a.xml\r\ndata\\scenarios\\S\\b.xml\r\n");
    cEventManager manager;
    manager.InitFromFiles("S");
    manager.Validate();
    manager.LoadAll(2);
    folder.MakeFolder("out/a.txt");  // a folder where the first file should go
    cCountryList countries;
    auto written = manager.WriteEventDescriptions(folder.Path("out"), countries);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].file, "b.txt");
    EXPECT_EQ(written[0].events, 2);
    EXPECT_TRUE(log.Contains(L"could not be created; the events of data\\scenarios\\S\\a.xml are not described"));
}
