#include "ide/shell/CUpdateCheck.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace zelt {
namespace {

constexpr int kFetchTimeoutMs = 15000;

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

CUpdateCheck::CUpdateCheck(QString serverName, QString programDirectory, QString installedVersion)
    : serverName_(std::move(serverName)), programDirectory_(std::move(programDirectory)),
      installedVersion_(std::move(installedVersion)) {}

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
    if (replyLines.isEmpty() || OfferedVersion(replyLines[0]) <= InstalledVersion(installedVersion))
        return QString();
    QString text =
        tr("For an updated version%1\nWhether you need to upgrade?\n\nUpdate the content:\n\n")
            .arg(replyLines.value(1));
    for (int i = 2; i < replyLines.size(); ++i)
        text += QLatin1Char('\n') + replyLines[i];
    return text;
}

void CUpdateCheck::Start() {
    if (serverName_.isEmpty())
        return;
    thread_ = new QThread(this);
    auto* network = new QNetworkAccessManager;
    network->moveToThread(thread_);
    connect(thread_, &QThread::finished, network, &QObject::deleteLater);
    const QUrl url(serverName_ + QStringLiteral("ZELTIDE/ZELTIDE_Setup.txt"));
    QMetaObject::invokeMethod(
        network,
        [this, network, url] {
            QNetworkRequest request(url);
            request.setTransferTimeout(kFetchTimeoutMs);
            QNetworkReply* reply = network->get(request);
            connect(reply, &QNetworkReply::finished, network, [this, reply] {
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const bool failed = reply->error() != QNetworkReply::NoError;
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                QMetaObject::invokeMethod(
                    this, [this, body, status, failed] { OnReply(body, status, failed); },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
    thread_->start();
}

void CUpdateCheck::OnReply(const QByteArray& body, int status, bool failed) {
    thread_->quit();
    emit Finished();
    if (failed || status < 200 || status > 400)
        return;
    QFile file(programDirectory_ + QStringLiteral("update.txt"));
    if (file.open(QIODevice::WriteOnly))
        file.write(body);
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString question = QuestionText(lines, installedVersion_);
    if (question.isEmpty())
        return;
    if (QMessageBox::question(nullptr, tr("Version update tip"), question,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString updater = programDirectory_ + QStringLiteral("update");
    if (!QProcess::startDetached(updater,
                                 {serverName_ + QStringLiteral("ZELTIDE/ZELTIDE_Setup.exe")}))
        QMessageBox::warning(nullptr, tr("Update error"),
                             tr("Update error!\nPlease check the network setting!"));
}

} // namespace zelt
