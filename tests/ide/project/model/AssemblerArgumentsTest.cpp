/*
 * Checks the command line that CProjectMan::AssemblerArguments builds from a project's main file,
 * MemDump, MessageLevel, Include, Define and output name, and how it quotes paths.
 */
#include "ide/project/model/CProjectMan.h"

#include <gtest/gtest.h>

using namespace zelt;

namespace {

std::string ArgumentsFor(const char* mainFile, int memDump, int level,
                         std::vector<std::string> include, std::vector<std::string> define,
                         const char* outputName) {
    CProjectMan project;
    // An empty mainFile leaves the project without a main file; the third case of the first test
    // expects that to give an empty string.
    if (*mainFile)
        project.SetMainFile(project.AddFile(mainFile));
    project.MemDump = memDump;
    project.MessageLevel = level;
    project.Include = std::move(include);
    project.Define = std::move(define);
    project.SetOutputName(outputName);
    return project.AssemblerArguments();
}

} // namespace

TEST(AssemblerArguments, PiecesKeepTheirBlanks) {
    // With no output name, -o takes the main file's stem, so main.asm gives "-o main"; MemDump 1
    // adds "-m" and level 2 gives "-w2".
    EXPECT_EQ(ArgumentsFor("/p/src/main.asm", 0, 2, {}, {}, ""),
              " /p/src/main.asm -a inhx32 -i  -w2 -o main");
    EXPECT_EQ(ArgumentsFor("/p/src/main.asm", 1, 0, {"/inc", "/my inc"}, {"A", "B=2"}, "out"),
              " /p/src/main.asm -a inhx32 -i -m  -w0 -I\"/inc\" -I\"/my inc\" -D A -D B=2 -o out");
    EXPECT_EQ(ArgumentsFor("", 1, 2, {"/inc"}, {"A"}, "out"), "");
}

// A word with a blank or a quote is wrapped in quotes, with inner quotes and a final backslash
// escaped by a backslash; $, parentheses and ; alone cause no quoting.
TEST(AssemblerArguments, WordsWithBlanksOrQuotesAreQuoted) {
    const struct {
        const char* mainFile;
        const char* expected;
    } cases[] = {
        {"/p/my src/main.asm", " \"/p/my src/main.asm\" -a inhx32 -i  -w1 -o main"},
        {"/p/my prog.asm", " \"/p/my prog.asm\" -a inhx32 -i  -w1 -o \"my prog\""},
        {"/p/a\"b.asm", " \"/p/a\\\"b.asm\" -a inhx32 -i  -w1 -o \"a\\\"b\""},
        {"/p/$(reboot).asm", " /p/$(reboot).asm -a inhx32 -i  -w1 -o $(reboot)"},
        {"/p/a;b.asm", " /p/a;b.asm -a inhx32 -i  -w1 -o a;b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentsFor(c.mainFile, 0, 1, {}, {}, ""), c.expected) << c.mainFile;

    EXPECT_EQ(ArgumentsFor("/p/m.asm", 0, 1, {"/in\\"}, {}, ""),
              " /p/m.asm -a inhx32 -i  -w1 -I\"/in\\\\\" -o m");
}
