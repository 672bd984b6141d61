/*
 * Holds the download exported from its own library. The exported entry point sets up a network
 * access on the caller's thread, moves it to the worker thread and queues the fetch there. The
 * fetch caps the reply's size twice, through the Content-Length header and through the bytes
 * actually read. It caps its time with a deadline that counts however slowly data arrives. The
 * first reason to stop is kept, and the reply's finish reports the body and that reason once.
 */
#include "ide/shell/UpdateFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <type_traits>

namespace zelt {
namespace {

using Outcome = CUpdateCheck::Outcome;

// On the worker thread: the bounded fetch, handed to `done`.
void Fetch(QNetworkAccessManager* network, const QUrl& url, int timeLimitMs,
           const UpdateFetchDone& done) {
    constexpr qint64 kMaxBytes = CUpdateCheck::kMaxReplyBytes;
    QNetworkRequest request(url);
    // The transfer timeout alone restarts whenever data arrives; the deadline timer below bounds
    // the whole fetch.
    request.setTransferTimeout(timeLimitMs);
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply* reply = network->get(request);
    // Qt keeps no more than this between two reads of ours.
    reply->setReadBufferSize(kMaxBytes + 1);
    auto body = std::make_shared<QByteArray>();
    auto ending = std::make_shared<Outcome>(Outcome::Running);
    // Only the first reason is kept. Aborting makes the reply finish, which then reports that
    // reason with an empty body.
    const auto stop = [reply, ending](Outcome why) {
        if (*ending == Outcome::Running)
            *ending = why;
        reply->abort();
    };
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [stop] { stop(Outcome::TimedOut); });
    deadline->start(timeLimitMs);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop] {
        // A missing header reads as 0 and so passes; the read check below still catches a large
        // body.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxBytes)
            stop(Outcome::TooLarge);
    });
    const auto take = [reply, body, stop] {
        *body += reply->read(kMaxBytes + 1 - body->size());
        if (body->size() > kMaxBytes)
            stop(Outcome::TooLarge);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, network, [reply, body, ending, take, done] {
        // Takes the data still buffered when the reply finishes without having been stopped.
        if (*ending == Outcome::Running)
            take();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        Outcome fetched = *ending;
        if (fetched == Outcome::Running && reply->error() != QNetworkReply::NoError)
            fetched = Outcome::FetchFailed;
        reply->deleteLater();
        done(fetched == Outcome::Running ? *body : QByteArray(), status, fetched);
    });
}

} // namespace
} // namespace zelt

extern "C" __attribute__((visibility("default"))) void
ZeltStartUpdateFetch(QThread* thread, const QUrl& url, int timeLimitMs,
                     const zelt::UpdateFetchDone& done) {
    // The network access is made on the calling thread and moved to `thread`, then deleted when
    // that thread finishes. Because the call is queued, Fetch runs on `thread` once its event loop
    // starts.
    auto* network = new QNetworkAccessManager;
    network->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, network, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        network,
        [network, url, timeLimitMs, done] { zelt::Fetch(network, url, timeLimitMs, done); },
        Qt::QueuedConnection);
}

// Makes the build fail if the export's signature no longer matches the pointer type CUpdateCheck
// resolves it as.
static_assert(std::is_same_v<decltype(&ZeltStartUpdateFetch), zelt::StartUpdateFetchFunction>);
