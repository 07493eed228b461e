// The mode of a thread that reads a save back: the game it builds is read only to be checked.
#pragma once

class cGame;
class cGameSession;

// For its lifetime a game built on the constructing thread draws nothing, shows nothing, loads no skin and
// computes nothing for play (ReadingBack), and at its end the game that was current before is current again.
class cReadBackMode {
public:
    cReadBackMode();
    ~cReadBackMode();
    cReadBackMode(const cReadBackMode&) = delete;
    cReadBackMode& operator=(const cReadBackMode&) = delete;

private:
    bool previous_;
    cGame* game_;
    cGameSession* session_;
};

// Whether this thread reads a save back.
bool ReadingBack();
