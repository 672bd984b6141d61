/*
 * Keeps the recent-file list in memory and loads it from the profile on first use. Add edits the
 * list and restarts a single-shot timer, and Flush writes the list while that timer is running.
 */
#include "ide/shell/CRecentFiles.h"

#include "ide/shell/CApp.h"

#include <QSettings>
#include <QTimer>

namespace zelt {
namespace {

const QString kKey = QStringLiteral("Recent File List/Files");
constexpr int kWriteDelayMs = 1000;

} // namespace

CRecentFiles::CRecentFiles(QObject* parent) : QObject(parent), write_(new QTimer(this)) {
    write_->setSingleShot(true);
    write_->setInterval(kWriteDelayMs);
    connect(write_, &QTimer::timeout, this, &CRecentFiles::Flush);
}

CRecentFiles::~CRecentFiles() {
    Flush();
}

const QStringList& CRecentFiles::Files() {
    if (!read_) {
        files_ = CApp::Profile().value(kKey).toStringList();
        read_ = true;
    }
    return files_;
}

void CRecentFiles::Add(const QString& path) {
    // Loads the stored list first, so the new entry is added to it rather than replacing it.
    Files();
    files_.removeAll(path);
    files_.prepend(path);
    // With kCount at 8, a ninth distinct path drops the oldest entry, while re-adding a path
    // already listed only moves it to the front.
    while (files_.size() > kCount)
        files_.removeLast();
    // Restarting the timer on each addition folds several quick additions into one pending write.
    write_->start();
}

void CRecentFiles::Flush() {
    if (!write_->isActive())
        return;
    // Stopping the timer first marks the change as written, so the destructor's call after an
    // explicit Flush writes nothing.
    write_->stop();
    CApp::Profile().setValue(kKey, files_);
}

} // namespace zelt
