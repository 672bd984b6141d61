// The File > Recent File list: the last source files opened, newest first,
// kept in the framework profile ("Recent File List/Files"). The list is read
// when first asked for; an addition is written a moment later rather than at
// once, since writing the profile (which syncs it to disk) would otherwise
// delay the window's first frame when a project opens its sources at start.
// What is still unwritten is written when the object goes.
//
// Owned by the main frame; GUI thread only.
#pragma once

#include <QObject>
#include <QStringList>

class QTimer;

namespace zelt {

class CRecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 8;

    explicit CRecentFiles(QObject* parent = nullptr);
    ~CRecentFiles() override;

    const QStringList& Files();
    // Puts `path` first (once) and schedules the write.
    void Add(const QString& path);
    // Writes a pending change now.
    void Flush();

private:
    QStringList files_;
    bool read_ = false;
    QTimer* write_;
};

} // namespace zelt
