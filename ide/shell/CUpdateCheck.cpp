/*
 * Fetches an update notice on a worker thread, using a download library that is loaded only when a
 * check starts. The reply then comes back to this object's thread through a queued call. There the
 * reply is decoded and checked, and it ends either silently with an outcome or by writing the
 * checked lines to update.txt. If a newer version is offered, the user is asked whether to start
 * the updater. Finished is emitted once per started check, and Result tells how it ended.
 */
#include "ide/shell/CUpdateCheck.h"

#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "ide/shell/UpdateFetch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

namespace zelt {
namespace {

// Reads the leading decimal digits after removing every dot. "1.2.3" becomes 123, and reading
// stops at the first non-digit, so "12a4" gives 12. Reading also stops once the value passes
// 10^12, which keeps a long digit run from overflowing.
long long DigitsValue(QString text) {
    text.remove(QLatin1Char('.'));
    long long value = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value > 1'000'000'000'000LL)
            break;
    }
    return value;
}

} // namespace

CUpdateCheck::CUpdateCheck(QString serverName, QString programDirectory, QString installedVersion,
                           int timeLimitMs, QString fetchLibrary)
    : serverName_(std::move(serverName)), programDirectory_(std::move(programDirectory)),
      installedVersion_(std::move(installedVersion)), timeLimitMs_(timeLimitMs),
      fetchLibrary_(fetchLibrary.isEmpty() ? QString::fromStdString(ProgramDirectory()) +
                                                 QLatin1String(kUpdateFetchLibrary)
                                           : std::move(fetchLibrary)) {}

// Waits up to two seconds for the worker thread to end before the QThread, a child of this object,
// is deleted with it.
CUpdateCheck::~CUpdateCheck() {
    if (thread_) {
        thread_->quit();
        thread_->wait(2000);
    }
}

long long CUpdateCheck::OfferedVersion(const QString& firstLine) {
    return DigitsValue(firstLine);
}

long long CUpdateCheck::InstalledVersion(const QString& versionText) {
    const long long value = DigitsValue(versionText);
    return value > 1000 ? value / 10 : value;
}

QString CUpdateCheck::QuestionText(const QStringList& replyLines, const QString& installedVersion) {
    // An empty reply or an offer that is not strictly greater than the installed version gives an
    // empty text, which callers read as "up to date".
    if (replyLines.isEmpty() || OfferedVersion(replyLines[0]) <= InstalledVersion(installedVersion))
        return QString();
    QString text =
        tr("For an updated version%1\nWhether you need to upgrade?\n\nUpdate the content:\n\n")
            .arg(replyLines.value(1));
    for (int i = 2; i < replyLines.size(); ++i)
        text += QLatin1Char('\n') + replyLines[i];
    return text;
}

std::optional<QStringList> CUpdateCheck::CheckedLines(const QByteArray& body) {
    // The stateless decoder treats the whole body as complete, so a truncated or invalid UTF-8
    // sequence sets the error flag.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // One forbidden character rejects the whole reply rather than being stripped. Tab is a
        // control character too, so it needs the exception.
        for (const QChar c : line)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                if (c != QLatin1Char('\t'))
                    return std::nullopt;
        if (line.size() > kMaxLineChars)
            line.truncate(kMaxLineChars);
    }
    // Trailing empty lines are dropped before the line cap, so a blank tail does not use up any of
    // the 24 lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() > kMaxReplyLines)
        lines.erase(lines.begin() + kMaxReplyLines, lines.end());
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    // The first line, once trimmed, must be digits joined by single dots: "1.0.3" passes, while
    // "v1.0" and "1..2" fail.
    if (lines.isEmpty() || !version.match(lines[0].trimmed()).hasMatch())
        return std::nullopt;
    return lines;
}

void CUpdateCheck::Start() {
    // With no server set, nothing starts: Finished is not emitted and Result stays Running.
    if (serverName_.isEmpty())
        return;
    QLibrary library(fetchLibrary_);
    const auto start =
        reinterpret_cast<StartUpdateFetchFunction>(library.resolve(kStartUpdateFetchSymbol));
    if (!start) {
        // An installation without its download library: the check ends
        // silently, as when the server cannot be reached.
        outcome_ = Outcome::FetchFailed;
        // Queued so that a connection to Finished made after Start returns still receives it.
        QMetaObject::invokeMethod(this, &CUpdateCheck::Finished, Qt::QueuedConnection);
        return;
    }
    // The library stays loaded: the fetch's code runs on the worker thread
    // until that thread ends, and QLibrary unloads only when asked.
    thread_ = new QThread(this);
    const QUrl url(serverName_ + QStringLiteral("ZELTIDE/ZELTIDE_Setup.txt"));
    // The callback runs on the worker thread. It copies the body into a call queued to this
    // object's thread, where OnReply and the message box are allowed to run.
    start(thread_, url, timeLimitMs_, [this](const QByteArray& body, int status, Outcome fetched) {
        QMetaObject::invokeMethod(
            this, [this, body, status, fetched] { OnReply(body, status, fetched); },
            Qt::QueuedConnection);
    });
    thread_->start();
}

void CUpdateCheck::OnReply(const QByteArray& body, int status, Outcome fetched) {
    // The fetch is over, so the worker thread may end. Its finish also deletes the network access.
    thread_->quit();
    // An ending the fetch reported itself wins. Otherwise a status outside 200 to 400 fails: for
    // example, 404 gives FetchFailed and 200 keeps Running, which allows the body to be checked.
    outcome_ = fetched != Outcome::Running    ? fetched
               : status < 200 || status > 400 ? Outcome::FetchFailed
                                              : Outcome::Running;
    const std::optional<QStringList> lines =
        outcome_ == Outcome::Running ? CheckedLines(body) : std::nullopt;
    // A body that was fetched but fails CheckedLines is Refused.
    if (outcome_ == Outcome::Running && !lines)
        outcome_ = Outcome::Refused;
    if (!lines) {
        emit Finished();
        return;
    }
    // What is kept is what was checked, not the bytes the server sent.
    WriteFileAtomically(
        QFile::encodeName(programDirectory_ + QStringLiteral("update.txt")).toStdString(),
        WithCrLf(lines->join(QLatin1Char('\n')).toStdString() + "\n"));
    const QString question = QuestionText(*lines, installedVersion_);
    outcome_ = question.isEmpty() ? Outcome::UpToDate : Outcome::Offered;
    // Finished is emitted before the modal question, so listeners see Offered or UpToDate without
    // waiting for the user's answer.
    emit Finished();
    if (question.isEmpty())
        return;
    QMessageBox box(QMessageBox::Question, tr("Version update tip"), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText); // the server's text is never read as markup
    box.setAccessibleName(tr("Version update tip"));
    if (box.exec() != QMessageBox::Yes)
        return;
    const QString updater = programDirectory_ + QStringLiteral("update");
    // The updater gets the installer's address as its single argument and is left running apart
    // from this program.
    if (!QProcess::startDetached(updater,
                                 {serverName_ + QStringLiteral("ZELTIDE/ZELTIDE_Setup.exe")}))
        QMessageBox::warning(nullptr, tr("Update error"),
                             tr("Update error!\nPlease check the network setting!"));
}

} // namespace zelt
