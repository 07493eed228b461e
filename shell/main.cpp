// The program: runs from its own folder, from start-up through the main loop to shutdown.
#include "kit/memory_manager.h"
#include "kit/paths.h"
#include "shell/startup.h"

#include "kit/poison.h"

int main(int argc, char** argv) {
    KeepFreedBlocksForReuse();
    ChangeToExecutableFolder();
    return RunProgram(ParseProgramOptions(argc, argv));
}
