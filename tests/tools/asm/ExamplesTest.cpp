// The example projects: their project files name a main file and a chip of
// the processor list, their copies of the chip files are the ones the build
// generates, and they assemble for their chip's family.
#include "AsmTestSupport.h"
#include "TestCodReader.h"
#include "common/settings/SettingsText.h"

#include <gtest/gtest.h>

namespace zelt::asmtest {
namespace {

namespace fs = std::filesystem;

struct ExampleProject {
    std::string processor;
    std::string mainFile; // relative, as the section names it
    std::vector<std::string> files;
};

// Each section other than Settings is taken as a project file; ProcessorDesc and the section whose
// IsMainEntrance is 1 give processor and main file, and if either appears twice, the last one
// wins.
ExampleProject ReadProject(const fs::path& path) {
    ExampleProject project;
    for (const SettingsLine& line : ParseSettingsText(ReadText(path))) {
        if (line.kind == SettingsLine::Kind::Section && line.section != "Settings") {
            project.files.push_back(line.section);
        }
        if (line.kind == SettingsLine::Kind::KeyValue && line.KeyIs("ProcessorDesc")) {
            project.processor = line.value;
        }
        if (line.kind == SettingsLine::Kind::KeyValue && line.KeyIs("IsMainEntrance") &&
            line.value == "1") {
            project.mainFile = line.section;
        }
    }
    return project;
}

// Looks up the chip's section in the processor list of the dist folder and returns its Processor
// value, or an empty string when the chip has none.
std::string FamilyOf(const std::string& processor) {
    std::string family;
    for (const SettingsLine& line :
         ParseSettingsText(ReadText(fs::path(ZELT_DIST_DIR) / "IDE/ZELTMicro.cfg"))) {
        if (line.kind == SettingsLine::Kind::KeyValue && line.section == processor &&
            line.KeyIs("Processor")) {
            family = line.value;
        }
    }
    return family;
}

// Stored paths use backslashes and may start with ".\", so ".\inc\a.inc" becomes "inc/a.inc".
std::string Native(std::string stored) {
    if (stored.rfind(".\\", 0) == 0) {
        stored.erase(0, 2);
    }
    std::replace(stored.begin(), stored.end(), '\\', '/');
    return stored;
}

class Examples : public ::testing::TestWithParam<const char*> {};

TEST_P(Examples, AssembleForTheirChipsFamily) {
    const std::string name = GetParam();
    const fs::path source = fs::path(ZELT_SOURCE_DIR) / "examples" / name;
    const ExampleProject project = ReadProject(source / (name + ".zpj"));
    ASSERT_FALSE(project.mainFile.empty());
    const std::string family = FamilyOf(project.processor);
    ASSERT_FALSE(family.empty()) << project.processor << " is not in the processor list";

    // The chip files of the project are copies of the generated ones.
    for (const std::string& file : project.files) {
        const fs::path copy = source / Native(file);
        ASSERT_TRUE(fs::exists(copy)) << file;
        const std::string extension = copy.extension().string();
        // Only .inc and .lcd files are compared, against INC/IC and INC/LCD of the dist folder
        // respectively.
        if (extension == ".inc" || extension == ".lcd") {
            const fs::path generated = fs::path(ZELT_DIST_DIR) /
                                       (extension == ".inc" ? "INC/IC" : "INC/LCD") /
                                       copy.filename();
            EXPECT_EQ(ReadText(copy), ReadText(generated))
                << copy << " differs from the build's " << generated;
        }
    }

    // Built where the IDE builds it: a copy of the project folder, current.
    ScratchFolder scratch("zelt example");
    // The scratch folder's name holds a blank, so a path with a blank reaches the assembler; the
    // copy is also the working folder.
    const fs::path folder = scratch.Path() / name;
    fs::copy(source, folder, fs::copy_options::recursive);
    const fs::path main = folder / Native(project.mainFile);
    const RunResult run = RunAssembler(
        {main.string(), "-a", "inhx32", "-i", "-w0", "-o", name, "-p" + family}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // At -w0 the run must print exactly one line.
    EXPECT_EQ(run.Lines().size(), 1u) << "no message at the lowest level:\n" << run.output;
    EXPECT_TRUE(fs::exists(folder / (name + ".hex")));
    const auto cod = ReadTestCod(folder / (name + ".cod"));
    ASSERT_TRUE(cod.has_value());
    // The first name in the debug file must be the main file's full path as passed, not the
    // engine's short "@0/" form.
    EXPECT_EQ(cod->fileNames.at(0), main.string());
    EXPECT_FALSE(cod->codeLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Projects, Examples, ::testing::Values("Timer", "Display"));

TEST(ExamplesFamilies, TheDisplayExampleNeedsTheFullSet) {
    ScratchFolder scratch("zelt example");
    const fs::path folder = scratch.Path() / "Display";
    fs::copy(fs::path(ZELT_SOURCE_DIR) / "examples/Display", folder, fs::copy_options::recursive);
    // Only the family differs from the run above: ZELTMicro16 is expected to reject the example's
    // movff, so the run must fail with that error.
    const RunResult run =
        RunAssembler({(folder / "Display.asm").string(), "-pZELTMicro16"}, folder);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(":error movff "), std::string::npos) << run.output;
}

} // namespace
} // namespace zelt::asmtest
