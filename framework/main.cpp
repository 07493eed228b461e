// The program: runs from its own folder, from start-up through the main loop to shutdown.
#include "framework/paths.h"
#include "framework/startup.h"

#include "framework/poison.h"

int main() {
    ChangeToExecutableFolder();
    return RunProgram();
}
