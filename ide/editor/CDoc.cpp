#include "ide/editor/CDoc.h"

#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CSView.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zelt {
namespace {

constexpr qint64 kMaxSourceBytes = 64ll << 20;

int NextUntitledNumber()
{
    static int next = 0;
    return ++next;
}

// Text that is valid UTF-8 is read as UTF-8 whatever the mode, so that a file
// is never garbled; otherwise the double-byte code page is tried.
QString DecodeSource(const QByteArray& bytes, bool* wasUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    *wasUtf8 = !utf8.hasError();
    if (*wasUtf8)
        return text;
    QStringDecoder gbk("GB18030");
    if (gbk.isValid())
        return gbk.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray EncodeSource(const QString& text, bool asUtf8)
{
    if (!asUtf8) {
        QStringEncoder gbk("GB18030");
        if (gbk.isValid())
            return gbk.encode(text);
    }
    return text.toUtf8();
}

} // namespace

CEditorOptions& CEditorOptions::Current()
{
    static CEditorOptions options;
    return options;
}

CDoc::CDoc(QObject* parent) : QObject(parent), untitledNumber_(NextUntitledNumber()) {}

bool CDoc::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxSourceBytes) {
        if (error)
            *error = tr("The file is too large to edit.");
        return false;
    }
    const QString text = DecodeSource(file.readAll(), &writtenAsUtf8_);
    if (CEditorOptions::Current().characterSet == 1)
        writtenAsUtf8_ = true;
    path_ = QFileInfo(path).absoluteFilePath();
    if (view_)
        view_->SetDocumentText(text);
    emit TitleChanged();
    return true;
}

bool CDoc::Save(QString* error)
{
    if (path_.isEmpty()) {
        if (error)
            *error = tr("The document has no file name.");
        return false;
    }
    return SaveAs(path_, error);
}

bool CDoc::SaveAs(const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString text = view_ ? view_->text() : QString();
    file.write(EncodeSource(text, writtenAsUtf8_));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    if (view_)
        view_->setModified(false);
    emit TitleChanged();
    return true;
}

QString CDoc::Title() const
{
    if (path_.isEmpty())
        return tr("Untitled-%1").arg(untitledNumber_);
    return QFileInfo(path_).fileName();
}

bool CDoc::IsModified() const
{
    return view_ && view_->isModified();
}

void CDoc::AttachView(CSView* view)
{
    view_ = view;
    connect(view, &CSView::modificationChanged, this, &CDoc::TitleChanged);
}

void CDoc::UpdateAllViews(int hint)
{
    if (view_)
        view_->OnUpdate(hint);
}

} // namespace zelt
