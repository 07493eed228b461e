// The program: starts from its own folder, writes its log and ends.
#include <clocale>
#include <ctime>

#include "framework/console.h"
#include "framework/game_lock.h"
#include "framework/helpers.h"
#include "framework/paths.h"

#include "framework/poison.h"

int main() {
    CreateGameLock();
    ChangeToExecutableFolder();
    Log(L"Running %s v%.2f", L"Brinevale", 1.14);
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    DestroyGameLock();
    return 0;
}
