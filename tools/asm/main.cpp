// ZELTM16Asm: the assembler front end the IDE's Build command runs.
#include "tools/asm/CAssembler.h"
#include "tools/asm/CEngineProcess.h"

#include <cstdio>
#include <string>
#include <vector>

// The stop handlers go in first, so a signal during the build stops the engine instead of ending
// this program. Each line is flushed at once, so the reader sees it while the build runs.
int main(int argc, char** argv) {
    zelt::asmfe::CEngineProcess::InstallStopHandlers();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    zelt::asmfe::CAssembler assembler([](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    return assembler.Run(arguments);
}
