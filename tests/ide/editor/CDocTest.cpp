// The document's life cycle with real files: encodings byte for byte, the
// outside-change check and reload, Save only when modified, Save As naming,
// refusal and questions, the title's "*".
#include "ide/editor/SourceEncoding.h"
#include "ide/project/model/ProjectFile.h"
#include "tests/ReadOnlyForAll.h"
#include "tests/ide/editor/EditorTestSupport.h"

#include <QMessageBox>
#include <QStringEncoder>

namespace zelt {
namespace {

using test::EditorFixture;

// GB18030 is a superset of GBK, so for these common Chinese characters its encoder gives the GBK
// bytes the document is expected to keep.
QByteArray Gbk(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

class CDocTest : public EditorFixture {
protected:
    // Appends `text` at the end, saves, and gives the file's bytes.
    QByteArray AppendAndSave(CChildFrame* frame, const QString& text) {
        CSView* view = frame->View();
        view->append(text);
        QString error;
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void; a failed save is still reported with its error text, and the bytes
        // returned then show the file as it was.
        EXPECT_TRUE(frame->Document()->Save(&error)) << error.toStdString();
        return test::ReadText(frame->Document()->PathName());
    }
};

// Each case sets the character-set mode, opens the bytes, and checks the encoding detected,
// whether a note is shown, that an unchanged Save leaves the file alone, that appended text is
// written after the old bytes, and that the view holds what is on disk.
TEST_F(CDocTest, EveryEncodingComesBackByteForByte) {
    // Chinese comments with CRLF endings make the GBK and UTF-8 byte forms differ, so a wrong
    // detection or re-encoding shows in the comparison.
    const QString chinese = QStringLiteral("; 定时器中断\r\n        movlw 1 ; 计数\r\n");
    QByteArray withNul = "        movlw 1\r\n";
    // The length is given because the constructor taking a plain C string would stop at the
    // leading NUL; 21 counts the NUL, the 18 visible characters and the CRLF.
    withNul += QByteArray("\0; after a NUL byte\r\n", 21);
    // A 2400-character line makes the file far longer than a short header.
    withNul += QByteArray(2400, 'x') + "\r\n";
    const struct {
        const char* name;
        // The case names pair 0 with the GBK mode and 1 with the UTF-8 mode.
        int mode; // EditorCharaCterSet
        QByteArray file;
        SourceEncoding encoding;
        // A note is expected only where the bytes do not fit the mode: GBK bytes in UTF-8 mode, or
        // bytes valid in neither encoding.
        bool note;
        QString appended;
        // The appended text must reach the disk in the file's detected encoding; a pure ASCII file
        // is Undecided and takes the mode's encoding, so the same Chinese line becomes GBK in mode
        // 0 and UTF-8 in mode 1.
        QByteArray appendedBytes;
    } cases[] = {
        {"GBK file in GBK mode", 0, Gbk(chinese), SourceEncoding::Gbk, false,
         QStringLiteral("; 结束\r\n"), Gbk(QStringLiteral("; 结束\r\n"))},
        {"UTF-8 file in UTF-8 mode", 1, chinese.toUtf8(), SourceEncoding::Utf8, false,
         QStringLiteral("; 结束\r\n"), QStringLiteral("; 结束\r\n").toUtf8()},
        {"GBK file in UTF-8 mode", 1, Gbk(chinese), SourceEncoding::Gbk, true,
         QStringLiteral("; 结束\r\n"), Gbk(QStringLiteral("; 结束\r\n"))},
        {"ASCII file in GBK mode", 0, "        nop\r\n", SourceEncoding::Undecided, false,
         QStringLiteral("; 结束\r\n"), Gbk(QStringLiteral("; 结束\r\n"))},
        {"ASCII file in UTF-8 mode", 1, "        nop\r\n", SourceEncoding::Undecided, false,
         QStringLiteral("; 结束\r\n"), QStringLiteral("; 结束\r\n").toUtf8()},
        {"NUL byte", 1, withNul, SourceEncoding::Undecided, false, QStringLiteral("; end\r\n"),
         "; end\r\n"},
        {"valid in neither", 0, QByteArray("; \xff\xfe\x80 bad\r\n\x81\r\n"),
         SourceEncoding::RawBytes, true, QStringLiteral("; end\r\n"), "; end\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before opening because detection happens when the file is read.
        CEditorOptions::Current().characterSet = c.mode;
        CChildFrame* frame = OpenNew(QStringLiteral("enc.asm"), c.file);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Document()->Encoding(), c.encoding);
        EXPECT_EQ(frame->Document()->EncodingNote().isEmpty(), !c.note);
        EXPECT_FALSE(frame->View()->isReadOnly());
        // Save without a change writes nothing; with one, the old bytes stay.
        QString error;
        // Nothing has been edited yet, so this Save must leave the bytes exactly as written, even
        // the invalid ones of the last case.
        ASSERT_TRUE(frame->Document()->Save(&error));
        EXPECT_EQ(test::ReadText(frame->Document()->PathName()), c.file);
        EXPECT_EQ(AppendAndSave(frame, c.appended), c.file + c.appendedBytes);
        // And it reads back the same way.
        QByteArray reread;
        // The file is read again as raw source bytes and compared with the view's bytes, so the
        // in-memory text and the disk agree after the save.
        ASSERT_TRUE(CDoc::ReadSourceText(frame->Document()->PathName(), &reread));
        EXPECT_EQ(reread, frame->View()->DocumentBytes());
        // Every case opens a file named enc.asm; deleting the frame taken from the fixture's list
        // closes it before the next case opens that name again.
        delete frames_.takeLast().data();
    }
}

// In UTF-8 mode only well-formed UTF-8 is detected as UTF-8: overlong forms, surrogates, code
// points above the Unicode range, cut-off sequences and GBK bytes are all read another way.
TEST(SourceEncoding, OnlyStrictUtf8IsTakenAsUtf8) {
    const struct {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"\xE4\xB8\xAD", true},      // a Chinese character
        {"\xF0\x9F\x98\x80", true},  // beyond the first plane
        {"\xC0\x80", false},         // overlong NUL
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE4\xB8", false},         // cut short
        {"\xD6\xD0\xCE\xC4", false}, // GBK
    };
    for (const auto& c : cases) {
        const DecodedSource decoded = DecodeSource(c.bytes, EncodingMode::Utf8);
        EXPECT_EQ(decoded.encoding == SourceEncoding::Utf8, c.utf8)
            << c.bytes.toHex().toStdString();
        // Whatever the reading, the bytes come back.
        QByteArray back;
        // Whichever encoding was chosen, encoding the decoded text back must reproduce the input
        // bytes exactly.
        ASSERT_TRUE(EncodeSource(decoded.utf8, decoded.encoding, EncodingMode::Utf8, &back));
        EXPECT_EQ(back, c.bytes);
    }
}

// Qt's tab text treats "&" as a mnemonic marker, so the window title doubles it while the
// document's own title keeps the name unchanged.
TEST_F(CDocTest, TitleShowsTheNameAsItIsAndAStarWhileModified) {
    CChildFrame* frame = OpenNew(QStringLiteral("a&b.asm"), "nop\r\n");
    EXPECT_EQ(frame->Document()->Title(), QStringLiteral("a&b.asm"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a&&b.asm")); // the tab shows one "&"
    frame->View()->insertAt(QStringLiteral("x"), 0, 0);
    EXPECT_EQ(frame->Document()->Title(), QStringLiteral("a&b.asm*"));
    // Undoing the only edit brings the document back to its saved state, so the modified flag
    // clears and the star goes.
    frame->View()->undo();
    EXPECT_EQ(frame->Document()->Title(), QStringLiteral("a&b.asm"));
}

TEST_F(CDocTest, AnOutsideChangeIsReadAgainKeepingTheMarks) {
    for (bool inProject : {false, true}) {
        SCOPED_TRACE(inProject ? "project file" : "file outside the project");
        const QString path =
            Write(QStringLiteral("outside%1.asm").arg(inProject), "a\r\nb\r\nc\r\nd\r\n");
        ProjectFile* entry = inProject ? AddToProject(path) : nullptr;
        CChildFrame* frame = Open(path);
        CSView* view = frame->View();
        // Bookmark and breakpoint on different lines let the checks after the reload tell each
        // mark apart.
        view->SetBookmark(1, true);
        view->ToggleBreakpoint(2);
        EXPECT_FALSE(frame->Document()->ChangedOnDisk());

        test::WriteText(path, "A\r\nB\r\nC\r\nD\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The modification time is set five seconds ahead so the rewrite is seen as a change even
        // when it falls within the timestamp resolution of the first write.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
        file.close();
        ASSERT_TRUE(frame->Document()->ChangedOnDisk());

        // No keeps the text, and that change is not asked about again (the
        // focus coming back asks nothing); the next change is; Yes reads the file.
        test::AnswerNextMessageBox(QMessageBox::No);
        frame->Document()->CheckOutsideChange();
        EXPECT_EQ(view->DocumentBytes(), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
        EXPECT_FALSE(frame->Document()->ChangedOnDisk());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A later time makes this a new change, distinct from the one already dismissed with No.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(7),
                                     QFileDevice::FileModificationTime));
        file.close();
        ASSERT_TRUE(frame->Document()->ChangedOnDisk());
        test::AnswerNextMessageBox(QMessageBox::Yes);
        frame->Document()->CheckOutsideChange();
        EXPECT_EQ(view->DocumentBytes(), QByteArray("A\r\nB\r\nC\r\nD\r\n"));
        EXPECT_FALSE(frame->Document()->IsModified());
        EXPECT_FALSE(frame->Document()->ChangedOnDisk());
        // Reloading replaces the text but keeps the marks on their lines.
        EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{1, 1}}));
        EXPECT_EQ(view->Breakpoints(), (std::map<int, bool>{{2, true}}));
        // A project file stays attached to the same project entry across the reload.
        if (entry) {
            EXPECT_EQ(frame->Document()->ProjectEntry(), entry);
        }

        // With AutoReloadFile nothing is asked.
        CEditorOptions::Current().autoReloadFile = 1;
        test::WriteText(path, "1\r\n2\r\n3\r\n4\r\n");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                     QFileDevice::FileModificationTime));
        file.close();
        frame->Document()->OnActivated();
        EXPECT_EQ(view->DocumentBytes(), QByteArray("1\r\n2\r\n3\r\n4\r\n"));
        EXPECT_EQ(view->Breakpoints(), (std::map<int, bool>{{2, true}}));
        // The option is reset so the next pass asks its No and Yes questions again.
        CEditorOptions::Current().autoReloadFile = 0;
    }
}

TEST_F(CDocTest, ReadOnlyFilesOpenReadOnly) {
    const QString path = Write(QStringLiteral("locked.asm"), "nop\r\n");
    const zelt::test::ReadOnlyForAll locked(path.toStdString());
    // The test stops here if the read-only mark did not take, with Problem() giving the reason.
    ASSERT_TRUE(locked.Holds()) << locked.Problem();
    CChildFrame* frame = Open(path);
    EXPECT_TRUE(frame->View()->isReadOnly());
}

TEST_F(CDocTest, SaveAsNamesTheFileAndRefusesAPathAnotherDocumentHas) {
    const struct {
        const char* chosen;
        const char* written;
    } names[] = {{"test.", "test"},
                 {"test", "test.asm"},
                 {"test..", "test"},
                 {"t.inc", "t.inc"},
                 {"x.y/test", "x.y/test.asm"}};
    // A trailing dot or dots are dropped with no extension added; a name without an extension gets
    // ".asm"; a dot in a directory name does not count as an extension.
    for (const auto& n : names)
        EXPECT_EQ(CChildFrame::SaveAsName(QString::fromLatin1(n.chosen)),
                  QString::fromLatin1(n.written))
            << n.chosen;

    CChildFrame* first = OpenNew(QStringLiteral("first.asm"), "first\r\n");
    CChildFrame* second = OpenNew(QStringLiteral("second.asm"), "second\r\n");
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    // Saving the second document under the first one's path is refused, and the first file's
    // contents stay untouched.
    EXPECT_FALSE(second->SaveDocumentAs(first->Document()->PathName()));
    EXPECT_TRUE(message.contains(QStringLiteral("already open"))) << message.toStdString();
    EXPECT_EQ(test::ReadText(first->Document()->PathName()), QByteArray("first\r\n"));

    // An existing file is overwritten only on Yes; the rules apply to the final name.
    const QString existing = Write(QStringLiteral("old.asm"), "old\r\n");
    test::AnswerNextMessageBox(QMessageBox::No, &message);
    // "old" becomes old.asm, which exists, so the overwrite question comes; No makes Save As fail
    // and the file keeps its bytes.
    EXPECT_FALSE(second->SaveDocumentAs(dir_.path() + QStringLiteral("/old")));
    EXPECT_TRUE(message.contains(QStringLiteral("overwrite"))) << message.toStdString();
    EXPECT_EQ(test::ReadText(existing), QByteArray("old\r\n"));
    test::AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(second->SaveDocumentAs(dir_.path() + QStringLiteral("/old")));
    EXPECT_EQ(test::ReadText(existing), QByteArray("second\r\n"));
    // After Save As the document takes the absolute path of the final name.
    EXPECT_EQ(second->Document()->PathName(), QFileInfo(existing).absoluteFilePath());
}

TEST_F(CDocTest, SaveAsMovesTheMarksToTheNewPathsEntry) {
    const QString oldPath = Write(QStringLiteral("old.asm"), "a\r\nb\r\n");
    const QString newPath = dir_.path() + QStringLiteral("/new.asm");
    ProjectFile* oldEntry = AddToProject(oldPath);
    ProjectFile* newEntry = AddToProject(newPath);
    BreakpointRecord record;
    record.line = 0;
    record.enabled = 1;
    // The breakpoint is stored under the new path's entry before the file is opened, so it can
    // only appear through Save As.
    project_.Breakpoints().Put(newEntry->Path, record);
    CChildFrame* frame = Open(oldPath);
    frame->View()->SetBookmark(1, true);
    ASSERT_TRUE(frame->SaveDocumentAs(newPath));
    // The old entry kept the marks it had at the moment and let go.
    EXPECT_NE(frame->Document()->ProjectEntry(), oldEntry);
    // The old entry keeps a copy of the bookmark taken at the moment of Save As.
    EXPECT_EQ(oldEntry->Bookmarks, (std::map<int, int>{{1, 1}}));
    // The new one is attached and its marks shown.
    EXPECT_EQ(frame->Document()->ProjectEntry(), newEntry);
    EXPECT_EQ(frame->View()->Breakpoints(), (std::map<int, bool>{{0, true}}));
    // The view shows only the new entry's marks; the bookmark does not move across.
    EXPECT_FALSE(frame->View()->HasBookmarks());
}

TEST_F(CDocTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    CChildFrame* frame = OpenNew(QStringLiteral("close.asm"), "nop\r\n");
    frame->View()->append(QStringLiteral("x"));
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Cancel, &message);
    // Cancel makes close() return false and leaves the document open and modified; the question
    // names the file.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(message.contains(QStringLiteral("close.asm")));
    EXPECT_TRUE(frame->Document()->IsModified());
    test::AnswerNextMessageBox(QMessageBox::No);
    // No closes without saving, so the disk still holds the original bytes.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(test::ReadText(dir_.path() + QStringLiteral("/close.asm")), QByteArray("nop\r\n"));
}

} // namespace
} // namespace zelt
