#include "BuildTestSupport.h"
#include "ide/project/buildrunner/LastLineCheck.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(LastLineCheck, WarnsForFilesWithoutAFinalLineEnd) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "sub");
    // Only open, one and sub/inner end without a line end; LF, CRLF, a lone line end, the empty
    // file and the missing file give no warning.
    const std::vector<std::string> files = {
        folder.Write("open.asm", "  nop\n  end"),
        folder.Write("crlf.asm", "  nop\r\n"),
        folder.Write("lf.asm", "  nop\n"),
        folder.Write("empty.asm", ""),
        folder.Write("one.asm", "x"),
        folder.Write("newline.asm", "\n"),
        folder / "missing.asm",
        folder.Write("sub/inner.inc", "  end"),
    };
    const std::string warnings = LastLineWarnings(files, folder.Path().string());
    EXPECT_EQ(warnings, ".\\open.asm:9999:warning last line of file ends without a newline\n"
                        ".\\one.asm:9999:warning last line of file ends without a newline\n"
                        ".\\sub/inner.inc:9999:warning last line of file ends without a newline\n");
    EXPECT_EQ(LastLineWarnings(files, folder.Path().string() + "/"), warnings);
}

TEST(LastLineCheck, PathsOutsideTheProjectStayWhole) {
    test::ScratchFolder folder;
    const std::string file = folder.Write("open.asm", "end");
    EXPECT_EQ(LastLineWarnings({file}, "/elsewhere/"),
              file + ":9999:warning last line of file ends without a newline\n");
}

} // namespace
} // namespace zelt
