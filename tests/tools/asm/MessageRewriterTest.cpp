// The engine's lines in the shapes the Build tab navigates.
#include "tools/asm/CMessageRewriter.h"

#include <gtest/gtest.h>

namespace zelt::asmfe {
namespace {

// Maps only names starting "@0/" into a folder whose path holds a blank; all other names come back
// unchanged.
std::string ViaLinks(const std::string& name) {
    return name.rfind("@0/", 0) == 0 ? "/home/u/My Project/" + name.substr(3) : name;
}

TEST(MessageRewriter, EngineLinesBecomeNavigableLines) {
    struct Case {
        const char* engine;
        const char* shown;
    };
    // Severity words become lowercase with one blank before the bracketed number; Message becomes
    // warning with "message: " in front; error 105 moves up one line, from 8 to 7; lines without a
    // location, or of any other shape, pass through.
    const Case cases[] = {
        {"@0/main.asm:12:Error[113]   Symbol not previously defined: \"x\"",
         "/home/u/My Project/main.asm:12:error [113] Symbol not previously defined: \"x\""},
        {"@0/main.asm:4:Warning[202] Argument out of range.",
         "/home/u/My Project/main.asm:4:warning [202] Argument out of range."},
        {"/abs/x.inc:3:Message[1301] Using default destination of 0 (Access Bank).",
         "/abs/x.inc:3:warning [1301] message: Using default destination of 0 (Access Bank)."},
        // The engine names the line after a missing include directive.
        {"@0/main.asm:8:Error[105]   Cannot open file. Include file \"a.inc\" not found.",
         "/home/u/My Project/main.asm:7:error [105] Cannot open file. Include file \"a.inc\" not "
         "found."},
        {"Error[125]   Illegal condition: EOF encountered before END.",
         "error [125] Illegal condition: EOF encountered before END."},
        {"C:\\p\\a.asm:2:Error[128]   Missing argument(s).",
         "C:\\p\\a.asm:2:error [128] Missing argument(s)."},
        {"some other text: 12", "some other text: 12"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh rewriter, since one rewriter drops repeats and keeps counts.
        CMessageRewriter rewriter(ViaLinks);
        const auto shown = rewriter.Rewrite(c.engine);
        ASSERT_TRUE(shown.has_value()) << c.engine;
        EXPECT_EQ(*shown, c.shown);
    }
}

TEST(MessageRewriter, AMissingEndIsShownAtTheEndOfTheMainFile) {
    CMessageRewriter rewriter(ViaLinks);
    rewriter.SetMainFile("/p/main.asm", 42);
    EXPECT_EQ(rewriter.Rewrite("Error[125]   Illegal condition: EOF encountered before END."),
              "/p/main.asm:42:error [125] Illegal condition: EOF encountered before END.");
}

TEST(MessageRewriter, RepeatsAndAccessBankNotesAreDroppedAndCountsKept) {
    CMessageRewriter rewriter(ViaLinks);
    EXPECT_TRUE(rewriter.Rewrite("@0/a.asm:6:Error[113]   Symbol not previously defined: \"n\""));
    // A second identical line yields no output.
    EXPECT_FALSE(rewriter.Rewrite("@0/a.asm:6:Error[113]   Symbol not previously defined: \"n\""));
    // The two 302 notes differ only in their values: the first is dropped and the second kept.
    EXPECT_FALSE(rewriter.Rewrite(
        "@0/a.asm:9:Message[302] Register in operand not in bank 0. Ensure that bank "
        "bits are correct. Bank_bits = 0xf00, register{0xd8}."));
    EXPECT_TRUE(rewriter.Rewrite(
        "@0/a.asm:9:Message[302] Register in operand not in bank 0. Ensure that bank "
        "bits are correct. Bank_bits = 0x100, register{0x20}."));
    // Compose adds a message of the front end's own, counted like rewritten ones.
    EXPECT_TRUE(rewriter.Compose("/p/a.asm", 3, "error", "movff is not an instruction"));
    // Two errors, the first 113 and the composed one, since the dropped repeat is not counted; one
    // warning, the kept 302 note.
    EXPECT_EQ(rewriter.Errors(), 2);
    EXPECT_EQ(rewriter.Warnings(), 1);
}

} // namespace
} // namespace zelt::asmfe
