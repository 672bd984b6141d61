/*
 * Holds one editor document: its path, encoding, file time and link to a project entry, while the
 * text itself lives in the attached view. Load, Save, SaveAs and Reload all go through ReadFile or
 * WriteFile. After that they refresh the file time, the read-only state and the project entry,
 * then emit TitleChanged. The project entry is detached before each write or reread and attached
 * again afterwards, so markers are stored into it first and restored through the view later.
 * Breakpoints live in a shared model keyed by BreakpointPath, either the path bytes or an
 * "Untitled-N" name; the destructor drops them and SaveAs moves them.
 */
#include "ide/editor/CDoc.h"

#include "common/BoundedFile.h"
#include "common/StringTable.h"
#include "common/settings/SettingsText.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CSView.h"
#include "ide/editor/NativePath.h"
#include "ide/editor/EditorHost.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/model/CBreakpointModel.h"
#include "ide/project/model/ProjectFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace zelt {
namespace {

// Numbers come from one counter for every document of the process, start at 1 and are never
// reused.
int NextUntitledNumber() {
    static int next = 0;
    return ++next;
}

EncodingMode CurrentMode() {
    // A characterSet of 1 means UTF-8; any other value is taken as GBK.
    return CEditorOptions::Current().characterSet == 1 ? EncodingMode::Utf8 : EncodingMode::Gbk;
}

QString Text(int id) {
    return QString::fromUtf8(LoadText(id))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .trimmed();
}

} // namespace

// One options object shared by every caller, made on first use.
CEditorOptions& CEditorOptions::Current() {
    static CEditorOptions options;
    return options;
}

CDoc::CDoc(QObject* parent) : QObject(parent), untitledNumber_(NextUntitledNumber()) {}

CDoc::~CDoc() {
    const EditorHost& host = EditorHost::Current();
    // Breakpoints of a file the project knows stay in the model after the document goes; those of
    // other files and of untitled documents are removed with it.
    const bool projectFile =
        !path_.isEmpty() && host.findProjectFile && host.findProjectFile(path_) != nullptr;
    if (host.breakpoints && !projectFile)
        host.breakpoints()->RemoveAll(BreakpointPath());
}

bool CDoc::ReadFile(const QString& path, QString* error) {
    QByteArray bytes;
    if (!ReadSourceBytes(path, &bytes, error))
        return false;
    const EncodingMode mode = CurrentMode();
    DecodedSource decoded = DecodeSource(bytes, mode);
    // The detected encoding is kept in encoding_, and WriteFile encodes with it, so the file is
    // saved back in the encoding it was read in.
    encoding_ = decoded.encoding;
    encodingNote_.clear();
    if (decoded.encoding == SourceEncoding::RawBytes)
        encodingNote_ =
            tr("The file is neither valid GBK nor valid UTF-8. Its invalid bytes are shown as "
               "boxes and are written back unchanged; new text is written as UTF-8.");
    else if (decoded.differsFromMode)
        encodingNote_ =
            tr("The file is not in %1: it was read as %2 and will be saved as %2.")
                .arg(EncodingName(SourceEncoding::Undecided, mode), EncodingName(encoding_, mode));
    // Without a view the decoded text is dropped, but the encoding and its note are still
    // recorded.
    if (view_)
        view_->SetDocumentBytes(decoded.utf8);
    return true;
}

bool CDoc::ReadSourceBytes(const QString& path, QByteArray* bytes, QString* error) {
    std::string content;
    std::string reason;
    // Any result other than FileRefusal::None fails the read and passes the refusal's reason out
    // as the error.
    if (ReadBoundedFile(PathBytes(path), FileKind::Source, content, &reason) != FileRefusal::None) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    *bytes = QByteArray::fromStdString(content);
    return true;
}

bool CDoc::ReadSourceText(const QString& path, QByteArray* utf8) {
    QByteArray bytes;
    if (!ReadSourceBytes(path, &bytes, nullptr))
        return false;
    *utf8 = DecodeSource(bytes, CurrentMode()).utf8;
    return true;
}

QString CDoc::OpenFailureMessage(const QString& path, const QString& error) {
    return tr("Cannot open %1:\n%2").arg(QDir::toNativeSeparators(path), error);
}

bool CDoc::WriteFile(const QString& path, QString* error) {
    QByteArray bytes;
    const QByteArray text = view_ ? view_->DocumentBytes() : QByteArray();
    // When the text cannot be encoded in the document's encoding, nothing is written and the old
    // file stays as it was.
    if (!EncodeSource(text, encoding_, CurrentMode(), &bytes)) {
        if (error)
            *error = tr("The text cannot be written in %1. Choose UTF-8 in the View menu and save "
                        "again.")
                         .arg(EncodingName(encoding_, CurrentMode()));
        return false;
    }
    if (!QtCanOpen(path)) {
        // A name that is not UTF-8 is written through its bytes.
        std::string reason;
        if (!WriteFileAtomically(PathBytes(path), std::string_view(bytes.constData(), bytes.size()),
                                 &reason)) {
            if (error)
                *error = QString::fromStdString(reason);
            return false;
        }
    } else {
        // QSaveFile replaces the file only on a successful commit, so a failed write leaves the
        // previous content in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    // A file written with only ASCII stays Undecided, so a later save can still follow the current
    // mode.
    if (encoding_ == SourceEncoding::Undecided && !text.isEmpty()) {
        // Once a character beyond ASCII is written, the file is in that encoding.
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) {
                encoding_ =
                    CurrentMode() == EncodingMode::Gbk ? SourceEncoding::Gbk : SourceEncoding::Utf8;
                break;
            }
    }
    return true;
}

bool CDoc::Load(const QString& path, QString* error) {
    // path_ changes only after the read succeeds, and ReadFile fails before touching anything, so
    // a failed Load leaves the document as it was.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!ReadFile(absolute, error))
        return false;
    path_ = absolute;
    TakeFileTime();
    FollowWritePermission();
    AttachProjectEntry();
    emit TitleChanged();
    return true;
}

bool CDoc::Save(QString* error) {
    if (path_.isEmpty()) {
        if (error)
            *error = tr("The document has no file name.");
        return false;
    }
    // An unmodified document is not written, so its file and file time stay untouched.
    if (!IsModified())
        return true;
    if (!WriteFile(path_, error))
        return false;
    if (view_)
        view_->setModified(false);
    TakeFileTime();
    emit TitleChanged();
    return true;
}

bool CDoc::SaveAs(const QString& path, QString* error) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Detaching first stores the markers into the old entry; a failed write attaches it again and
    // leaves path_ unchanged.
    DetachProjectEntry();
    if (!WriteFile(absolute, error)) {
        AttachProjectEntry();
        return false;
    }
    // The old breakpoint name and whether the old path was a project file must both be read before
    // path_ changes.
    const std::string oldName = BreakpointPath();
    const auto& find = EditorHost::Current().findProjectFile;
    const bool wasProjectFile = find && !path_.isEmpty() && find(path_);
    path_ = absolute;
    CarryBreakpoints(oldName, wasProjectFile);
    if (view_)
        view_->setModified(false);
    TakeFileTime();
    FollowWritePermission();
    AttachProjectEntry();
    if (const auto& addRecent = EditorHost::Current().addRecentFile)
        addRecent(path_);
    emit TitleChanged();
    return true;
}

// The breakpoints go with the text to its new name, unless the new name has
// its own (a project file); those of a project file also stay with it.
void CDoc::CarryBreakpoints(const std::string& oldName, bool wasProjectFile) {
    const auto& model = EditorHost::Current().breakpoints;
    // Saving under the same name leaves the breakpoints where they are.
    if (!model || oldName == BreakpointPath())
        return;
    CBreakpointModel& breakpoints = *model();
    const CBreakpointModel::Lines carried = breakpoints.Of(oldName);
    if (!wasProjectFile)
        breakpoints.RemoveAll(oldName);
    if (breakpoints.Of(BreakpointPath()).empty())
        breakpoints.Replace(BreakpointPath(), carried);
    if (view_)
        view_->DrawBreakpoints();
}

bool CDoc::Reload(QString* error) {
    if (path_.isEmpty() || !view_)
        return false;
    // Files outside the project keep their bookmarks as well, through the
    // view; the breakpoints stay in the model by line.
    const auto bookmarks = view_->Bookmarks();
    // The top visible line is kept so the reread text opens at the same place.
    const int firstLine =
        static_cast<int>(view_->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
    const bool hadEntry = ProjectEntry() != nullptr;
    DetachProjectEntry();
    if (!ReadFile(path_, error)) {
        AttachProjectEntry();
        return false;
    }
    view_->setModified(false);
    TakeFileTime();
    FollowWritePermission();
    AttachProjectEntry();
    // Bookmarks and scroll position are put back by hand only when no project entry restores
    // markers, that is when the document was not attached before or is not attached now.
    if (!hadEntry || !ProjectEntry()) {
        for (const auto& [line, unused] : bookmarks)
            view_->SetBookmark(line, true);
        view_->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, firstLine);
    }
    emit TitleChanged();
    return true;
}

std::string CDoc::BreakpointPath() const {
    // Untitled documents are keyed by their number, so two of them never share breakpoints.
    return path_.isEmpty() ? "Untitled-" + std::to_string(untitledNumber_) : PathBytes(path_);
}

QString CDoc::Title() const {
    const QString name =
        path_.isEmpty() ? tr("Untitled-%1").arg(untitledNumber_) : QFileInfo(path_).fileName();
    // The trailing "*" is the mark CChildFrame strips when it names an untitled document in its
    // question.
    return IsModified() ? name + QLatin1Char('*') : name;
}

bool CDoc::IsModified() const {
    // The modified state lives in the view; a document without a view is never modified, so Save
    // on it writes nothing.
    return view_ && view_->isModified();
}

// ---- the project entry ------------------------------------------------------

ProjectFile* CDoc::ProjectEntry() const {
    const auto& find = EditorHost::Current().findProjectFile;
    if (path_.isEmpty() || !find)
        return nullptr;
    ProjectFile* entry = find(path_);
    // An entry counts only while it is the one attached, so an entry the project has but this
    // document never attached gives null.
    return entry && entry == attachedEntry_ ? entry : nullptr;
}

void CDoc::AttachProjectEntry() {
    const auto& find = EditorHost::Current().findProjectFile;
    if (path_.isEmpty() || !find)
        return;
    ProjectFile* entry = find(path_);
    // Attaching the entry that is already attached does nothing, so markers are not restored
    // twice.
    if (!entry || entry == attachedEntry_)
        return;
    attachedEntry_ = entry;
    UpdateAllViews(ViewHint::kRestoreMarkers);
}

void CDoc::DetachProjectEntry() {
    // Markers are stored only when an entry was attached; the link is dropped either way.
    const bool attached = ProjectEntry() != nullptr;
    if (attached)
        UpdateAllViews(ViewHint::kStoreMarkers);
    attachedEntry_ = nullptr;
}

// ---- the file on disk -------------------------------------------------------

void CDoc::TakeFileTime() {
    // Taken after each read and write, so the document's own saves never count as outside changes.
    fileTime_ = QFileInfo(path_).lastModified();
}

bool CDoc::ChangedOnDisk() const {
    if (path_.isEmpty())
        return false;
    const QFileInfo info(path_);
    // A deleted file is not reported; only a modification time later than the one last taken
    // counts.
    return info.exists() && info.lastModified() > fileTime_;
}

void CDoc::FollowWritePermission() {
    if (view_ && !path_.isEmpty())
        view_->setReadOnly(QFileInfo::exists(path_) && !QFileInfo(path_).isWritable());
}

void CDoc::CheckOutsideChange() {
    // The flag keeps the check from running again while it is already in progress, for example
    // from an activation during the message box.
    if (checkingOutsideChange_ || !ChangedOnDisk())
        return;
    checkingOutsideChange_ = true;
    // With automatic reload set in the options, the question is skipped and the file is read again
    // at once.
    bool reload = CEditorOptions::Current().autoReloadFile != 0;
    if (!reload) {
        const auto answer = QMessageBox::question(
            view_ ? view_->window() : nullptr, QApplication::applicationDisplayName(),
            Text(text::ConfirmReloadModified) + QStringLiteral("\n\n") + path_,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        reload = answer == QMessageBox::Yes;
    }
    if (reload) {
        QString error;
        if (!Reload(&error))
            QMessageBox::warning(view_ ? view_->window() : nullptr,
                                 QApplication::applicationDisplayName(),
                                 tr("Cannot read %1 again:\n%2").arg(path_, error));
    } else {
        // No answers this change: the question comes back with the next one.
        TakeFileTime();
    }
    checkingOutsideChange_ = false;
}

void CDoc::OnActivated() {
    CheckOutsideChange();
    // Runs on each activation, so a file made writable or read-only outside the editor is followed
    // when the user returns to it.
    FollowWritePermission();
}

void CDoc::AttachView(CSView* view) {
    view_ = view;
    // Each change of the view's modified state emits TitleChanged, so the frame's title gains or
    // loses its "*".
    connect(view, &CSView::modificationChanged, this, [this](bool) { emit TitleChanged(); });
}

void CDoc::UpdateAllViews(int hint) {
    if (view_)
        view_->OnUpdate(hint);
}

} // namespace zelt
