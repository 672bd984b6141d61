// Helpers of the IDE's GUI tests: one offscreen QApplication for the test
// program, a private profile folder, temporary installation and project
// folders, and waiting for the event loop.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zelt::test {

inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "zelt-ui-test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("ZELTM16_NO_UPDATE_CHECK", "1");
        static QTemporaryDir profile;
        qputenv("XDG_CONFIG_HOME", profile.path().toUtf8());
        auto* app = new QApplication(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("ZELT IDE"));
        return app;
    }();
    return *application;
}

// Runs the event loop until `done` holds or `timeoutMs` passed; the result of
// `done`. The default is generous: a new, busy 2-core machine runs the tests.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Opening a project makes its folder the working folder, as the IDE works
// from there; a test keeps one of these so that the folder it started in is
// the working folder again when it ends.
class WorkingFolderKeeper {
public:
    WorkingFolderKeeper() : folder_(QDir::currentPath()) {}
    ~WorkingFolderKeeper() { QDir::setCurrent(folder_); }
    WorkingFolderKeeper(const WorkingFolderKeeper&) = delete;
    WorkingFolderKeeper& operator=(const WorkingFolderKeeper&) = delete;

private:
    QString folder_;
};

inline void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": "
                      << file.errorString().toStdString();
}

inline QByteArray ReadText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QString DistIdeDir() {
    return QStringLiteral(ZELT_DIST_DIR "/IDE/");
}

// A folder laid out as the IDE's program folder: the processor list of the
// installation and a Global.ini whose tools are the built pipexec and
// ZELTM16Asm (or `assembler` when given).
inline void MakeProgramFolder(const QString& folder, bool withGlobalIni, bool withProcessorList,
                              const QString& assembler = QString()) {
    QDir().mkpath(folder);
    if (withProcessorList) {
        const QString list = folder + QStringLiteral("/ZELTMicro.cfg");
        QFile::remove(list); // a second start in the same folder
        if (!QFile::copy(DistIdeDir() + QStringLiteral("ZELTMicro.cfg"), list))
            ADD_FAILURE() << "the installation's processor list cannot be copied";
    }
    if (withGlobalIni) {
        const QString tool =
            assembler.isEmpty() ? DistIdeDir() + QStringLiteral("ZELTM16Asm") : assembler;
        WriteText(folder + QStringLiteral("/Global.ini"),
                  QStringLiteral(
                      "; ZELTMicro IDE Global Settings\r\n\r\nZELTMicroIDE = 1.0.0\r\n\r\n"
                      "LastProjectNum = 12\r\nShowFullPathname = 0\r\nViewLineNumber = 1\r\n"
                      "EditorCharaCterSet = 1\r\nSpawn = %1\r\nZELTM16Asm = %2\r\nServerName = "
                      "http://127.0.0.1:9/\r\n")
                      .arg(DistIdeDir() + QStringLiteral("pipexec"), tool)
                      .toUtf8());
    }
}

// A copy of the example project "Timer" below `folder`; the project file's path.
inline QString CopyTimerExample(const QString& folder) {
    const QString source = QStringLiteral(ZELT_SOURCE_DIR "/examples/Timer/");
    const QString target = folder + QStringLiteral("/Timer/");
    QDir().mkpath(target);
    for (const QString& name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + name, target + name);
    return target + QStringLiteral("Timer.zpj");
}

} // namespace zelt::test

#include "tests/AnswerMessageBox.h"

#include <QMessageBox>

namespace zelt::test {

// Answers the next modal message box with `button` once it is shown and
// keeps its text in `text` (when given).
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    AnswerMessageBox([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                     button, text);
}

} // namespace zelt::test

#include <QAbstractItemModel>
#include <QStringList>

namespace zelt::test {

// The row below `parent` that shows `text`; invalid when there is none.
inline QModelIndex Child(const QModelIndex& parent, const QString& text) {
    const QAbstractItemModel* model = parent.model();
    for (int row = 0; model && row < model->rowCount(parent); ++row)
        if (model->index(row, 0, parent).data().toString() == text)
            return model->index(row, 0, parent);
    return QModelIndex();
}

inline QStringList ChildTexts(const QModelIndex& parent) {
    QStringList texts;
    const QAbstractItemModel* model = parent.model();
    for (int row = 0; model && row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

// What finishing the edit of a row's label does.
inline void EditText(const QModelIndex& index, const QString& text) {
    const_cast<QAbstractItemModel*>(index.model())->setData(index, text, Qt::EditRole);
}

} // namespace zelt::test

#include <QAction>
#include <QMenu>

namespace zelt::test {

// A pane's entry in View > Display Window of `frame`, as the menu shows it
// when opened; null when no pane has the title.
inline QAction* DisplayWindowEntry(QWidget* frame, const QString& title) {
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("DisplayWindowMenu"));
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction* entry : menu->actions())
        if (entry->text() == title)
            return entry;
    return nullptr;
}

} // namespace zelt::test
