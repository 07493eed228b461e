// The relations and losses matrix: war flags, losses and their shares, bad IDs, relations.csv and losses.csv.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "countries/relations.h"
#include "files/country_files.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Keeps the log's order and drops the other lines, so a test can compare the whole list at once:
// an extra line, a missing one or two in the wrong order all fail.
std::vector<std::wstring> LinesStartingWith(const CapturedLog& log, std::wstring_view prefix) {
    std::vector<std::wstring> found;
    for (const auto& line : log.Lines())
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

// A scenario folder holding relations.csv and losses.csv.
struct MatrixFolder {
    // dir must stay declared ahead of pattern, because members are initialised in declaration
    // order and pattern's initialiser already asks dir for its path. The loader puts the file name
    // in place of %s.
    TempDir dir;
    std::wstring pattern = DecodeUtf8(dir.path().string()) + L"/%s";
    // An empty text writes no file at all, which is how a case asks for a missing file. A file
    // that exists but holds no bytes cannot be made this way.
    MatrixFolder(const std::string& relations, const std::string& losses) {
        if (!relations.empty()) WriteBytes(dir / "relations.csv", relations);
        if (!losses.empty()) WriteBytes(dir / "losses.csv", losses);
    }
};

const std::string kRelations =
    "#Relations matrix [0=peace, 1=war]\r\n"
    "#Country ID;Country Name;Relations with all countries [0=peace, 1=war]\r\n"
    "1;Arland;0;1;0;0\r\n"
    "2;Borvia;1;0;1;0\r\n"
    "\r\n"                     // an empty line is passed over
    "4;Dorn;0;0;1;0\r\n"        // rows in any order
    "3;Cestria;0;1;0;1\r\n";
// The row is the country that deals the losses and the column the one that suffers them: 1 dealt
// 12.5 to 2, and 2 dealt 7.25 to 1. Unlike in the relations, each row ends in a ';', which must
// not count as one more field.
const std::string kLosses =
    "#Losses matrix:\r\n"
    "#Country ID;Country Name;Casualties dealt against all countries\r\n"
    "1;Arland;0.000000;12.500000;0.000000;0.000000;\r\n"
    "2;Borvia;7.250000;0.000000;0.000000;0.000000;\r\n"
    "3;Cestria;0.000000;0.000000;0.000000;0.000000;\r\n"
    "4;Dorn;0.000000;0.000000;0.000000;0.000000;\r\n";

}  // namespace

TEST(Relations, WarFlagsOneDirectionAtATimeAndNeverWithItself) {
    cRelationsMatrix m;
    m.Reset(5);
    m.SetWar(2, 5, true);
    EXPECT_TRUE(m.IsAtWar(2, 5));
    EXPECT_FALSE(m.IsAtWar(5, 2));
    // A war with oneself is dropped silently here; the same thing in relations.csv ends the load.
    m.SetWar(3, 3, true);
    EXPECT_FALSE(m.IsAtWar(3, 3));

    // Ending every war of 2 clears both directions of its own wars only.
    m.SetWar(5, 2, true);
    m.SetWar(2, 4, true);
    m.SetWar(4, 2, true);
    m.EndAllWars(2);
    EXPECT_FALSE(m.IsAtWar(2, 5));
    EXPECT_FALSE(m.IsAtWar(5, 2));
    EXPECT_FALSE(m.IsAtWar(4, 2));
    // Only 5 holds a flag now. EndAllWars(2) goes by the wars 2 itself has, finds none, and so
    // leaves 5's flag standing. Code that starts a war must set both directions if ending it from
    // one side is to clear both.
    m.SetWar(5, 2, true);
    m.EndAllWars(2);
    EXPECT_TRUE(m.IsAtWar(5, 2));
}

// The first ID deals the losses and the second suffers them. A share is what one country dealt
// divided by everything the victim suffered: country 4 lost 30 to country 1 and 4 + 6 = 10 to
// country 2, so 30/40 = 0.75 and 10/40 = 0.25.
TEST(Relations, LossSharesOfTheLossesEachCountrySuffered) {
    cRelationsMatrix m;
    m.Reset(4);
    m.AddLosses(1, 4, 30.0f);
    m.AddLosses(2, 4, 4.0f);
    m.AddLosses(2, 4, 6.0f);
    m.AddLosses(4, 1, 5.0f);
    // Shares are stored results. AddLosses does not refresh them, so they stay 0 until
    // ComputeLossShares runs.
    EXPECT_FLOAT_EQ(m.GetLossShare(1, 4), 0.0f);  // nothing computed yet
    EXPECT_FLOAT_EQ(m.GetLosses(2, 4), 10.0f);
    EXPECT_FLOAT_EQ(m.GetLosses(4, 2), 0.0f);
    EXPECT_FLOAT_EQ(m.TotalLossesSuffered(4), 40.0f);
    m.ComputeLossShares();
    EXPECT_FLOAT_EQ(m.GetLossShare(1, 4), 0.75f);
    EXPECT_FLOAT_EQ(m.GetLossShare(2, 4), 0.25f);
    EXPECT_FLOAT_EQ(m.GetLossShare(4, 1), 1.0f);
    // Country 3 suffered nothing, so its shares must be a plain 0 and not the NaN that 0/0 would
    // give; a NaN fails this comparison.
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(m.GetLossShare(a, 3), 0.0f);
}

TEST(Relations, WarTestsOnIdsThatNameNoCountryAnswerNoWithAnErrorLine) {
    CapturedLog log;
    FatalAsException fatal;  // a fatal exit would throw here
    cRelationsMatrix m;
    m.Reset(3);
    m.SetWar(1, 2, true);
    // The four calls match the four expected lines in order. ID 0 has its own wording whichever
    // side it stands on, while an ID above the count or below 0 is quoted with the number of
    // countries.
    EXPECT_FALSE(m.IsAtWar(0, 2));
    EXPECT_FALSE(m.IsAtWar(1, 0));
    EXPECT_FALSE(m.IsAtWar(1, 4));
    EXPECT_FALSE(m.IsAtWar(-2, 1));
    EXPECT_EQ(LinesStartingWith(log, L"ERROR"),
              (std::vector<std::wstring>{
                  L"ERROR: Country ID parameter was 0 while checking relations",
                  L"ERROR: Country ID parameter was 0 while checking relations",
                  L"ERROR: country ID 4 names no country (3 countries) while checking relations",
                  L"ERROR: country ID -2 names no country (3 countries) while checking relations",
              }));
    // The refused questions must leave the stored flags as they were.
    EXPECT_TRUE(m.IsAtWar(1, 2));
}

// Unlike IsAtWar, which logs and answers false, these calls must not return on a bad ID.
// FatalAsException turns the exit into a FatalError, which lets one test go through all the cases
// on the same matrix.
TEST(Relations, ChangesAndLossQueriesOnBadIdsEndTheProgram) {
    FatalAsException fatal;
    cRelationsMatrix m;
    m.Reset(3);
    struct Case {
        std::function<void()> call;
        std::wstring line;
    };
    const Case cases[] = {
        {[&] { m.SetWar(0, 1, true); }, L"country_id_parameter_was_0_while_setting_war."},
        {[&] { m.EndAllWars(0); }, L"ERROR: Country ID parameter was 0 while checking relations"},
        {[&] { m.AddLosses(2, 0, 1.0f); }, L"country_id_parameter_was_0_while_changing_losses"},
        {[&] { m.GetLosses(0, 0); }, L"country_id_parameter_was_0_while_checking_losses"},
        {[&] { m.GetLossShare(0, 3); }, L"country_id_parameter_was_0_while_checking_losses'_share"},
        {[&] { m.SetWar(1, 4, true); }, L"ERROR: country ID 4 names no country (3 countries)"},
        {[&] { m.AddLosses(9, 1, 1.0f); }, L"ERROR: country ID 9 names no country (3 countries)"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returns. ADD_FAILURE records the failure without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "no fatal exit for " << EncodeUtf8(c.line);
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.code, 1);
        }
    }
}

TEST(Relations, LoadReadsBothFiles) {
    for (const char* lineEnd : {"\r\n", "\n"}) {
        std::string relations = kRelations, losses = kLosses;
        // Rewrites the line ends in place. The search must go on behind the new line end: in the
        // CR LF pass the replacement equals what was found, and without the step the loop would
        // find the same spot for ever.
        for (std::string* text : {&relations, &losses})
            for (size_t at = 0; (at = text->find("\r\n", at)) != std::string::npos; at += std::string(lineEnd).size())
                text->replace(at, 2, lineEnd);
        MatrixFolder folder(relations, losses);
        CapturedLog log;
        cRelationsMatrix m;
        // Two countries on purpose: the count of 4 checked after the load shows that loading
        // resizes the matrix.
        m.Reset(2);
        m.SetWar(1, 2, true);  // nothing of an earlier game survives a load
        m.AddLosses(2, 2, 5.0f);
        LoadRelations(folder.pattern, 4, m, true);
        ASSERT_EQ(m.Count(), 4);
        // Row and column 0 stay unused so that IDs index directly. The loop must not ask about ID
        // 0 either, as that would log an error line and break the exact count of log lines below.
        std::vector<std::vector<int>> wars(5, std::vector<int>(5));
        for (int a = 1; a <= 4; ++a)
            for (int b = 1; b <= 4; ++b) wars[a][b] = m.IsAtWar(a, b);
        EXPECT_EQ(wars, (std::vector<std::vector<int>>{
                            {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 0}}))
            << "line end " << (lineEnd[0] == '\r' ? "CR LF" : "LF");
        EXPECT_FLOAT_EQ(m.GetLosses(1, 2), 12.5f);
        EXPECT_FLOAT_EQ(m.GetLosses(2, 1), 7.25f);
        EXPECT_FLOAT_EQ(m.GetLosses(3, 1), 0.0f);
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], L"Loading " + DecodeUtf8(folder.dir / "relations.csv"));
        EXPECT_EQ(lines[1], L"Otwarcie OK");
        EXPECT_EQ(lines[2], L"Loading " + DecodeUtf8(folder.dir / "losses.csv"));
        EXPECT_EQ(lines[3], L"Otwarcie OK");
    }
}

// A file that is missing, empty, cut short or holds a field that is no value of its matrix ends the load with
// a line naming the file (and the line and field where there is one).
TEST(Relations, LoadRefusesAMatrixFileThatIsNotWhole) {
    struct Case {
        std::string relations;
        std::string losses;
        std::wstring file;
        std::wstring problem;  // what follows the file's path in the fatal line; empty: the string base's text
    };
    const std::string header = "#Relations\r\n#Country ID;Country Name;wars\r\n";
    // The relations are read first, so cases about losses.csv need whole relations. Faults inside
    // a row are found before missing rows: a lone row for country 1 with a 2 in it is refused for
    // the 2, not for lacking countries 2 to 4. One-sided wars show only once all rows are in,
    // hence four rows in those cases. The 1e30 in the message has the digits of a double, so the
    // range check must come before any narrowing to float.
    const Case cases[] = {
        {"", kLosses, L"relations.csv", L""},
        {kRelations, "", L"losses.csv", L""},
        {"#\r\n", kLosses, L"relations.csv", L" has no row for country 1"},
        {"1;Arland;0;1;0;0\r\n", kLosses, L"relations.csv", L" line 1, field header: the saved table does not begin with its header line"},
        {kRelations + "0;Nobody;0;0;0;0\r\n", kLosses, L"relations.csv", L" line 8, field Country ID: 0 is outside 1 to 4"},
        {kRelations + "2;Again;0;0;0;0\r\n", kLosses, L"relations.csv", L" line 8, field ID: ID 2 is given twice, first at line 4"},
        {header + "1;Arland;0;1;0\r\n", kLosses, L"relations.csv", L" line 3, field 6: the row has 5 fields, 6 needed"},
        {header + "1;Arland;0;;0;0\r\n", kLosses, L"relations.csv", L" line 3, field war with country 2: the field is empty"},
        {header + "1;Arland;0;1;0;0;1\r\n", kLosses, L"relations.csv", L" line 3, field 7: the row has more than 6 fields"},
        {header + "1;Arland;0;2;0;0\r\n", kLosses, L"relations.csv", L" line 3, field war with country 2: 2 is outside 0 to 1"},
        {kRelations.substr(0, kRelations.rfind("3;")), kLosses, L"relations.csv", L" has no row for country 3"},
        // The game never writes a war with oneself, nor one that only one side fights.
        {header + "1;Arland;1;0;0;0\r\n", kLosses, L"relations.csv",
         L" line 3, field war with country 1: a country is never at war with itself"},
        {header + "1;Arland;0;0;0;1\r\n2;Borvia;0;0;0;0\r\n3;Cestria;0;0;0;0\r\n4;Dorn;0;0;0;0\r\n", kLosses,
         L"relations.csv", L" line 3, field war with country 4: country 1 is at war with country 4, but not country 4 with country 1 (line 6)"},
        {header + "1;Arland;0;0;0;0\r\n2;Borvia;0;0;0;0\r\n3;Cestria;0;0;0;0\r\n4;Dorn;0;1;0;0\r\n", kLosses,
         L"relations.csv", L" line 6, field war with country 2: country 4 is at war with country 2, but not country 2 with country 4 (line 4)"},
        {kRelations, kLosses.substr(0, kLosses.rfind("4;")), L"losses.csv", L" has no row for country 4"},
        {kRelations, "#L\r\n#h\r\n1;A;1e30;0;0;0;\r\n", L"losses.csv",
         L" line 3, field losses dealt to country 1: 1000000000000000019884624838656.000000 is outside 0.000000 to 1000000.000000"},
        {kRelations, "#L\r\n#h\r\n1;A;nan;0;0;0;\r\n", L"losses.csv",
         L" line 3, field losses dealt to country 1: \"nan\" is not a number"},
        {kRelations, "#L\r\n#h\r\n1;A;2147483647;0;0;0;\r\n", L"losses.csv",
         L" line 3, field losses dealt to country 1: 2147483647.000000 is outside 0.000000 to 1000000.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EncodeUtf8(c.problem));
        MatrixFolder folder(c.relations, c.losses);
        CapturedLog log;
        FatalAsException fatal;
        // A fresh matrix for each case, so that a load broken off halfway cannot influence the
        // next one.
        cRelationsMatrix m;
        try {
            LoadRelations(folder.pattern, 4, m, true);
            ADD_FAILURE() << "no fatal exit";
        } catch (const FatalError& e) {
            const std::wstring path = DecodeUtf8(folder.dir / EncodeUtf8(c.file));
            // With no expected text, only the path is looked for, as the rest of the message
            // belongs to the code that opens files.
            if (c.problem.empty())
                EXPECT_NE(e.line.find(path), std::wstring::npos) << EncodeUtf8(e.line);
            else
                EXPECT_EQ(e.line, L"ERROR: " + path + c.problem);
            EXPECT_EQ(e.code, 1);
        }
    }
}

TEST(Relations, RandomMatrixFilesNeverCrashTheReader) {
    // The fixed seed gives the same 200 inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Repeated characters are drawn more often: 4 of the 23 are ';' and 2 are line feeds, which
    // makes the noise fall into fields and lines.
    const std::string alphabet = "0123456789;;;;#.-\r\n\nxy ";
    FatalAsException fatal;
    int loaded = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::string relations, losses;
        if (round % 2 == 0) {
            for (size_t i = random() % 400; i > 0; --i) relations += alphabet[random() % alphabet.size()];
            losses = kLosses;
        } else {
            // The length runs from 0 to one less than the full size, so at least the last byte is
            // lost. Losing only that one leaves a lone CR at the end.
            relations = kRelations.substr(0, random() % kRelations.size());
            losses = kLosses;
            for (int edits = random() % 3; edits > 0; --edits) losses[random() % losses.size()] = static_cast<char>(random() % 256);
        }
        // MatrixFolder writes no file for an empty text, so "#" stands in to keep the round about
        // reading contents and not about a missing file.
        MatrixFolder folder(relations.empty() ? "#" : relations, losses);
        CapturedLog log;
        cRelationsMatrix m;
        try {
            LoadRelations(folder.pattern, 4, m);
            ++loaded;
            for (int a = 1; a <= 4; ++a)
                for (int b = 1; b <= 4; ++b) (void)m.IsAtWar(a, b);
        } catch (const FatalError& e) {
            ++refused;
            EXPECT_TRUE(e.line.starts_with(L"ERROR: ")) << EncodeUtf8(e.line);
            EXPECT_TRUE(e.line.find(L"relations.csv") != std::wstring::npos || e.line.find(L"losses.csv") != std::wstring::npos)
                << EncodeUtf8(e.line);
        }
    }
    EXPECT_EQ(loaded + refused, 200);
    // Only 100 of the rounds use pure noise, so more than 100 refusals need some of the cut or
    // edited files to be refused as well.
    EXPECT_GT(refused, 100);
}
