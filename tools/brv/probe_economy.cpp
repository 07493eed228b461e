// brv probe purchase and research: a country's prices and what it may buy, or one purchase or investment
// through the same checked orders the dialogs use.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "game/game.h"
#include "game/purchases.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Null stands both for a text that is no number in range and for a number without a country, so
// callers give one message for both.
cCountry* ParseCountry(cGame& game, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 1, 1000000, id)) return nullptr;
    return game.countries.ById(static_cast<int>(id));
}

// A negative tech level marks an item that depends on no technology: it is priced whatever the
// level and shown as level 0. Otherwise the price appears only up to the country's level: at tech
// level 2, level 2 has a price and level 3 shows "-". The enabled flag is asked for either way.
void PrintItem(cGame& game, const cCountry& country, int item, int level) {
    const int techLevel = PurchaseItemTechLevel(country, item);
    char price[32] = "-";
    if (techLevel < 0 || level <= techLevel)
        std::snprintf(price, sizeof price, "%.2f", PurchasePrice(country, game, item, level));
    std::printf("item=%i level=%i price=%s delivery=%i enabled=%i\n", item, techLevel < 0 ? 0 : level, price,
                PurchaseDelivery(country, item), CheckPurchase(country, game, item, level) == ePurchaseRefusal::kNone ? 1 : 0);
}

// The six technologies of the research dialog, in its order.
constexpr int kShownTechnologies[] = {kTechArtillery, kTechTanks, kTechAircraft, kTechSubmarines, kTechNavy, kTechNuclear};

// The check is made with the full current price, the same amount RunProbeResearch invests, so
// enabled and hint tell how that investment would be received.
void PrintTechnology(const cCountry& country, int technology) {
    const size_t t = static_cast<size_t>(technology);
    const double price = ResearchPrice(country, technology);
    const eResearchRefusal refusal = CheckResearch(country, technology, price);
    std::printf("tech=%i level=%i investment=%i progress=%i/%i price=%.0f enabled=%i hint=%s\n", technology,
                country.techLevel[t], country.researchInvestment[t], country.researchProgress[t],
                ResearchPointsNeeded(country, technology), price, refusal == eResearchRefusal::kNone ? 1 : 0,
                ResearchRefusalText(refusal));
}

}  // namespace

// purchase <country> [<item> [--level L]]: every item's line, or one purchase.
int RunProbePurchase(cGame& game, const Arguments& args) {
    const char* usage = "probe purchase: <country> [<item 0-16> [--level L]]";
    // Three arguments can only be an item with an option that lacks its value, or a stray word, so
    // just one, two or four are accepted.
    if (args.empty() || args.size() == 3 || args.size() > 4) return Usage(usage);
    cCountry* country = ParseCountry(game, args[0]);
    if (!country) return Usage(("probe purchase: no country " + args[0]).c_str());
    if (args.size() == 1) {
        for (int item = 0; item < kPurchaseItemCount; ++item) {
            // An item without a technology has no levels to choose from and gets a single line;
            // the others get one line for each level from 1 to 5.
            if (PurchaseItemTechnology(item) < 0) {
                PrintItem(game, *country, item, 0);
                continue;
            }
            for (int level = 1; level <= 5; ++level) PrintItem(game, *country, item, level);
        }
        return kExitDone;
    }
    // The level stays 1 when --level is left out, also for an item that has no technology.
    long long item = 0, level = 1;
    if (!ParseNumber(args[1], 0, kPurchaseItemCount - 1, item)) return Usage(usage);
    if (args.size() == 4 && (args[2] != "--level" || !ParseNumber(args[3], 1, 5, level))) return Usage(usage);
    // Read before the order because a purchase changes the points; the result line shows both
    // sides of the change.
    const double before = country->productionPoints;
    const sPurchaseResult result = BuyPurchase(*country, game, static_cast<int>(item), static_cast<int>(level), false);
    if (result.refusal != ePurchaseRefusal::kNone) {
        std::printf("refused: %s\n", PurchaseRefusalText(result.refusal));
        return kExitOrderRefused;
    }
    // Both pools are counted whole, after the purchase and without regard to country, so the
    // number is not the buyer's own stock.
    const int pool = static_cast<int>(game.units.landAirPool.size() + game.units.navalPool.size());
    std::printf("bought=%i id=%i pool=%i pp=%.2f->%.2f available_in=%i\n", static_cast<int>(item),
                result.unit ? result.unit->id : 0, pool, before, country->productionPoints,
                result.unit ? result.unit->availableIn : 0);
    return kExitDone;
}

// research <country> [<tech>]: the six technologies, or one investment.
int RunProbeResearch(cGame& game, const Arguments& args) {
    const char* usage = "probe research: <country> [<technology 0-6>]";
    if (args.empty() || args.size() > 2) return Usage(usage);
    cCountry* country = ParseCountry(game, args[0]);
    if (!country) return Usage(("probe research: no country " + args[0]).c_str());
    if (args.size() == 1) {
        for (int technology : kShownTechnologies) PrintTechnology(*country, technology);
        return kExitDone;
    }
    long long technology = 0;
    // The number is checked against the full technology count, not against kShownTechnologies, so
    // the choice is not tied to the list printed without an argument.
    if (!ParseNumber(args[1], 0, kTechnologyCount - 1, technology)) return Usage(usage);
    const int t = static_cast<int>(technology);
    // The price is worked out just before the call and invested in full; part of it cannot be
    // offered from here.
    const eResearchRefusal refusal = InvestInResearch(*country, t, ResearchPrice(*country, t));
    if (refusal != eResearchRefusal::kNone) {
        std::printf("refused: %s\n", ResearchRefusalText(refusal));
        return kExitOrderRefused;
    }
    // Printed after the investment, so the price, progress and hint on this line already describe
    // the next one.
    PrintTechnology(*country, t);
    std::printf("pp=%.2f\n", country->productionPoints);
    return kExitDone;
}

}  // namespace brv
