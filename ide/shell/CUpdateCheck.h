// The update check started once at start-up: fetches ServerName +
// "ZELTIDE/ZELTIDE_Setup.txt", keeps it as "update.txt" in the program
// folder, and when it offers a newer version asks whether to start the
// updater ("update" in the program folder) with the installer's address.
//
// The fetch runs on a worker thread of its own; the question and the start of
// the updater are handed to the GUI thread. Any failure ends the check
// silently. Owned by the application object.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace zelt {

class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    CUpdateCheck(QString serverName, QString programDirectory, QString installedVersion);
    ~CUpdateCheck() override;

    void Start();

    // The offered version of a reply's first line: "." removed, decimal.
    static long long OfferedVersion(const QString& firstLine);
    // The installed version: "." removed, decimal, divided by 10 when above 1000.
    static long long InstalledVersion(const QString& versionText);
    // The question shown for a reply: empty when it offers nothing newer.
    static QString QuestionText(const QStringList& replyLines, const QString& installedVersion);

signals:
    void Finished();

private:
    void OnReply(const QByteArray& body, int status, bool failed);

    QString serverName_;
    QString programDirectory_;
    QString installedVersion_;
    QThread* thread_ = nullptr;
};

} // namespace zelt
