// The countries of a game in the order of countries.csv: the country with ID n is element n - 1.
#pragma once

#include <memory>
#include <vector>

#include "countries/country.h"

// The game object holds one; the rules that reach every country take it as a parameter.
class cCountryList {
public:
    cCountryList() = default;
    cCountryList(const cCountryList&) = delete;
    cCountryList& operator=(const cCountryList&) = delete;

    int Count() const { return static_cast<int>(countries_.size()); }
    bool Empty() const { return countries_.empty(); }
    // The country with this ID; null for an ID that names none.
    cCountry* ById(int id) { return Valid(id) ? countries_[id - 1].get() : nullptr; }
    const cCountry* ById(int id) const { return Valid(id) ? countries_[id - 1].get() : nullptr; }
    cCountry& operator[](int index) { return *countries_[index]; }
    const cCountry& operator[](int index) const { return *countries_[index]; }

    // Appends a copy of the record (cCountry::CopyFrom: the copy takes over its textures); null when
    // no memory is left for it. The first country appended with political strength -1 becomes the one that
    // closes each impulse.
    cCountry* AppendCopyOf(cCountry& record);
    // Destroys every country.
    void Clear() {
        countries_.clear();
        closerId_ = 0;
    }

    // The placeholder that closes each impulse: named once, when the list is filled, and never again taken from
    // a strength play or an event gives another country. Null when the list has none.
    cCountry* Closer() { return ById(closerId_); }
    const cCountry* Closer() const { return ById(closerId_); }
    bool IsCloser(const cCountry& country) const { return Closer() == &country; }
    bool IsCloser(int id) const { return Closer() != nullptr && id == closerId_; }
    // Names the closer by its place in the list, ID (0: none); for lists built by hand.
    void SetCloser(int id) { closerId_ = id; }

    auto begin() { return countries_.begin(); }
    auto end() { return countries_.end(); }
    auto begin() const { return countries_.begin(); }
    auto end() const { return countries_.end(); }

private:
    struct sDestroy {
        void operator()(cCountry* country) const;
    };
    bool Valid(int id) const { return id >= 1 && id <= Count(); }

    std::vector<std::unique_ptr<cCountry, sDestroy>> countries_;
    int closerId_ = 0;  // the closer's place in the list, counted from 1
};
