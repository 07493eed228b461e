// The event files: attributes, the events built from them, every fatal line of a malformed file, and the
// checks of expressions and effects.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "events/event_file.h"
#include "events/event_manager.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "game_test_support.h"
#include "shipped_english.h"

namespace {

// A game folder with a scenario "S" whose index lists the given files (written from tests/data/events/ or
// from a text).
struct EventScenario {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    cEventManager manager;

    void List(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string index = "; test events\r\n";
        for (const auto& [name, text] : files) {
            folder.Put("data/scenarios/S/" + name, text);
            index += "data\\scenarios\\S\\" + name + "\r\n";
        }
        folder.Put("data/scenarios/S/event_files.txt", index);
    }
    void ListData(const std::string& name) { List({{name, ReadBytes(TestData("events/" + name))}}); }
    // The whole load as the game runs it, for a game of three countries.
    void Load() {
        manager.InitFromFiles("S");
        manager.Validate();
        manager.LoadAll(3);
    }
};

std::string Event(const std::string& attributes, const std::string& inside = "") {
    return "<event " + attributes + ">" + inside + "</event>\n";
}
std::string Events(const std::string& body) { return "<?xml version=\"1.0\"?>\n<events>\n" + body + "</events>\n"; }
const std::string kPlain = "countryID=\"1\" visibleByPlayer=\"1\" oneTimeChecking=\"1\"";

}  // namespace

TEST(EventAttributes, IntegersReadLikeTheIntegerQueryButNeverOutsideTheIntRange) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},           {"12abc", 12},        {"  -7", -7},         {"+3", 3},
        {"0x10", 0},          {"abc", std::nullopt}, {"", std::nullopt},  {"-", std::nullopt},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"99999999999999999999999", std::nullopt}, {"1.9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseEventInt(c.text), c.value) << c.text;
}

TEST(EventAttributes, RealsThatAreNotFiniteAreNotGiven) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"7.6", 7.6},         {" -2.5e2x", -250.0},   {"+1", 1.0},            {"nan", std::nullopt},
        {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e999", std::nullopt}, {"x1", std::nullopt},
        {"", std::nullopt},    {"-2147483647", -2147483647.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseEventReal(c.text), c.value) << c.text;
}

TEST(EventAttributes, NestingIsMeasuredAsTheFileIsReadAndTheFirstFaultIsTold) {
    // A quoted '>' is no tag's end, and a comment or CDATA holds no element.
    auto nested = [](int depth, const char* value = "b>") {
        std::string text = "<?xml version=\"1.0\"?>\n<!-- <a><a><a> -->\n";
        for (int k = 0; k < depth; ++k) text += std::string("<a x=\"") + value + "\">\n";
        text += "<leaf><![CDATA[<c><c>]]></leaf>";
        for (int k = 0; k < depth; ++k) text += "</a>";
        return text;
    };
    sEventFileError error;
    EXPECT_TRUE(ParseEventDocument("data\\ok.xml", nested(99), error));  // the leaf is the 100th level
    const struct {
        std::string text;
        int line;
        const wchar_t* detail;
    } cases[] = {
        {nested(100), 103, L"elements nest deeper than 100 levels"},  // the leaf, 101st
        {nested(5000), 103, L"elements nest deeper than 100 levels"},
        // A fault before the limit is the one told: the file stops being read there.
        {nested(101, "<b>"), 3, L"not well-formed XML (Unescaped '<' not allowed in attributes values)"},
        {std::string(200000, '<'), 1, L"an element name that does not begin with a letter or '_' (in a text, write &lt; for '<')"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseEventDocument("data\\deep.xml", c.text, error));
        EXPECT_EQ(error.line, c.line) << c.text.substr(0, 120);
        EXPECT_EQ(error.detail, c.detail) << c.text.substr(0, 120);
        EXPECT_EQ(error.message, L"ERROR initializing events from file data\\deep.xml. Exiting...");
    }
}

TEST(EventFiles, EveryMalformedFileEndsTheLoadWithItsLineAndCodeOne) {
    LoadShippedEnglish();
    const struct {
        const char* file;
        const wchar_t* fatal;
        const wchar_t* logged;  // a line logged before it, when not null
    } cases[] = {
        {"no_event_id.xml", L"data\\scenarios\\S\\no_event_id.xml: ERROR: <event> at line 3 has no eventID attribute or it's not an integer!", nullptr},
        {"no_country_id.xml", L"data\\scenarios\\S\\no_country_id.xml: ERROR: <event> at line 3 has no countryID attribute or it's not an integer!", nullptr},
        {"no_visible.xml", L"data\\scenarios\\S\\no_visible.xml: ERROR: <event> at line 3 has no visibleByPlayer attribute or it's not an integer!", nullptr},
        {"no_one_time.xml", L"data\\scenarios\\S\\no_one_time.xml: ERROR: <event> at line 4 has no oneTimeChecking attribute or it's not an integer!", nullptr},
        {"begin_date_no_year.xml", L"data\\scenarios\\S\\begin_date_no_year.xml: ERROR: <beginDate> at line 5 has no 'year' attribute or it's not an integer!", nullptr},
        {"begin_date_no_day.xml", L"data\\scenarios\\S\\begin_date_no_day.xml: ERROR: <beginDate> at line 4 has no 'day' attribute or it's not an integer!", nullptr},
        {"end_date_no_month.xml", L"data\\scenarios\\S\\end_date_no_month.xml: ERROR: <endDate> at line 5 has no 'month' attribute or it's not an integer!", nullptr},
        {"id_above_int.xml", L"data\\scenarios\\S\\id_above_int.xml: ERROR: <event> at line 3 has no eventID attribute or it's not an integer!", nullptr},
        {"max_id.xml", L"ERROR: event file data\\scenarios\\S\\max_id.xml, line 4: event ID 40001 lies outside 0-40000",
         L"ERROR: maxID = 40001 (have to be >= 0 && <= 40000)"},
        {"negative_id.xml", L"ERROR: event file data\\scenarios\\S\\negative_id.xml, line 4: event ID -1 lies outside 0-40000",
         L"ERROR: maxID = -1 (have to be >= 0 && <= 40000)"},
        {"unknown_country.xml",
         L"data\\scenarios\\S\\unknown_country.xml: ERROR: <event> at line 5 has countryID 4, which names no country of the game!", nullptr},
        {"zero_country.xml", L"data\\scenarios\\S\\zero_country.xml: ERROR: <event> at line 3 has countryID 0, which names no country of the game!", nullptr},
        // The log keeps the design's line; the player reads the place and the fault.
        {"not_well_formed.xml",
         L"ERROR: event file data\\scenarios\\S\\not_well_formed.xml, line 4: not well-formed XML (Opening and ending tag mismatch: event line 3 and events)",
         L"ERROR initializing events from file data\\scenarios\\S\\not_well_formed.xml. Exiting..."},
        {"operand_without_param.xml", L"ERROR: event file data\\scenarios\\S\\operand_without_param.xml: param 0 for operand at line 7 must be defined!",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"operator_capital.xml", L"ERROR: event file data\\scenarios\\S\\operator_capital.xml: attribute 'value' of <operator> at line 8 has incorrect value (Equals)",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"operand_both.xml", L"ERROR: event file data\\scenarios\\S\\operand_both.xml: operand element at line 7 has both 'method' and 'constValue' attributes defined. Only one of them can "
         L"be defined",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"operand_empty_method.xml", L"ERROR: event file data\\scenarios\\S\\operand_empty_method.xml: operand element at line 7 has neither 'method' nor 'constValue' attribute. It must have one of them "
         L"defined",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"operand_unknown.xml", L"ERROR: event file data\\scenarios\\S\\operand_unknown.xml: operand element at line 15 has unknown method (game.GetCurrentTurn)",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"missing_operator.xml", L"ERROR: event file data\\scenarios\\S\\missing_operator.xml: attribute 'value' of <operator> at line 6 has incorrect value ()",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"effect_without_name.xml", L"ERROR: event file data\\scenarios\\S\\effect_without_name.xml: paramString0 for effect at line 7 is not defined!",
         L"CRITICAL: Effect at line 7 is not correct. See error messages above. Exiting..."},
        {"effect_missing_param.xml", L"ERROR: event file data\\scenarios\\S\\effect_missing_param.xml: param1 for effect at line 7 is not defined!",
         L"CRITICAL: Effect at line 7 is not correct. See error messages above. Exiting..."},
        {"effect_outside_event.xml", L"ERROR: event file data\\scenarios\\S\\effect_outside_event.xml: Effect at line 5 has unknown method (Country.Explode)!",
         L"CRITICAL: Effect at line 5 is not correct. See error messages above. Exiting..."},
        {"effect_trailing_space.xml", L"ERROR: event file data\\scenarios\\S\\effect_trailing_space.xml: Effect at line 7 has unknown method (Country.SetActive )!",
         L"CRITICAL: Effect at line 7 is not correct. See error messages above. Exiting..."},
        // A number no integer holds is refused like one not given, not cut to the nearest integer.
        {"effect_param_huge.xml", L"ERROR: event file data\\scenarios\\S\\effect_param_huge.xml: param1 for effect at line 7 lies outside -2147483648 to 2147483647 (1e+300)!",
         L"CRITICAL: Effect at line 7 is not correct. See error messages above. Exiting..."},
        {"effect_param_below_int.xml", L"ERROR: event file data\\scenarios\\S\\effect_param_below_int.xml: param0 for effect at line 7 lies outside -2147483648 to 2147483647 (-2147483649)!",
         L"CRITICAL: Effect at line 7 is not correct. See error messages above. Exiting..."},
        {"operand_param_huge.xml", L"ERROR: event file data\\scenarios\\S\\operand_param_huge.xml: param 0 for operand at line 7 lies outside -2147483648 to 2147483647 (-1e+300)!",
         L"CRITICAL: Expression was incorrect. Terminating program. See errors above."},
        {"latin1.xml",
         L"ERROR: event file data\\scenarios\\S\\latin1.xml, line 1: the file declares the encoding ISO-8859-1; event files are UTF-8 and "
         L"declare \"UTF-8\" or no encoding",
         L"ERROR initializing events from file data\\scenarios\\S\\latin1.xml. Exiting..."},
        {"unquoted_attribute.xml",
         L"ERROR: event file data\\scenarios\\S\\unquoted_attribute.xml, line 3: an attribute value that is not in quotes",
         L"ERROR initializing events from file data\\scenarios\\S\\unquoted_attribute.xml. Exiting..."},
    };
    for (const auto& c : cases) {
        EventScenario s;
        s.ListData(c.file);
        try {
            s.Load();
            ADD_FAILURE() << c.file << " loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1) << c.file;
            EXPECT_EQ(e.line, c.fatal) << c.file;
            if (c.logged) {
                EXPECT_TRUE(s.log.Contains(c.logged)) << c.file;
            }
        }
    }
}

TEST(EventFiles, EventsAreBuiltInFileOrderWithTheirDatesConditionsAndOptions) {
    EventScenario s;
    const std::string body =
        Event("eventID=\"7\" " + kPlain + " enableInPbem=\"0\"",
              "<title>First</title><title>Second</title><image>pic.png</image><beginDate day=\"16\" month=\"9\" "
              "year=\"1939\"/><endDate day=\"1\" month=\"11\" year=\"1939\"/>"
              "<options><option optionID=\"1\" chanceAI=\"30\"><description>Yes</description><tooltip>Tip</tooltip>"
              "<effects><effect method=\"Flag.SetValue\" param0=\"7\" param1=\"1\" param3=\"inf\"/></effects></option>"
              "</options><options><option/></options>") +
        Event("eventID=\"3\" " + kPlain) + Event("eventID=\"40000\" " + kPlain);
    s.List({{"a.xml", Events(body)}, {"b.xml", Events(Event("eventID=\"4\" " + kPlain))}});
    s.Load();
    const auto& events = s.manager.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(s.manager.EventsPerDocument(), (std::vector<int>{3, 1}));
    // Event IDs need not be consecutive: the bits reach the largest.
    EXPECT_EQ(s.manager.CheckedBitCount(), 40001u);
    const sEvent& e = events[0];
    EXPECT_EQ(e.eventID, 7);
    EXPECT_EQ(e.enableInPbem, 0);
    EXPECT_EQ(e.title, L"Second");
    EXPECT_EQ(e.image, L"pic.png");
    EXPECT_EQ(e.beginDate.day, 16);
    EXPECT_EQ(e.endDate.month, 11);
    ASSERT_EQ(e.options.size(), 2u);
    EXPECT_EQ(e.options[0].title, L"Yes");
    EXPECT_EQ(e.options[0].tooltip, L"Tip");
    EXPECT_EQ(e.options[0].chanceAI, 30);
    ASSERT_EQ(e.options[0].effects.size(), 1u);
    EXPECT_EQ(e.options[0].effects[0].line, 3);
    EXPECT_FALSE(IsGivenReal(e.options[0].effects[0].param[3]));  // not finite: not given
    EXPECT_EQ(e.options[1].optionID, -1);
    EXPECT_EQ(e.options[1].chanceAI, -1);
    EXPECT_FALSE(events[1].beginDate.IsSet());
    EXPECT_EQ(events[1].enableInPbem, 1);
    EXPECT_TRUE(s.log.Contains(L"Loading event id=40000 at line 5"));
    EXPECT_TRUE(s.log.Contains(L"*  FINISHED LOADING EVENTS  *"));
}

TEST(EventFiles, FormsTheScenarioLeavesOutAreAccepted) {
    EventScenario s;
    s.ListData("accepted.xml");
    s.Load();
    const auto& events = s.manager.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].enableInPbem, 1);  // not an integer: as if absent
    EXPECT_EQ(events[0].oneTimeChecking, 0);
    EXPECT_EQ(events[0].options[1].chanceAI, 0);
    // The expression directly under `condition` and the second group are not loaded; the empty title is "".
    const sEvent& odd = events[1];
    EXPECT_EQ(odd.title, L"");
    EXPECT_EQ(odd.condition.isOr, 1);
    EXPECT_EQ(odd.condition.expressions.size(), 1u);
    ASSERT_EQ(odd.condition.subgroups.size(), 1u);
    EXPECT_TRUE(odd.condition.subgroups[0].IsEmpty());
    EXPECT_EQ(odd.options[0].title, L"");  // an element inside a text is no part of it
    // Every expression and effect of the file was checked, the unloaded ones too.
    EXPECT_EQ(s.manager.Expressions().size(), 4u);
    EXPECT_EQ(s.manager.Effects().size(), 5u);
    EXPECT_TRUE(s.log.Contains(L"WARNING: operand element at line 40 has defined 'constValue' attribute and at least "
                               L"one from param0..param9 attributes."));
    for (const wchar_t* name : {L"Commander.SetLevel", L"Commander.ChangeLevel", L"Hex.AddRailroads", L"Hex.RemoveRailroads",
                                L"Hex.AddLandUnitAndPassControlOverHexIfEmpty"})
        EXPECT_TRUE(s.log.Contains(std::wstring(L"WARNING: effect ") + name)) << name;
    EXPECT_TRUE(s.log.Contains(L"<effect> found at row 19"));
    EXPECT_TRUE(s.log.Contains(L"<expression> found at row 8"));
}

TEST(EventFiles, EmptyIndexesAndDocumentsGiveNoEvents) {
    {
        EventScenario s;  // no index at all
        s.Load();
        EXPECT_EQ(s.manager.Events().size(), 0u);
        EXPECT_EQ(s.manager.CheckedBitCount(), 0u);
    }
    {
        EventScenario s;
        s.ListData("no_root.xml");
        s.Load();
        EXPECT_EQ(s.manager.DocumentCount(), 1u);
        EXPECT_EQ(s.manager.Events().size(), 0u);
        EXPECT_TRUE(s.log.Contains(L"WARNING: event file data\\scenarios\\S\\no_root.xml holds no events"));
    }
    {
        EventScenario s;
        s.folder.Put("data/scenarios/S/event_files.txt", ";only\r\n\r\n;comments\n");
        s.Load();
        EXPECT_EQ(s.manager.DocumentCount(), 0u);
    }
}

TEST(EventFiles, TextsThatAreKeysOfTheStringBaseAreLocalisedWithoutAddingKeys) {
    EventScenario s;
    const size_t before = gStringBase.Size();
    s.List({{"a.xml", Events(Event("eventID=\"1\" " + kPlain, "<title>information</title><description>Plain "
                                                             "\xC5\x81\xC3\xB3" "d\xC5\xBA</description>"))}});
    s.Load();
    const sEvent& e = s.manager.Events().at(0);
    EXPECT_EQ(e.title, LocaliseEventText("information"));
    EXPECT_EQ(e.description, L"Plain \u0141\u00F3d\u017A");
    EXPECT_EQ(gStringBase.Size(), before);
}

// The texts as libxml2 reads them, the same with a declaration or without: references expanded, an
// element's whole text with comments left out, white space condensed except in CDATA.
TEST(EventFiles, TextsAndAttributesAreReadAsXmlHasThemDeclaredOrNot) {
    const struct {
        const char* what;
        std::string xml;
        const char* text;
    } cases[] = {
        {"references, no declaration", "<t>Caf&#233; &#x4E2D;</t>", "Caf\xC3\xA9 \xE4\xB8\xAD"},
        {"references, declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t>Caf&#233; &#x4E2D;</t>",
         "Caf\xC3\xA9 \xE4\xB8\xAD"},
        {"XML's own entities", "<t>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</t>", "<a> & \"b\" 'c'"},
        {"a comment left out", "<t>First part <!-- a note --> second part</t>", "First part second part"},
        {"an instruction left out", "<t>a<?note x?>b</t>", "ab"},
        {"CDATA in its place", "<t>Text then <![CDATA[cdata]]> more</t>", "Text then cdata more"},
        {"CDATA keeps its white space", "<t> <![CDATA[ two\n  lines ]]> </t>", " two\n  lines "},
        {"white space condensed", "<t>\n   Spread\tover\r\n   lines  \n</t>", "Spread over lines"},
        {"no text", "<t/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sEventFileError error;
        EventDocumentPtr document = ParseEventDocument("data\\t.xml", c.xml, error);
        ASSERT_TRUE(document && document->root) << EncodeUtf8(error.detail);
        EXPECT_EQ(document->root->text, c.text);
    }
    for (const char* declaration : {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"}) {
        sEventFileError error;
        EventDocumentPtr document =
            ParseEventDocument("data\\t.xml", std::string(declaration) + "<t a=\"x &amp; y &#233;\" b='\"q\"'/>", error);
        ASSERT_TRUE(document && document->root);
        ASSERT_TRUE(document->root->Attribute("a"));
        EXPECT_EQ(*document->root->Attribute("a"), "x & y \xC3\xA9");
        EXPECT_EQ(*document->root->Attribute("b"), "\"q\"");
        EXPECT_EQ(document->root->Attribute("c"), nullptr);
    }
    // And so the game reads them.
    EventScenario s;
    s.List({{"a.xml", "<events>\n" + Event("eventID=\"1\" " + kPlain, "<title>Caf&#233; &#x4E2D;</title><description>First "
                                                                     "<!-- a note --> second</description>") +
                          "</events>\n"}});
    s.Load();
    EXPECT_EQ(s.manager.Events().at(0).title, L"Caf\u00E9 \u4E2D");
    EXPECT_EQ(s.manager.Events().at(0).description, L"First second");
}

TEST(EventFiles, DeepNestingEndsTheLoadWithTheFileLine) {
    EventScenario s;
    std::string deep = "<events>";
    for (int k = 0; k < 150; ++k) deep += "<and>";
    for (int k = 0; k < 150; ++k) deep += "</and>";
    s.List({{"deep.xml", deep + "</events>"}});
    try {
        s.Load();
        ADD_FAILURE() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.line, L"ERROR: event file data\\scenarios\\S\\deep.xml, line 1: elements nest deeper than 100 levels");
        EXPECT_TRUE(s.log.Contains(L"ERROR initializing events from file data\\scenarios\\S\\deep.xml. Exiting..."));
    }
}

TEST(EventFiles, AFileThatDoesNotReadWholeIsNamedWithItsLineAndWhatIsWrong) {
    const std::string event = Event("eventID=\"1\" " + kPlain);
    const struct {
        const char* name;
        std::string text;
        const wchar_t* fault;  // the file's place and what is wrong there
    } cases[] = {
        // An entity could stand for another file: none is declared.
        {"entities.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE events [<!ENTITY boom \"BOOM\">]>\n<events>\n" + event + "</events>\n",
         L"entities.xml, line 2: the document type declares entities, which event files may not use"},
        // Attribute defaults would give the game other values than any XML reader reads: none is declared.
        {"attlist.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE events [\n<!ATTLIST event enableInPbem CDATA \"0\">\n]>\n<events>\n" + event +
             "</events>\n",
         L"attlist.xml, line 3: the document type declares attributes (<!ATTLIST>), which event files may not use"},
        {"attlist_choice.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE events [\n<!ELEMENT events (event*)>\n<!ATTLIST event kind (a|b) \"a\">\n]>\n"
         "<events>\n" + event + "</events>\n",
         L"attlist_choice.xml, line 4: the document type declares attributes (<!ATTLIST>)"},
        {"after.xml", Events(event) + "\nBOOM\n", L"after.xml, line 6: text outside the root element"},
        {"before.xml", "<?xml version=\"1.0\"?>\nx<events>\n" + event + "</events>\n", L"before.xml, line 2: text outside the root element"},
        {"second.xml", Events(event) + "<events>\n" + event + "</events>\n", L"second.xml, line 5: a second root element"},
        {"unclosed.xml", "<?xml version=\"1.0\"?>\n<events>\n\n<event eventID=\"1\n", L"unclosed.xml, line 5: an attribute value whose quote is never closed"},
        {"nul.xml", Events(event) + std::string(1, '\0'), L"nul.xml, line 5: a NUL byte"},
        // What the tree parser lets through: the well-formedness check finds it.
        {"unquoted.xml", Events(Event("eventID=1 " + kPlain)), L"unquoted.xml, line 3: an attribute value that is not in quotes"},
        {"ampersand.xml", Events(Event("eventID=\"1\" " + kPlain, "<title>Bread & butter</title>")),
         L"ampersand.xml, line 3: a '&' that begins no entity (write &amp;)"},
        {"bogus.xml", Events(event + Event("eventID=\"2\" " + kPlain, "<title>&bogus;</title>")),
         L"bogus.xml, line 4: the entity &bogus; is not defined"},
        // An external subset is never loaded: it cannot define the entity either.
        {"bogus_system.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE events SYSTEM \"events.dtd\">\n<events>\n" +
                                 Event("eventID=\"1\" " + kPlain + " x=\"&bogus;\"") + "</events>\n",
         L"bogus_system.xml, line 4: the entity &bogus; is not defined"},
        {"less_than.xml", Events(Event("eventID=\"1\" " + kPlain + " x=\"a<b\"")),
         L"less_than.xml, line 3: not well-formed XML (Unescaped '<' not allowed in attributes values)"},
        {"cdata_end.xml", Events(event + Event("eventID=\"2\" " + kPlain, "<title>a ]]> b</title>")),
         L"cdata_end.xml, line 4: not well-formed XML (Sequence ']]>' not allowed in content)"},
        {"instruction_first.xml", "<?tool run?>\n" + Events(event),
         L"instruction_first.xml, line 2: not well-formed XML (XML declaration allowed only at the start of the document)"},
        {"not_utf8.xml", Events(event + Event("eventID=\"2\" " + kPlain, "<title>Caf\xE9</title>")),
         L"not_utf8.xml, line 4: bytes that are not UTF-8"},
        {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<events>\n" + event + "</events>\n",
         L"latin1.xml, line 1: the file declares the encoding ISO-8859-1; event files are UTF-8 and declare \"UTF-8\" or "
         L"no encoding"},
        // Lone CRs end lines for the well-formedness check too.
        {"cr.xml", "<?xml version=\"1.0\"?>\r<events>\r\r<event eventID=1/>\r</events>\r",
         L"cr.xml, line 4: an attribute value that is not in quotes"},
        // Where the file stops being XML, in libxml2's words, however much follows: the '>' of an event's
        // start tag left out, and an element whose name begins with a digit.
        {"lost_bracket.xml",
         "<?xml version=\"1.0\"?>\n<events>\n<event eventID=\"1\" " + kPlain + "\n  <title>T</title>\n</event>\n" + event +
             event + "</events>\n",
         L"lost_bracket.xml, line 4: not well-formed XML (error parsing attribute name)"},
        {"digit_name.xml", Events(event + "<1note>n</1note>\n" + Event("eventID=\"2\" " + kPlain)),
         L"digit_name.xml, line 4: an element name that does not begin with a letter or '_'"},
        {"nul_late.xml", Events(Event("eventID=1 " + kPlain)) + std::string(1, '\0'),
         L"nul_late.xml, line 3: an attribute value that is not in quotes"},
        {"utf16.xml", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), L"utf16.xml, line 1: the file begins as UTF-16 text; event files are UTF-8"},
        {"utf8_name.xml", "<?xml version=\"1.0\" encoding=\"utf8\"?>\n<events>\n" + event + "</events>\n",
         L"utf8_name.xml, line 1: the file declares the encoding utf8; event files are UTF-8 and declare \"UTF-8\" or no "
         L"encoding"},
        // An element holds text or elements: text beside elements is named at the text's line.
        {"mixed_title.xml", Events(event + Event("eventID=\"2\" " + kPlain, "<title>Hello <b>world</b></title>")),
         L"mixed_title.xml, line 4: <title> holds both text and elements; an element of an event file holds one or the "
         L"other"},
        {"stray_text.xml", Events(event + "\n  a stray note\n" + Event("eventID=\"2\" " + kPlain)),
         L"stray_text.xml, line 5: <events> holds both text and elements"},
        {"text_first.xml", "<?xml version=\"1.0\"?>\n<events>\n  <![CDATA[x]]>\n" + event + "</events>\n",
         L"text_first.xml, line 3: <events> holds both text and elements"},
    };
    for (const auto& c : cases) {
        EventScenario s;
        s.List({{c.name, c.text}});
        try {
            s.Load();
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1) << c.name;
            // The player reads the place and the fault; the log keeps the design's line before it.
            EXPECT_TRUE(e.line.starts_with(std::wstring(L"ERROR: event file data\\scenarios\\S\\") + c.fault))
                << c.name << ": " << EncodeUtf8(e.line);
            EXPECT_TRUE(s.log.Contains(L"ERROR initializing events from file data\\scenarios\\S\\" + DecodeUtf8(c.name) +
                                       L". Exiting..."));
        }
    }
}

TEST(EventFiles, ADocumentTypeIsSkippedWholeAndTheEventsReadWithTheirLines) {
    EventScenario s;
    const std::string doctype =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE events SYSTEM \"events.dtd\" [\n  <!ELEMENT events (event*)>\n"
        "  <!-- a comment with ]> inside -->\n  <!NOTATION picture SYSTEM \"image/png]>\">\n]>\n<events>\n";
    s.List({{"a.xml", doctype + Event("eventID=\"5\" " + kPlain) + Event("eventID=\"6\" " + kPlain) + "</events>\n"}});
    s.Load();
    ASSERT_EQ(s.manager.Events().size(), 2u);
    EXPECT_EQ(s.manager.Events()[0].eventID, 5);
    EXPECT_EQ(s.manager.Events()[0].line, 8);
    EXPECT_EQ(s.manager.Events()[1].line, 9);
}

// A listed file, or the index, whose real path leads outside the game is refused before it is read: a link to
// a file of the system, into /proc, or through a linked folder. Links that stay in the game folder (a scenario
// folder linked to another copy of the game, a file shared from elsewhere in data) read as any file.
TEST(EventFiles, AFileWhoseRealPathLeavesTheGameIsRefusedBeforeItIsRead) {
    namespace fs = std::filesystem;
    TempDir outside;
    WriteBytes(outside / "events.xml", Events(Event("eventID=\"1\" " + kPlain)));
    WriteBytes(outside / "event_files.txt", "data\\scenarios\\S\\a.xml\r\n");
    const std::string outsideEvents = fs::canonical(outside / "events.xml").string();
    const struct {
        const char* what;
        std::string listed;  // the index's line
        std::string link;    // made a link, below the game folder ...
        std::string target;  // ... to this
        std::wstring fault;  // the fatal line ends so
    } cases[] = {
        {"a file of the system", "data\\scenarios\\S\\passwd.xml", "data/scenarios/S/passwd.xml", "/etc/passwd",
         L"event file data\\scenarios\\S\\passwd.xml leads outside the game folder (to /etc/passwd)"},
        {"a file of a process", "data\\scenarios\\S\\environ.xml", "data/scenarios/S/environ.xml",
         "/proc/self/environ", L"event file data\\scenarios\\S\\environ.xml leads outside the game folder (to /proc/"},
        {"a linked folder", "data\\scenarios\\S\\system\\passwd", "data/scenarios/S/system", "/etc",
         L"event file data\\scenarios\\S\\system\\passwd leads outside the game folder (to /etc/passwd)"},
        {"a well-formed file outside", "data\\scenarios\\S\\a.xml", "data/scenarios/S/a.xml", outsideEvents,
         L"event file data\\scenarios\\S\\a.xml leads outside the game folder (to " + DecodeUtf8(outsideEvents) + L")"},
        {"the index", "", "data/scenarios/S/event_files.txt", fs::canonical(outside / "event_files.txt").string(),
         L"ERROR: data\\scenarios\\S\\event_files.txt leads outside the game folder (to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventScenario s;
        if (!c.listed.empty()) s.folder.Put("data/scenarios/S/event_files.txt", c.listed + "\r\n");
        s.folder.MakeFolder("data/scenarios/S");
        fs::create_symlink(c.target, s.folder.Path(c.link));
        try {
            s.Load();
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_NE(e.line.find(c.fault), std::wstring::npos) << EncodeUtf8(e.line);
            EXPECT_EQ(e.line.find(L"well-formed"), std::wstring::npos) << "read before it was refused";
        }
    }

    // Inside the game: a scenario folder that is a link to another game's, and a file shared from data.
    TempDir otherGame;
    const fs::path other = otherGame.path() / "data/scenarios/Other";
    fs::create_directories(other);
    const std::string shared = Events(Event("eventID=\"2\" " + kPlain));
    WriteBytes(other / "a.xml", Events(Event("eventID=\"1\" " + kPlain)));
    WriteBytes(other / "event_files.txt", "data\\scenarios\\S\\a.xml\r\ndata\\scenarios\\S\\shared.xml\r\n");
    EventScenario s;
    s.folder.Put("data/events/common.xml", shared);
    s.folder.MakeFolder("data/scenarios");
    fs::create_symlink(other, s.folder.Path("data/scenarios/S"));
    fs::create_symlink(s.folder.Path("data/events/common.xml"), other / "shared.xml");
    s.Load();
    ASSERT_EQ(s.manager.Events().size(), 2u);
    EXPECT_EQ(s.manager.Events()[1].eventID, 2);
}

// What the game, `brv events` and the scenario tool all refuse: an ID given twice (in one file, or a file
// listed twice), a date that is no day, a document type never closed. Each names the file and the line.
TEST(EventFiles, AnIdGivenTwiceADateThatIsNoDayOrAnOpenDocumentTypeIsRefusedNamingFileAndLine) {
    const std::string one = Event("eventID=\"1\" " + kPlain);
    auto dated = [](const std::string& date) {
        return Event("eventID=\"2\" " + kPlain, "<beginDate " + date + "/>");
    };
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        bool listedTwice;
        std::wstring fault;  // the fatal line holds it
    } cases[] = {
        {"one ID twice in a file", {{"a.xml", Events(one + one)}}, false,
         L"ERROR: event file data\\scenarios\\S\\a.xml, line 4: event ID 1 is given twice, first at "
         L"data\\scenarios\\S\\a.xml, line 3"},
        {"one ID in two files", {{"a.xml", Events(one)}, {"b.xml", Events(one)}}, false,
         L"ERROR: event file data\\scenarios\\S\\b.xml, line 3: event ID 1 is given twice, first at "
         L"data\\scenarios\\S\\a.xml, line 3"},
        {"a file listed twice", {{"a.xml", Events(one)}}, true,
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 3: event file data/Scenarios/S/A.xml is listed twice, "
         L"first at line 2"},
        {"month 13", {{"a.xml", Events(dated("day=\"1\" month=\"13\" year=\"1940\""))}}, false,
         L"ERROR: event file data\\scenarios\\S\\a.xml, line 3: <beginDate> 1-13-1940 is no day of the calendar"},
        {"30 February", {{"a.xml", Events(dated("day=\"30\" month=\"2\" year=\"1940\""))}}, false,
         L"ERROR: event file data\\scenarios\\S\\a.xml, line 3: <beginDate> 30-2-1940 is no day of the calendar"},
        {"an end on day 0", {{"a.xml", Events(Event("eventID=\"2\" " + kPlain, "<endDate day=\"0\" month=\"5\" year=\"1941\"/>"))}},
         false, L"a.xml, line 3: <endDate> 0-5-1941 is no day of the calendar"},
        {"year -1", {{"a.xml", Events(dated("day=\"1\" month=\"1\" year=\"-1\""))}}, false,
         L"ERROR: event file data\\scenarios\\S\\a.xml, line 3: <beginDate> year -1 lies outside 1-9999"},
        {"year 10000", {{"a.xml", Events(Event("eventID=\"2\" " + kPlain, "<endDate day=\"1\" month=\"1\" year=\"10000\"/>"))}},
         false, L"a.xml, line 3: <endDate> year 10000 lies outside 1-9999"},
        {"a document type never closed",
         {{"a.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE events [\n<!ELEMENT events (event*)>\n<events>\n" + one + "</events>\n"}},
         false, L"ERROR: event file data\\scenarios\\S\\a.xml, line 4: markup inside the document type declaration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventScenario s;
        s.List(c.files);
        if (c.listedTwice)
            s.folder.Put("data/scenarios/S/event_files.txt",
                         "; test events\r\ndata\\scenarios\\S\\a.xml\r\ndata/Scenarios/S/A.xml\r\n");
        try {
            s.Load();
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_NE(e.line.find(c.fault), std::wstring::npos) << EncodeUtf8(e.line);
        }
    }
    EventScenario doctype;
    doctype.List({{"a.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE events [\n<!ELEMENT events (event*)>\n<events>\n" + one +
                                "</events>\n"}});
    EXPECT_THROW(doctype.Load(), FatalError);
    EXPECT_TRUE(doctype.log.Contains(L"ERROR: event file data\\scenarios\\S\\a.xml, line 4: markup inside the document type "
                                     L"declaration that declares nothing (is its \"]>\" missing?)"));
    // 29 February of a leap year is a day.
    EventScenario leap;
    leap.List({{"a.xml", Events(dated("day=\"29\" month=\"2\" year=\"1940\""))}});
    leap.Load();
    EXPECT_EQ(leap.manager.Events().size(), 1u);
}

// No index, or one of comments only: the scenario plays without events, and the log says so.
TEST(EventFiles, AnIndexMissingOrListingNoFileIsNamedInAWarning) {
    EventScenario missing;
    missing.Load();
    EXPECT_TRUE(missing.manager.Events().empty());
    EXPECT_TRUE(missing.log.Contains(L"WARNING: data\\scenarios\\S\\event_files.txt is missing: the scenario has no events"));
    EventScenario comments;
    comments.folder.Put("data/scenarios/S/event_files.txt", "; only a comment\r\n\r\n;data\\scenarios\\S\\a.xml\r\n");
    comments.Load();
    EXPECT_EQ(comments.manager.DocumentCount(), 0u);
    EXPECT_TRUE(comments.log.Contains(
        L"WARNING: data\\scenarios\\S\\event_files.txt lists no event file: the scenario has no events"));
}

// The index as editors leave it: blanks after a name are no part of it, a byte order mark does not turn the
// first comment into a name. A line that names no readable file below data\ is refused with its line.
TEST(EventFiles, IndexLinesAreReadAsEditorsLeaveThemAndABadOneIsNamedWithItsLine) {
    const struct {
        const char* what;
        std::string index;
        const wchar_t* refusal;  // the logged line, or null when the file's event loads
    } cases[] = {
        {"trailing blanks", "; events\r\ndata\\scenarios\\S\\a.xml \t \r\n   \r\n", nullptr},
        {"a byte order mark", "\xEF\xBB\xBF; events\r\ndata\\scenarios\\S\\a.xml\r\n", nullptr},
        {"both, LF only", "\xEF\xBB\xBF;\ndata\\scenarios\\S\\a.xml  \n", nullptr},
        {"a missing file", "; events\r\n\r\ndata\\scenarios\\S\\b.xml\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 3: event file data\\scenarios\\S\\b.xml cannot be read"},
        {"outside data", "; events\r\n..\\a.xml\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: event file ..\\a.xml is not a path below data\\"},
        {"blanks at both ends", "; events\r\n \t data\\scenarios\\S\\a.xml \r\n", nullptr},
        // A control byte is shown, never written raw into the log; a NUL is no text at all (UTF-16?).
        {"an escape", "; events\r\ndata\\scenarios\\S\\\x1B[2Ja.xml\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: event file data\\scenarios\\S\\\\x1B[2Ja.xml is not a path "
         L"below data\\"},
        {"a NUL", std::string("; events\r\ndata\\scen\0arios\\S\\a.xml\r\n", 32),
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: a NUL byte; the index is plain text"},
        {"UTF-16", std::string("\xFF\xFE;\0 \0e\0\r\0\n\0", 12),
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 1: a NUL byte; the index is plain text"},
        // Only a plain file of at most 16 MB is read: a FIFO would wait for a writer for ever.
        {"a FIFO", "; events\r\ndata\\scenarios\\S\\fifo.xml\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: event file data\\scenarios\\S\\fifo.xml is no plain file (a "
         L"folder, a FIFO or a device)"},
        {"a folder", "; events\r\ndata\\scenarios\\S\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: event file data\\scenarios\\S is no plain file"},
        {"too large", "; events\r\ndata\\scenarios\\S\\huge.xml\r\n",
         L"ERROR: data\\scenarios\\S\\event_files.txt, line 2: event file data\\scenarios\\S\\huge.xml is larger than 16 MB, "
         L"the most an event file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventScenario s;
        s.List({{"a.xml", Events(Event("eventID=\"1\" " + kPlain))}});
        s.folder.Put("data/scenarios/S/event_files.txt", c.index);
        ASSERT_EQ(::mkfifo(s.folder.Path("data/scenarios/S/fifo.xml").c_str(), 0600), 0);
        {
            s.folder.Put("data/scenarios/S/huge.xml", "");
            std::filesystem::resize_file(s.folder.Path("data/scenarios/S/huge.xml"), kEventFileMaxBytes + 1);
        }
        if (!c.refusal) {
            s.Load();
            EXPECT_EQ(s.manager.DocumentCount(), 1u);
            EXPECT_EQ(s.manager.Events().size(), 1u);
            EXPECT_EQ(s.manager.LoadWarnings().size(), 0u);
            continue;
        }
        EXPECT_THROW(s.Load(), FatalError);
        EXPECT_TRUE(s.log.Contains(c.refusal));
    }
}

TEST(EventFiles, AListedFileWithoutEventsIsNamedInAWarning) {
    EventScenario s;
    s.List({{"declaration.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
            {"empty_root.xml", Events("")},
            {"full.xml", Events(Event("eventID=\"1\" " + kPlain))}});
    s.Load();
    EXPECT_EQ(s.manager.EventsPerDocument(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(s.log.Contains(L"WARNING: event file data\\scenarios\\S\\declaration.xml holds no events"));
    EXPECT_TRUE(s.log.Contains(L"WARNING: event file data\\scenarios\\S\\empty_root.xml holds no events"));
    EXPECT_FALSE(s.log.Contains(L"full.xml holds no events"));
}
