// The breakpoint model as the editor, the dialog, the session and the
// project file use it: the F9 cycle, what its listeners hear, lines that move
// with edited text, and the project's files against files outside it.
#include "ide/project/model/CProjectMan.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

using namespace zelt;
using zelt::test::TempFolder;

namespace {

std::map<int, int> Enabled(const CBreakpointModel::Lines& lines) {
    std::map<int, int> enabled;
    for (const auto& [line, record] : lines) {
        EXPECT_EQ(record.line, line);
        enabled[line] = record.enabled;
    }
    return enabled;
}

class CBreakpointModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        watch_ = model_.Subscribe([this](const std::string& path) { heard_.push_back(path); });
    }

    CBreakpointModel model_;
    CBreakpointModel::Subscription watch_;
    std::vector<std::string> heard_;
};

} // namespace

TEST_F(CBreakpointModelTest, ToggleCyclesAndEachChangeIsHeardOnceWithItsPath) {
    model_.Toggle("/a.asm", 4);
    EXPECT_EQ(Enabled(model_.Of("/a.asm")), (std::map<int, int>{{4, 1}}));
    model_.Toggle("/a.asm", 4);
    EXPECT_EQ(Enabled(model_.Of("/a.asm")), (std::map<int, int>{{4, 0}}));
    model_.Toggle("/a.asm", 4);
    EXPECT_TRUE(model_.Of("/a.asm").empty());
    EXPECT_EQ(heard_, (std::vector<std::string>(3, "/a.asm")));

    // What changes nothing is not heard.
    heard_.clear();
    model_.Toggle("/a.asm", -1);
    model_.Remove("/a.asm", 4);
    model_.RemoveAll("/b.asm");
    EXPECT_FALSE(model_.SetEnabled("/a.asm", 4, true));
    model_.Toggle("/a.asm", 2);
    EXPECT_TRUE(model_.SetEnabled("/a.asm", 2, true));
    EXPECT_FALSE(model_.SetHitCount("/a.asm", 2, kMinHitCount - 1));
    EXPECT_FALSE(model_.SetHitCount("/a.asm", 2, kMaxHitCount + 1));
    EXPECT_TRUE(model_.SetHitCount("/a.asm", 2, kMaxHitCount));
    EXPECT_EQ(model_.Find("/a.asm", 2)->hitCount, kMaxHitCount);
    EXPECT_EQ(heard_.size(), 2u) << "the toggle and the hit count";

    // A subscription that ends hears nothing more, also when it outlives the model.
    watch_.End();
    model_.Toggle("/a.asm", 3);
    EXPECT_EQ(heard_.size(), 2u);
    CBreakpointModel::Subscription late;
    {
        CBreakpointModel gone;
        late = gone.Subscribe([](const std::string&) {});
    }
    late.End();
}

TEST_F(CBreakpointModelTest, LinesMoveAsTheTextIsEdited) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> moves;
        std::map<int, int> expected;
    } cases[] = {
        {"two lines inserted above", {{2, 4}, {5, 7}, {9, 11}}, {{4, 1}, {7, 0}, {11, 1}}},
        {"a line deleted above one", {{5, 4}, {9, 8}}, {{2, 1}, {4, 0}, {8, 1}}},
        {"two joined on one line: the first stays", {{5, 2}}, {{2, 1}, {9, 1}}},
        {"a marker that is gone", {{9, -1}}, {{2, 1}, {5, 0}}},
        {"a line not stored moves nothing", {{3, 4}}, {{2, 1}, {5, 0}, {9, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int line : {2, 5, 9})
            model_.Put("/a.asm", BreakpointRecord{-1, line, 0, line == 5 ? 0 : 1, -1, line, 0});
        model_.MoveLines("/a.asm", c.moves);
        EXPECT_EQ(Enabled(model_.Of("/a.asm")), c.expected);
        model_.RemoveAll("/a.asm");
    }
    // The hit count goes with its breakpoint.
    model_.Put("/a.asm", BreakpointRecord{-1, 3, 0, 1, -1, 17, 0});
    model_.MoveLines("/a.asm", {{3, 8}});
    ASSERT_NE(model_.Find("/a.asm", 8), nullptr);
    EXPECT_EQ(model_.Find("/a.asm", 8)->hitCount, 17);
}

TEST(CBreakpointModelProjectTest, TheProjectFileReadsAndWritesTheModelAndClosingForgetsIt) {
    TempFolder folder;
    const std::string main = folder.Write("proj/main.asm", "\tnop\n");
    const std::string outside = folder.Write("other.asm", "\tnop\n");
    const std::string text =
        "; ZELTM16 Project File\r\n\r\n"
        "[Settings]\r\nProcessorDesc=QX101\r\nOutputName=\r\nMessageLevel=0\r\n"
        "MemDump=0\r\nHighVoltage=0\r\n\r\n\r\n\r\n\r\n"
        "[.\\main.asm]\r\nFileSequence=.\r\nOpened=0\r\nScrollLine=0\r\n"
        "IsMainEntrance=1\r\nBreakpoint=3,1,1\r\nBreakpoint=7,0,12\r\n\r\n";
    CProjectMan project;
    ASSERT_EQ(project.Load(folder.Write("proj/p.zpj", text)), ProjectLoadStatus::Loaded);
    CBreakpointModel& model = project.Breakpoints();
    EXPECT_EQ(Enabled(model.Of(main)), (std::map<int, int>{{3, 1}, {7, 0}}));
    EXPECT_EQ(project.ToText(), text) << "the stored form is kept byte for byte";

    // Edits through the model are what the project saves.
    model.Toggle(main, 3);
    model.MoveLines(main, {{7, 9}});
    EXPECT_TRUE(project.HasUnsavedChanges());
    EXPECT_NE(project.ToText().find("Breakpoint=3,0,1\r\nBreakpoint=9,0,12\r\n"), std::string::npos)
        << project.ToText();

    // A file outside the project keeps its breakpoints, unsaved; closing the
    // project forgets only the project's, and every listener hears it once.
    model.Toggle(outside, 1);
    EXPECT_EQ(project.ToText().find("Breakpoint=1,"), std::string::npos);
    std::vector<std::string> heard;
    const auto watch = model.Subscribe([&](const std::string& path) { heard.push_back(path); });
    project.Clear();
    EXPECT_TRUE(model.Of(main).empty());
    EXPECT_EQ(Enabled(model.Of(outside)), (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(heard, (std::vector<std::string>{""}));

    // A file that leaves the project takes its breakpoints with it.
    ProjectFile* entry = project.AddFile(main);
    model.Toggle(main, 2);
    ASSERT_TRUE(project.RemoveFile(entry));
    EXPECT_TRUE(model.Of(main).empty());
}
