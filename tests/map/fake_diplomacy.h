// The alliance and war answers of the map tests' fake services: alliance codes, a war list, and the countries
// code's rule for ID 0 (no, with an ERROR line). Installs itself for its lifetime.
#pragma once

#include <map>
#include <set>
#include <utility>

#include "kit/console.h"
#include "map/map_services.h"

// Countries by alliance code (0 neutral: allied with nobody, not even itself) and a list of wars; every
// ID above 0 is a country.
class cFakeDiplomacy : public cMapServices {
public:
    cFakeDiplomacy() { previous_ = SetMapServices(this); }
    ~cFakeDiplomacy() override { SetMapServices(previous_); }
    cFakeDiplomacy(const cFakeDiplomacy&) = delete;
    cFakeDiplomacy& operator=(const cFakeDiplomacy&) = delete;

    void SetAlliance(int country, int alliance) { alliance_[country] = alliance; }
    void SetWar(int a, int b) {
        war_.insert({a, b});
        war_.insert({b, a});
    }

    bool IsAlliedWith(int a, int b) const override {
        if (a == 0 || b == 0) {
            Log(L"ERROR: Country ID parameter was 0 while checking alliance!");
            return false;
        }
        const int code = Alliance(a);
        return code != 0 && code == Alliance(b);
    }
    bool IsAtWar(int a, int b) const override {
        if (a == 0 || b == 0) {
            Log(L"ERROR: Country ID parameter was 0 while checking relations");
            return false;
        }
        return war_.count({a, b}) != 0;
    }

private:
    int Alliance(int country) const {
        auto it = alliance_.find(country);
        return it == alliance_.end() ? 0 : it->second;
    }

    const cMapServices* previous_ = nullptr;
    std::map<int, int> alliance_;
    std::set<std::pair<int, int>> war_;
};
