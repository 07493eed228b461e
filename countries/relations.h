// War or peace, and the losses dealt, between every ordered pair of countries; the shares of the losses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Told of each war as it begins, whoever declares it (a player, the computer, an event, an alliance joined), and
// of each change of a country's alliance: who may stand or lie where follows from both.
class cRelationsListener {
public:
    virtual ~cRelationsListener() = default;
    // A is now at war with B (the one direction just written).
    virtual void WarBegun(int a, int b) = 0;
    // The country has joined another alliance (its wars spread already).
    virtual void AllianceChanged(int country) = 0;
};

class cRelationsMatrix {
public:
    // (Re)sizes the matrix for `count` countries, every cell at peace and without losses; the shares 0.
    void Reset(int count);

    int Count() const { return count_; }

    // A is at war with B; never with itself. An ID that names no country answers no with an ERROR line.
    bool IsAtWar(int a, int b) const {
        if (!Valid(a) || !Valid(b)) return ReportBadIds(a, b);
        return a != b && cells_[Index(a, b)].war != 0;
    }
    // Writes the one direction (a, b); every war starts with two calls. A cell turning to war tells the
    // listener, after it is written.
    void SetWar(int a, int b, bool war);
    // The game's listener; null for none, as while a game's relations table is read (a war read from the table
    // is no war begun).
    void SetListener(cRelationsListener* listener) { listener_ = listener; }
    // Tells the listener that the country's alliance changed.
    void TellAllianceChanged(int country) {
        if (listener_) listener_->AllianceChanged(country);
    }
    // Clears (c, i) and (i, c) for every country i that c is at war with.
    void EndAllWars(int c);
    // The line of relations.csv that held country A's row (0: none, as for a game built in code), for the
    // checks that name it.
    void SetRowLine(int a, long long line) {
        if (Valid(a)) rowLines_[static_cast<size_t>(a - 1)] = line;
    }
    long long RowLine(int a) const { return Valid(a) ? rowLines_[static_cast<size_t>(a - 1)] : 0; }
    void AddLosses(int a, int b, float losses);
    // The casualties A has dealt to B.
    float GetLosses(int a, int b) const;
    // Whether every loss of the matrix lies in [min, max] (never with a NaN): one pass for the check after every step.
    bool LossesWithin(double min, double max) const;
    float TotalLossesSuffered(int b) const;
    // Share (A, B): A's part of all the losses B suffered; 0 for a B without losses.
    void ComputeLossShares();
    float GetLossShare(int a, int b) const;

private:
    struct sCell {
        uint8_t war = 0;
        float losses = 0.0f;
    };
    bool Valid(int id) const { return id >= 1 && id <= count_; }
    size_t Index(int a, int b) const { return static_cast<size_t>(a - 1) * count_ + (b - 1); }
    bool ReportBadIds(int a, int b) const;
    // Ends the program unless both IDs name countries; for ID 0 with the text of the operation's key (the
    // relations line without one). The text is looked up only when it is needed.
    void RequireIds(int a, int b, const char* zeroKey) const;

    int count_ = 0;
    std::vector<sCell> cells_;
    std::vector<float> shares_;
    std::vector<long long> rowLines_;
    cRelationsListener* listener_ = nullptr;
};
