// The searches of the Find and Replace dialogs over real views: options,
// direction, "Loop lookup", both scopes, Replace and Replace All, and the
// dialogs themselves.
#include "ide/editor/CFindDialog.h"
#include "ide/editor/CFindState.h"
#include "tests/ide/editor/EditorTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

namespace zelt {
namespace {

using test::EditorFixture;

// Each test starts from a default shared find state, because the dialog test writes the shared one
// and that must not leak into other tests.
class CFindStateTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        CFindState::Current() = CFindState();
    }
    // Only the zero-based line is returned; the column is ignored.
    static int CaretLine(CSView* view) {
        int line = 0, index = 0;
        view->getCursorPosition(&line, &index);
        return line;
    }
};

const QByteArray kText = "Count equ 1\r\n"      // 0
                         "loop: incf count\r\n" // 1
                         "      bra loop\r\n"   // 2
                         "countdown: nop\r\n";  // 3

TEST_F(CFindStateTest, FindNextFollowsTheOptions) {
    const struct {
        const char* name;
        bool wholeWord, matchCase, regex, up, loop;
        int startLine;
        const char* text;
        int expectedLine; // -1: not found
    } cases[] = {
        {"plain, from the caret", false, false, false, false, false, 1, "count", 1},
        {"whole word skips countdown", true, false, false, false, false, 2, "count", -1},
        {"loop comes round", true, false, false, false, true, 2, "count", 0},
        {"match case", false, true, false, false, true, 1, "Count", 0},
        {"search up", false, false, false, true, false, 3, "loop", 2},
        {"regular expression", false, false, true, false, false, 0, "^[a-z]+:", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSView* view = OpenNew(QStringLiteral("find.asm"), kText)->View();
        view->setCursorPosition(c.startLine, 0);
        CFindState state;
        state.findText = QString::fromLatin1(c.text);
        state.wholeWord = c.wholeWord;
        state.matchCase = c.matchCase;
        state.regularExpression = c.regex;
        state.searchUp = c.up;
        state.loop = c.loop;
        const bool found = state.FindNext(view, true);
        EXPECT_EQ(found, c.expectedLine >= 0);
        if (found) {
            EXPECT_EQ(CaretLine(view), c.expectedLine);
        }
        // Every case opens find.asm afresh with the caret set again, so the frame is closed before
        // the next case.
        delete frames_.takeLast().data();
    }
}

TEST_F(CFindStateTest, AllOpenDocumentsGoesOnInProjectOrderAndTellsWhenNothingIsFound) {
    const QString a = Write(QStringLiteral("a.asm"), "nop\r\n");
    const QString b = Write(QStringLiteral("b.asm"), "target\r\n");
    const QString c = Write(QStringLiteral("c.asm"), "; target\r\n");
    for (const QString& path : {a, b, c})
        AddToProject(path);
    CSView* viewA = Open(a)->View();
    Open(c);
    // b is opened last, after c, so finding b next shows that the search follows the project's
    // order, not the order of opening.
    CSView* viewB = Open(b)->View();
    CFindState state;
    state.findText = QStringLiteral("target");
    state.scope = CFindState::kAllOpenDocuments;
    state.loop = false;
    ASSERT_TRUE(state.FindNext(viewA));
    ASSERT_EQ(activated_.size(), 1);
    EXPECT_EQ(activated_[0], viewB->GetDocument()); // b comes after a in the list
    EXPECT_EQ(viewB->selectedText(), QStringLiteral("target"));

    state.scope = CFindState::kCurrentDocument;
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    // Within a.asm alone there is no "target", so FindNext fails and the message names the text
    // searched for.
    EXPECT_FALSE(state.FindNext(viewA));
    EXPECT_TRUE(message.contains(QStringLiteral("target"))) << message.toStdString();
}

TEST_F(CFindStateTest, ReplaceAndReplaceAll) {
    CSView* view = OpenNew(QStringLiteral("replace.asm"), kText)->View();
    CFindState state;
    state.findText = QStringLiteral("loop");
    state.replaceText = QStringLiteral("again");
    state.wholeWord = true;
    view->setCursorPosition(0, 0);
    ASSERT_TRUE(state.FindNext(view, true));
    ASSERT_TRUE(state.Replace(view)); // replaces the selected hit and moves on to the next
    EXPECT_EQ(view->text(1), QStringLiteral("again: incf count\r\n"));
    EXPECT_EQ(view->selectedText(), QStringLiteral("loop"));
    EXPECT_EQ(CaretLine(view), 2);

    state.findText = QStringLiteral("count");
    state.replaceText = QStringLiteral("n");
    state.wholeWord = false;
    EXPECT_EQ(state.ReplaceAll(view), 3);
    EXPECT_EQ(view->DocumentBytes(),
              QByteArray("n equ 1\r\nagain: incf n\r\n      bra loop\r\nndown: nop\r\n"));
    view->undo(); // one step per document
    // A single undo brings back the text as it was before Replace All.
    EXPECT_EQ(view->text(0), QStringLiteral("Count equ 1\r\n"));

    // An empty match cannot loop for ever.
    state.findText = QStringLiteral("x*");
    state.regularExpression = true;
    state.replaceText = QStringLiteral("-");
    EXPECT_GT(state.ReplaceAll(view), 0);
}

TEST_F(CFindStateTest, DialogsReadTheirOptionsAndCarryAccessibleNames) {
    CSView* view = OpenNew(QStringLiteral("dialog.asm"), kText)->View();
    for (auto mode : {CFindDialog::Mode::Find, CFindDialog::Mode::Replace}) {
        // The dialog asks the callback for the view it works on.
        CFindDialog dialog(mode, [view] { return view; });
        dialog.Start(QStringLiteral("incf"));
        EXPECT_EQ(dialog.ScopeList()->currentIndex(), 0);
        EXPECT_EQ(dialog.ScopeList()->itemText(0), QStringLiteral("Current document"));
        EXPECT_EQ(dialog.ScopeList()->itemText(1), QStringLiteral("All open documents"));
        // Each button, check box and combo box must carry an accessible name.
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                qobject_cast<QComboBox*>(widget)) {
                EXPECT_FALSE(widget->accessibleName().isEmpty())
                    << widget->metaObject()->className();
            }
        }
        view->setCursorPosition(0, 0);
        dialog.FindNextButton()->click();
        EXPECT_EQ(CFindState::Current().findText, QStringLiteral("incf"));
        EXPECT_EQ(view->selectedText(), QStringLiteral("incf"));
        // Only the Replace dialog has a Replace button.
        EXPECT_EQ(dialog.ReplaceButton() != nullptr, mode == CFindDialog::Mode::Replace);
    }
}

} // namespace
} // namespace zelt
