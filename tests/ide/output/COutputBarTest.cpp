// The output pane: message lines of both tabs, F4 walking the Build tab, the
// Debug tab's colours, search rows and word wrap per tab.
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/output/COutputBar.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <Qsci/qsciscintilla.h>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace zelt {
namespace {

// A single output bar is hosted here. Its host opens files through Open, which logs every
// requested path. It resolves only the bare name main.asm, to the copy in the temporary folder;
// every other name resolves to an empty path.
class OutputBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        bar_ = std::make_unique<COutputBar>();
        bar_->SetHost({[this](const QString& path) { return Open(path); },
                       [this](const QString& name) {
                           return name == QStringLiteral("main.asm")
                                      ? dir_.path() + QStringLiteral("/main.asm")
                                      : QString();
                       }});
        // The third line, "bad", is the line the Build-tab error in the F4 test points at.
        test::WriteText(dir_.path() + QStringLiteral("/main.asm"), "nop\nnop\nbad\nnop\n");
    }

    // A path is logged in opened_ even when an already loaded frame is returned. A failed load
    // returns null and keeps no frame.
    CDoc* Open(const QString& path) {
        opened_.push_back(path);
        for (auto& frame : frames_)
            if (frame->Document()->PathName() == path)
                return frame->Document();
        auto frame = std::make_unique<CChildFrame>();
        if (!frame->Document()->Load(path, nullptr))
            return nullptr;
        frames_.push_back(std::move(frame));
        return frames_.back()->Document();
    }

    QTemporaryDir dir_;
    test::WorkingFolderKeeper workingFolder_;
    std::unique_ptr<COutputBar> bar_;
    std::vector<std::unique_ptr<CChildFrame>> frames_;
    std::vector<QString> opened_;
};

// Build markers need the keyword directly after the colon and a blank after it; Debug markers
// begin with ": ". The second case shows that leading blanks are dropped and that "Warning"
// matches ":warning ", so the match ignores case. The case "12: error:" fails on the Build tab
// because ":error " does not occur in it. The command line has no marker, so it is no message.
TEST(OutputBarParse, MessageLinesOfBothTabs) {
    const QStringList build = {QStringLiteral(":error "), QStringLiteral(":warning ")};
    const QStringList debug = {QStringLiteral(": error:"), QStringLiteral(": warning"),
                               QStringLiteral(": debug"), QStringLiteral(": bpstopped")};
    struct Case {
        const char* text;
        bool debugTab;
        bool isMessage;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"/p/main.asm:12:error undefined symbol", false, true, "/p/main.asm", 12},
        {"  Main.ASM:7:Warning x", false, true, "Main.ASM", 7},
        {".\\src\\a.asm:9999:warning last line of file ends without a newline", false, true,
         ".\\src\\a.asm", 9999},
        {"/p/main.asm:12: error: x", false, false, "",
         0}, // the Build tab wants no blank after the colon
        {"/p/main.asm:12: error: x", true, true, "/p/main.asm", 12},
        {"/p/main.asm:40: bpstopped", true, true, "/p/main.asm", 40},
        {"/p/main.asm:12:error x", true, false, "", 0},
        {"ZELTM16Asm  /p/main.asm -a inhx32", false, false, "", 0},
    };
    for (const Case& c : cases) {
        QString file;
        int line = 0;
        const bool found = COutputBar::ParseMessageLine(QString::fromUtf8(c.text),
                                                        c.debugTab ? debug : build, &file, &line);
        EXPECT_EQ(found, c.isMessage) << c.text;
        // File and line are compared only when a message was found; for non-messages their values
        // are not part of the contract.
        if (found && c.isMessage) {
            EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.text;
            EXPECT_EQ(line, c.line) << c.text;
        }
    }
}

TEST_F(OutputBarTest, F4WalksTheBuildTabAndOpensTheErrorLine) {
    const QString main = dir_.path() + QStringLiteral("/main.asm");
    // The appended text makes five lines: 0 the command line, 1 the main.asm error, 2 the /nowhere
    // error, 3 "done", and 4 empty.
    bar_->AppendBuildText(QStringLiteral("ZELTM16Asm  main.asm -a inhx32\r\n"));
    bar_->AppendBuildText(main + QStringLiteral(":3:error unknown opcode \"bad\"\r\n"));
    bar_->AppendBuildText(QStringLiteral("/nowhere/x.asm:1:error gone\r\ndone\r\n"));
    EXPECT_EQ(bar_->ActiveTab(), COutputBar::kBuildTab);

    bar_->GotoNextMessageLine(); // command line (0) -> line 1, the error
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], main);
    EXPECT_EQ(frames_[0]->View()->ErrorLine(), 2);
    int line = -1, index = 0;
    bar_->BuildView()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);

    // opened_ stays at one, so the bar never asked the host to open the missing file.
    bar_->GotoNextMessageLine(); // a message whose file does not exist opens nothing
    EXPECT_EQ(opened_.size(), 1u);
    bar_->GotoNextMessageLine();
    bar_->GotoNextMessageLine(); // the empty last line
    bar_->GotoNextMessageLine(); // wraps to line 0
    bar_->BuildView()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    // GotoMessageLine gives -1 for a line with no message and the line's own number for a message
    // line.
    EXPECT_EQ(bar_->GotoMessageLine(0), -1);
    EXPECT_EQ(bar_->GotoMessageLine(1), 1);
}

TEST_F(OutputBarTest, DebugTabColoursAndNavigation) {
    const QString main = dir_.path() + QStringLiteral("/main.asm");
    // The colour argument is read with blue in the high byte: 0x0000FF becomes red (255,0,0) and
    // 0x009600 becomes green (0,150,0), as the checks below expect.
    bar_->AppendDebugText(0x0000FF, QStringLiteral("error text\r\n"));
    bar_->AppendDebugText(0x009600, main + QStringLiteral(":2: bpstopped\r\n"));
    EXPECT_EQ(bar_->ActiveTab(), COutputBar::kDebugTab);
    // CR LF pairs are stored as a single newline.
    EXPECT_EQ(bar_->DebugText(),
              QStringLiteral("error text\n") + main + QStringLiteral(":2: bpstopped\n"));
    const QTextBlock first = bar_->DebugView()->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    const QTextBlock second = first.next();
    EXPECT_EQ(second.begin().fragment().charFormat().foreground().color(), QColor(0, 150, 0));

    // A position three characters into the second block is enough to select that line. ":2:" gives
    // ErrorLine 1, zero-based. The first block has no file:line, so nothing more is opened.
    bar_->GotoDebugMessageAt(second.position() + 3);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(frames_[0]->View()->ErrorLine(), 1);
    bar_->GotoDebugMessageAt(first.position());
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(OutputBarTest, SearchRowsJumpToTheirHits) {
    // Row 0 is a header with an empty 0..0 range; rows 1 and 2 are hits.
    bar_->AddFindResult(QStringLiteral("Searching \"nop\" in /p/sub\\main.asm"), 0, 0);
    bar_->AddFindResult(QStringLiteral("main.asm(2): nop"), 4, 7);
    bar_->AddFindResult(QStringLiteral("other.asm(1): nop"), 0, 3);
    EXPECT_EQ(bar_->ActiveTab(), COutputBar::kFindTab);
    EXPECT_EQ(bar_->FindRowCount(), 3);

    bar_->JumpReference(1);
    ASSERT_EQ(frames_.size(), 1u);
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    frames_[0]->View()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, 1);
    EXPECT_EQ(indexFrom, 0);
    EXPECT_EQ(indexTo, 3);
    // The host resolves other.asm to an empty path, so no frame is opened.
    bar_->JumpReference(2); // not a project file
    EXPECT_EQ(frames_.size(), 1u);
    // A row index past the end does nothing and must not fail.
    bar_->JumpReference(7); // no such row
    bar_->ClearFindResults();
    EXPECT_EQ(bar_->FindRowCount(), 0);
}

// Both tabs start wrapped; a toggle changes only the tab that is active at the time.
TEST_F(OutputBarTest, WordWrapBelongsToTheActiveTab) {
    EXPECT_TRUE(bar_->WordWrap(COutputBar::kBuildTab));
    EXPECT_TRUE(bar_->WordWrap(COutputBar::kDebugTab));
    bar_->SetActiveTab(COutputBar::kDebugTab);
    bar_->ToggleWordWrap();
    EXPECT_FALSE(bar_->WordWrap(COutputBar::kDebugTab));
    EXPECT_TRUE(bar_->WordWrap(COutputBar::kBuildTab));
    EXPECT_EQ(bar_->DebugView()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(bar_->BuildView()->wrapMode(), QsciScintilla::WrapWord);
    bar_->SetActiveTab(COutputBar::kBuildTab);
    bar_->ToggleWordWrap();
    EXPECT_EQ(bar_->BuildView()->wrapMode(), QsciScintilla::WrapNone);
}

TEST_F(OutputBarTest, BuildTextFromAnotherThreadArrivesInOrder) {
    // Appends come from a second thread. The test waits until 50 line feeds have arrived before
    // comparing, then expects 0 to 49 in the order they were written.
    std::thread writer([this] {
        for (int i = 0; i < 50; ++i)
            bar_->AppendBuildText(QStringLiteral("%1\n").arg(i));
    });
    writer.join();
    ASSERT_TRUE(test::WaitFor([this] { return bar_->BuildText().count(QLatin1Char('\n')) == 50; }));
    QStringList expected;
    for (int i = 0; i < 50; ++i)
        expected << QString::number(i);
    EXPECT_EQ(bar_->BuildText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace
} // namespace zelt
