// The update check against a server on 127.0.0.1 that misbehaves: a reply
// without end, one that trickles, and hostile contents.
#include "ide/shell/CUpdateCheck.h"
#include "ide/shell/UpdateFetch.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zelt {
namespace {

using Outcome = CUpdateCheck::Outcome;

// Answers every request with `headers`, then hands the socket to `body`,
// which writes the rest as it likes.
class CHostileServer {
public:
    CHostileServer(QByteArray headers, std::function<void(QTcpSocket*)> body)
        : headers_(std::move(headers)), body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, request] {
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n") || request->isEmpty())
                    return;
                request->clear();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + headers_ +
                              "\r\n");
                body_(socket);
            });
        });
    }
    QString Address() const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    }

private:
    QTcpServer server_;
    QByteArray headers_;
    std::function<void(QTcpSocket*)> body_;
};

void WriteAndClose(QTcpSocket* socket, const QByteArray& body) {
    socket->write(body);
    socket->disconnectFromHost();
}

struct Answer {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Answers the next question No, keeping its text and format.
void AnswerNo(Answer* answer) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [answer, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, *poll);
            return;
        }
        answer->text = box->text();
        answer->format = box->textFormat();
        box->button(QMessageBox::No)->click();
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

// The download library where the program finds it in the installation.
QString InstalledFetchLibrary() {
    return QStringLiteral(ZELT_DIST_DIR "/IDE/") + QLatin1String(kUpdateFetchLibrary);
}

Outcome RunCheck(const CHostileServer& server, const QString& program, int timeLimitMs,
                 Answer* answer = nullptr, const QString& fetchLibrary = InstalledFetchLibrary()) {
    CUpdateCheck check(server.Address(), program, QStringLiteral("1.0.0"), timeLimitMs,
                       fetchLibrary);
    if (answer)
        AnswerNo(answer);
    bool finished = false;
    // The connection is made on check, which is destroyed when RunCheck returns, so the lambda
    // never outlives the local finished it writes to.
    QObject::connect(&check, &CUpdateCheck::Finished, [&finished] { finished = true; });
    check.Start();
    // The 60-second bound turns a check that never finishes into a failed expectation instead of a
    // hung test.
    EXPECT_TRUE(test::WaitFor([&finished] { return finished; }, 60000));
    if (answer) {
        // Finished alone does not show that the box was seen; this waits until AnswerNo has copied
        // the box's text.
        EXPECT_TRUE(test::WaitFor([answer] { return !answer->text.isEmpty(); }));
    }
    return check.Result();
}

} // namespace

// A reply that never ends and one that trickles are both ended by the
// check's own limits; nothing is written.
TEST(UpdateCheckLimits, EndsAnEndlessAndASlowReply) {
    test::Application();
    // Each write is 64 KiB, so the 64 << 20 bound below equals 1024 chunks.
    const QByteArray chunk(64 * 1024, '9');
    qint64 endlessSent = 0;
    CHostileServer endless("Connection: close\r\n", [&chunk, &endlessSent](QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::bytesWritten,
                         [socket, &chunk, &endlessSent](qint64 written) {
                             endlessSent += written;
                             // Tops the queue up whenever less than one chunk is pending, so the
                             // server keeps sending for as long as the client keeps reading.
                             if (socket->bytesToWrite() < chunk.size())
                                 socket->write(chunk);
                         });
        socket->write(chunk);
    });
    CHostileServer slow("Connection: close\r\n", [](QTcpSocket* socket) {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, [socket] { socket->write("9"); });
        // One byte every 50 ms means the stream never stalls for long, so only an overall time
        // limit, 1500 ms below, can end it.
        timer->start(50);
    });
    // Only seven body bytes follow and the connection stays open, so the expected TooLarge can
    // only come from the declared Content-Length.
    CHostileServer huge("Content-Length: 100000000000\r\n",
                        [](QTcpSocket* socket) { socket->write("9.9.9\r\n"); });
    const QTemporaryDir program;
    const QString folder = program.path() + QLatin1Char('/');

    EXPECT_EQ(RunCheck(endless, folder, CUpdateCheck::kDefaultTimeLimitMs), Outcome::TooLarge);
    // Shows that the check stopped reading early, not merely that it reported TooLarge.
    EXPECT_LT(endlessSent, 64 << 20) << "the check kept reading past its limit";
    EXPECT_EQ(RunCheck(slow, folder, 1500), Outcome::TimedOut);
    EXPECT_EQ(RunCheck(huge, folder, CUpdateCheck::kDefaultTimeLimitMs), Outcome::TooLarge);
    // Hidden and System are included so that no hidden or temporary file left behind by any of the
    // three checks goes unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

// Replies with markup, control characters, broken UTF-8, no version or
// lines beyond reason: refused or shown plain and cut, and only the checked
// lines are stored.
TEST(UpdateCheckLimits, ShowsOnlyCheckedPlainText) {
    test::Application();
    const QTemporaryDir program;
    const QString folder = program.path() + QLatin1Char('/');
    const QString stored = folder + QStringLiteral("update.txt");
    const struct {
        QByteArray body;
        Outcome outcome;
    } refused[] = {
        {"<html>9.9.9</html>\r\n", Outcome::Refused},
        {"9.9.9\r\n\x1b]0;title\x07\r\n", Outcome::Refused},
        {"9.9.9\r\nbad \xff\xfe bytes\r\n", Outcome::Refused},
        {"", Outcome::Refused},
        {"0.9\r\nolder\r\n", Outcome::UpToDate},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.body.toStdString());
        // Removed first so that the existence check below judges only this case.
        QFile::remove(stored);
        CHostileServer server("Connection: close\r\n",
                              [&c](QTcpSocket* socket) { WriteAndClose(socket, c.body); });
        EXPECT_EQ(RunCheck(server, folder, CUpdateCheck::kDefaultTimeLimitMs), c.outcome);
        // The file is expected only for the accepted reply; refused bodies leave nothing behind.
        EXPECT_EQ(QFile::exists(stored), c.outcome == Outcome::UpToDate);
    }

    // The version, a markup line, a 1000-character line and 100 short ones: 103 lines in all.
    QByteArray hostile =
        "9.9.9\r\n<b>bold</b><img src=\"file:///etc/passwd\">\r\n" + QByteArray(1000, 'A') + "\r\n";
    for (int i = 0; i < 100; ++i)
        hostile += "x\r\n";
    CHostileServer server("Connection: close\r\n",
                          [&hostile](QTcpSocket* socket) { WriteAndClose(socket, hostile); });
    Answer answer;
    EXPECT_EQ(RunCheck(server, folder, CUpdateCheck::kDefaultTimeLimitMs, &answer),
              Outcome::Offered);
    // Plain text format means the tags are shown as characters rather than rendered, which the
    // next check confirms.
    EXPECT_EQ(answer.format, Qt::PlainText);
    EXPECT_TRUE(answer.text.contains(QStringLiteral("<b>bold</b><img")));
    // The 1000-character line appears cut to exactly kMaxLineChars and still ends with its
    // newline.
    EXPECT_TRUE(answer.text.contains(QString(CUpdateCheck::kMaxLineChars, QLatin1Char('A')) +
                                     QLatin1Char('\n')));
    // Bounds the question by the line cap plus eight newlines of slack, so all 100 short lines
    // cannot appear in it.
    EXPECT_LE(answer.text.count(QLatin1Char('\n')), CUpdateCheck::kMaxReplyLines + 8);
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on LF gives one piece more than there are line ends, the empty one after the last,
    // so the file holds exactly kMaxReplyLines lines.
    EXPECT_EQ(lines.size(), CUpdateCheck::kMaxReplyLines + 1);   // after the last line end
    // lines[2] is the long line, stored cut to kMaxLineChars with its CR kept, since splitting on
    // LF leaves each CR in place.
    EXPECT_EQ(lines[2].size(), CUpdateCheck::kMaxLineChars + 1); // with its CR
    // Only Files is listed here, so this checks that update.txt is the sole visible file left in
    // the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("update.txt")});
}

// An installation without its download library: the check ends as a failed
// fetch, and nothing is asked or written.
TEST(UpdateCheckLimits, EndsQuietlyWithoutItsDownloadLibrary) {
    test::Application();
    const QTemporaryDir program;
    const QString folder = program.path() + QLatin1Char('/');
    CHostileServer server("Connection: close\r\n",
                          [](QTcpSocket* socket) { WriteAndClose(socket, "9.9.9\r\nnewer\r\n"); });
    // The library is named inside the empty temporary folder, so it cannot be found there.
    EXPECT_EQ(RunCheck(server, folder, CUpdateCheck::kDefaultTimeLimitMs, nullptr,
                       folder + QLatin1String(kUpdateFetchLibrary)),
              Outcome::FetchFailed);
    // No answer is passed because no question is expected, and the folder must stay empty.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

} // namespace zelt
