// One source document: its file (path, encoding, time on disk), its view and
// its link with the project's entry for the same path. The document owns
// nothing of the project and the project holds no pointer to it: the entry is
// looked up by path through EditorHost and is attached from open (or Save
// As) until close (or reload, or the next Save As). The shell owns the
// document through its frame window. GUI thread only.
#pragma once

#include "ide/editor/SourceEncoding.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <string>

namespace zelt {

class CSView;
struct ProjectFile;

class CDoc : public QObject {
    Q_OBJECT
public:
    explicit CDoc(QObject* parent = nullptr);
    // The breakpoints of a file outside the project go with its document.
    ~CDoc() override;

    // Reads the file into the view and attaches the project entry of its
    // path (which restores its markers and scroll line). False with `error`
    // set when it cannot be read. A file that was not read in the selected
    // encoding leaves a note (EncodingNote) for the user.
    bool Load(const QString& path, QString* error);
    // Writes the view's text to PathName() when the document is modified.
    bool Save(QString* error);
    // Writes the text to `path` and makes it the document's path: the entry
    // of the old path is given the markers and let go, the entry of the new
    // one attached. `path` is taken as it is (CChildFrame applies the naming
    // rules and asks the questions).
    bool SaveAs(const QString& path, QString* error);
    // Reads the file again; markers and scroll line are kept.
    bool Reload(QString* error);

    // The text of a file as Load would give it to the view (UTF-8), without
    // opening a document; false when it cannot be read.
    static bool ReadSourceText(const QString& path, QByteArray* utf8);
    // The message for a file that exists but could not be opened.
    static QString OpenFailureMessage(const QString& path, const QString& error);

    QString PathName() const { return path_; }
    // The name of the document's breakpoints in the breakpoint model: its
    // path, or "Untitled-<n>" (no path has that form) before it has one.
    std::string BreakpointPath() const;
    // The file name as it is ("Untitled-n" for a new document), with "*"
    // while modified.
    QString Title() const;
    bool IsUntitled() const { return path_.isEmpty(); }
    bool IsModified() const;
    SourceEncoding Encoding() const { return encoding_; }
    // Why the file was read in another encoding than the selected one; empty
    // when it was not.
    QString EncodingNote() const { return encodingNote_; }

    // The project entry attached to this document, or null.
    ProjectFile* ProjectEntry() const;
    void AttachProjectEntry();
    // The entry takes the markers and scroll line (hint 0x1400) and is let go.
    void DetachProjectEntry();

    // The view was activated: check for a change on disk, follow the file's
    // write permission.
    void OnActivated();
    // True when the file on disk is newer than when it was read or written.
    bool ChangedOnDisk() const;
    // The outside-change check: asks (unless AutoReloadFile) and reloads.
    void CheckOutsideChange();

    void AttachView(CSView* view);
    CSView* View() const { return view_; }
    // Passes a view hint (ViewHints.h) to the view.
    void UpdateAllViews(int hint);

signals:
    void TitleChanged();

private:
    bool ReadFile(const QString& path, QString* error);
    // The file's bytes through the bounded reader: a plain file of at most
    // the size a source may have.
    static bool ReadSourceBytes(const QString& path, QByteArray* bytes, QString* error);
    bool WriteFile(const QString& path, QString* error);
    void TakeFileTime();
    void FollowWritePermission();
    void CarryBreakpoints(const std::string& oldName, bool wasProjectFile);

    QString path_;
    CSView* view_ = nullptr;
    int untitledNumber_ = 0;
    SourceEncoding encoding_ = SourceEncoding::Undecided;
    QString encodingNote_;
    QDateTime fileTime_;
    bool checkingOutsideChange_ = false;
    // The entry this document attached, kept only to tell it from a later
    // entry of the same path (the file left the project and came back):
    // compared, never followed.
    const ProjectFile* attachedEntry_ = nullptr;
};

} // namespace zelt
