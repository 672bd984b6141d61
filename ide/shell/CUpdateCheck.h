// The update check started once at start-up: fetches ServerName +
// "ZELTIDE/ZELTIDE_Setup.txt", keeps it as "update.txt" in the program
// folder, and when it offers a newer version asks whether to start the
// updater ("update" in the program folder) with the installer's address.
//
// The server is not trusted: the reply is limited in size and in time, and
// it is parsed and checked (a version line, a text line and a short list of
// plain lines) before anything is stored or shown; "update.txt" is the only
// file written and holds the checked lines. The updater starts only when the
// user answers Yes. The default server address is plain http, so the reply
// may come from anyone on the way: nothing in it is run or shown as markup.
//
// The fetch is in a library loaded when the check starts (UpdateFetch.h);
// without it the check ends as a failed fetch. The fetch runs on a worker
// thread of its own; the question and the start of
// the updater are handed to the GUI thread. Any failure ends the check
// silently. Owned by the application object.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QThread;

namespace zelt {

class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    // How the check ended, for the tests and the log.
    enum class Outcome { Running, FetchFailed, TooLarge, TimedOut, Refused, UpToDate, Offered };

    // A reply larger than this is not an update notice.
    static constexpr qint64 kMaxReplyBytes = 4096;
    // The whole fetch, however slowly the server trickles its reply.
    static constexpr int kDefaultTimeLimitMs = 20000;
    static constexpr int kMaxReplyLines = 24;
    static constexpr int kMaxLineChars = 160;

    // `fetchLibrary` is the download library's path; empty: the one beside
    // the program.
    CUpdateCheck(QString serverName, QString programDirectory, QString installedVersion,
                 int timeLimitMs = kDefaultTimeLimitMs, QString fetchLibrary = QString());
    ~CUpdateCheck() override;

    void Start();
    Outcome Result() const { return outcome_; }

    // The offered version of a reply's first line: "." removed, decimal.
    static long long OfferedVersion(const QString& firstLine);
    // The installed version: "." removed, decimal, divided by 10 when above 1000.
    static long long InstalledVersion(const QString& versionText);
    // The question shown for a reply: empty when it offers nothing newer.
    static QString QuestionText(const QStringList& replyLines, const QString& installedVersion);
    // The lines of a reply the check accepts: valid UTF-8 without control
    // characters, a first line of digits and dots, no empty reply; lines past
    // kMaxReplyLines are dropped and longer lines cut to kMaxLineChars.
    static std::optional<QStringList> CheckedLines(const QByteArray& body);

signals:
    void Finished();

private:
    void OnReply(const QByteArray& body, int status, Outcome fetched);

    QString serverName_;
    QString programDirectory_;
    QString installedVersion_;
    int timeLimitMs_;
    QString fetchLibrary_;
    Outcome outcome_ = Outcome::Running;
    QThread* thread_ = nullptr;
};

} // namespace zelt
