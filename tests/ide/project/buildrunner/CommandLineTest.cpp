/*
 * Pins down, with tables of input and expected output, how the build command is split into words,
 * how the assembler command is composed from the tool path, the arguments and the processor name,
 * and how a single word is quoted for a POSIX shell.
 */
#include "ide/project/buildrunner/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelt {
namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(CommandLine, SplitsWithTheQuotingOfTheBuildCommand) {
    // Double quotes group a word and are dropped, "" inside quotes gives a literal quote, and a
    // backslash before a quote escapes it. Two backslashes before a quote become one and the quote
    // still opens, while backslashes elsewhere stay as written. Shell characters and single quotes
    // are plain text, and an unterminated quote runs to the end of the line.
    const SplitCase cases[] = {
        {"C:\\T\\ZELTM16Asm.exe  C:\\P\\main.asm -a inhx32 -i  -w1 -I\"C:\\inc\" -D DEBUG -o main "
         "-pZELTMicro16C",
         {"C:\\T\\ZELTM16Asm.exe", "C:\\P\\main.asm", "-a", "inhx32", "-i", "-w1", "-IC:\\inc",
          "-D", "DEBUG", "-o", "main", "-pZELTMicro16C"}},
        {"asm  \"/p/My Files/main.asm\" -a inhx32 -i -m  -w1",
         {"asm", "/p/My Files/main.asm", "-a", "inhx32", "-i", "-m", "-w1"}},
        {"", {}},
        {" \t ", {}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \"x\"\"y\"", {"a", "x\"y"}},
        {"a \\\"b", {"a", "\"b"}},
        {"a \\\\\"b c\"", {"a", "\\b c"}},
        {"a\\\\b", {"a\\\\b"}},
        {"/p/x;touch y.asm", {"/p/x;touch", "y.asm"}},
        {"\"/p/$(touch y).asm\" '|' `id`", {"/p/$(touch y).asm", "'|'", "`id`"}},
        {"\"unterminated quote", {"unterminated quote"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, ComposesTheAssemblerCommand) {
    const std::string arguments =
        " C:\\P\\main.asm -a inhx32 -i  -w1 -I\"C:\\inc\" -D DEBUG -o main";
    // Two blanks appear after the tool because the arguments start with one; the processor is
    // appended as -p, and it is left out when empty.
    EXPECT_EQ(ComposeAssemblerCommand("C:\\T\\ZELTM16Asm.exe", arguments, "ZELTMicro16C"),
              "C:\\T\\ZELTM16Asm.exe  C:\\P\\main.asm -a inhx32 -i  -w1 -I\"C:\\inc\" -D DEBUG -o "
              "main -pZELTMicro16C");
    EXPECT_EQ(ComposeAssemblerCommand("/opt/ide/ZELTM16Asm", " /p/m.asm -o m", ""),
              "/opt/ide/ZELTM16Asm  /p/m.asm -o m");
    const std::string spaced =
        ComposeAssemblerCommand("/My Tools/IDE/ZELTM16Asm", " /p/m.asm", "ZELTMicro16");
    // A tool path with a blank is wrapped in double quotes, so splitting gives it back as one
    // word.
    EXPECT_EQ(spaced, "\"/My Tools/IDE/ZELTM16Asm\"  /p/m.asm -pZELTMicro16");
    EXPECT_EQ(SplitCommandLine(spaced),
              (std::vector<std::string>{"/My Tools/IDE/ZELTM16Asm", "/p/m.asm", "-pZELTMicro16"}));
}

TEST(CommandLine, QuotesWordsForTheShell) {
    EXPECT_EQ(ShellQuoteWord("plain"), "'plain'");
    EXPECT_EQ(ShellQuoteWord(""), "''");
    // The word is wrapped in single quotes; an embedded single quote closes the quoting, is
    // escaped with a backslash, and then the quoting reopens.
    EXPECT_EQ(ShellQuoteWord("it's $(id);"), "'it'\\''s $(id);'");
}

} // namespace
} // namespace zelt
