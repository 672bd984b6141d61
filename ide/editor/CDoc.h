// One source document: the file's path, its text state and its view. The
// document owns nothing of the project; the shell owns the document through
// its frame window. GUI thread only.
#pragma once

#include <QObject>
#include <QString>

namespace zelt {

class CSView;

class CDoc : public QObject {
    Q_OBJECT
public:
    explicit CDoc(QObject* parent = nullptr);

    // Reads the file into the view; false with `error` set when it cannot be read.
    bool Load(const QString& path, QString* error);
    // Writes the view's text to PathName(); false with `error` set on failure.
    bool Save(QString* error);
    bool SaveAs(const QString& path, QString* error);

    QString PathName() const { return path_; }
    // Tab caption: the file name, or "Untitled-n" for a new document.
    QString Title() const;
    bool IsUntitled() const { return path_.isEmpty(); }
    bool IsModified() const;

    void AttachView(CSView* view);
    CSView* View() const { return view_; }
    // Passes a view hint (ViewHints.h) to the view.
    void UpdateAllViews(int hint);

signals:
    void TitleChanged();

private:
    QString path_;
    CSView* view_ = nullptr;
    int untitledNumber_ = 0;
    bool writtenAsUtf8_ = true;
};

} // namespace zelt
