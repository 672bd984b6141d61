// The command line as the IDE's build runner writes it, after splitting.
#include "tools/asm/CAsmCommandLine.h"

#include <gtest/gtest.h>

namespace zelt::asmfe {
namespace {

std::vector<std::string> Split(const std::string& text) {
    // What the runner does with the command line: blanks separate, double
    // quotes group and disappear.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Marks that a word has begun, even an empty quoted one, so -I"" stays one word while a run of
    // blanks adds no empty words.
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word.push_back(c);
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

TEST(CommandLine, TheBuildRunnersLineWithDoubledBlanks) {
    CAsmCommandLine line;
    // The leading blank and the doubled blank before -w1 produce no empty words, and -I"/inc"
    // arrives as -I/inc because Split drops the quotes.
    ASSERT_TRUE(line.Parse(
        Split(" /p/main.asm -a inhx32 -i  -w1 -I\"/inc\" -D DEBUG -o main -pZELTMicro16C")))
        << line.Error();
    const AsmOptions& options = line.Options();
    EXPECT_EQ(options.mainFile, "/p/main.asm");
    EXPECT_TRUE(options.ignoreCase);
    EXPECT_FALSE(options.memoryDump);
    EXPECT_EQ(options.messageLevel, 1);
    EXPECT_EQ(options.includeFolders, std::vector<std::string>{"/inc"});
    EXPECT_EQ(options.defines, std::vector<std::string>{"DEBUG"});
    EXPECT_EQ(options.outputName, "main");
    EXPECT_EQ(options.family, "ZELTMicro16C");
    // The -o name has no extension, so .hex and .cod are both appended.
    EXPECT_EQ(line.HexFileName(), "main.hex");
    EXPECT_EQ(line.CodFileName(), "main.cod");
}

TEST(CommandLine, QuotedMainFileMemoryDumpAndFoldersWithBlanks) {
    CAsmCommandLine line;
    ASSERT_TRUE(
        line.Parse(Split(" \"/p/My Files/main.asm\" -a inhx32 -i -m  -w2 -I\"/my inc\" -I\"/b\" "
                         "-D A -D B=3 -o out")));
    EXPECT_EQ(line.Options().mainFile, "/p/My Files/main.asm");
    EXPECT_TRUE(line.Options().memoryDump);
    EXPECT_EQ(line.Options().messageLevel, 2);
    EXPECT_EQ(line.Options().includeFolders, (std::vector<std::string>{"/my inc", "/b"}));
    EXPECT_EQ(line.Options().defines, (std::vector<std::string>{"A", "B=3"}));
    EXPECT_TRUE(line.Options().family.empty()) << "no -p: no family";
}

TEST(CommandLine, ValuesStillInQuotesAndSeparatedForms) {
    CAsmCommandLine line;
    // These words skip Split, so their quotes are still present and Parse must strip them; values
    // come either as the next word (-w 0, -p) or attached (-oname, -DX).
    ASSERT_TRUE(line.Parse(
        {"\"/p/a b.asm\"", "-I\"/x y\"", "-w", "0", "-p", "ZELTMicro16", "-oname", "-DX"}));
    EXPECT_EQ(line.Options().mainFile, "/p/a b.asm");
    EXPECT_EQ(line.Options().includeFolders, std::vector<std::string>{"/x y"});
    EXPECT_EQ(line.Options().family, "ZELTMicro16");
    EXPECT_EQ(line.Options().outputName, "name");
    EXPECT_EQ(line.Options().defines, std::vector<std::string>{"X"});
}

TEST(CommandLine, StoredStylePathsAreUsableWhenOnlyThatFormExists) {
    CAsmCommandLine line;
    // Backslashes become slashes and a leading ".\" is dropped, as the expected values show.
    ASSERT_TRUE(line.Parse({"src\\main.asm", "-I\".\\inc\"", "-I..\\lib"}));
    EXPECT_EQ(line.Options().mainFile, "src/main.asm");
    EXPECT_EQ(line.Options().includeFolders, (std::vector<std::string>{"inc", "../lib"}));
}

TEST(CommandLine, OutputNamesFollowTheProjectsRule) {
    struct Case {
        std::vector<std::string> arguments;
        const char* hex;
        const char* cod;
    };
    // Only the last extension of the main file is removed; an -o name that already ends in an
    // output's own extension, here .hex or .COD, is used as is for that output, while the other
    // output appends its extension to the whole name.
    const Case cases[] = {
        {{"/p/Main.Program.asm"}, "Main.Program.hex", "Main.Program.cod"},
        {{"/p/main.asm", "-o", "prog.hex"}, "prog.hex", "prog.hex.cod"},
        {{"/p/main.asm", "-o", "prog.COD"}, "prog.COD.hex", "prog.COD"},
        {{"/p/noext"}, "noext.hex", "noext.cod"},
    };
    for (const Case& c : cases) {
        CAsmCommandLine line;
        ASSERT_TRUE(line.Parse(c.arguments));
        EXPECT_EQ(line.HexFileName(), c.hex);
        EXPECT_EQ(line.CodFileName(), c.cod);
    }
}

TEST(CommandLine, RefusesWhatCannotBeUsed) {
    const std::vector<std::vector<std::string>> refused = {
        {},                        // no main file
        {"a.asm", "-w"},           // value missing
        {"a.asm", "-w3"},          // level out of range
        {"a.asm", "-a", "inhx8m"}, // only INHX32 is written
        {"a.asm", "-x"},           // unknown option
        {"a.asm", "b.asm"},        // two main files
        {"a.asm", "-I\"\""},       // empty folder
    };
    for (const auto& arguments : refused) {
        CAsmCommandLine line;
        // Every list must fail with a message; the stream shows the last argument, or nothing for
        // the empty list.
        EXPECT_FALSE(line.Parse(arguments)) << (arguments.empty() ? "" : arguments.back());
        EXPECT_FALSE(line.Error().empty());
    }
}

} // namespace
} // namespace zelt::asmfe
