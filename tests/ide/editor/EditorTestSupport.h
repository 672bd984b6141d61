// A source editor on its own, as the tests drive it: real frames, documents
// and views offscreen, a real project model for the entries, and the editor's
// hooks into the frame answered by the fixture (documents it opened, rows of
// the Search Result tab, activations).
#pragma once

#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorDebugLink.h"
#include "ide/editor/EditorHost.h"
#include "ide/project/model/CProjectMan.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace zelt::test {

// Each editor test gets a fresh application, reset editor options and an EditorHost whose hooks
// answer from this fixture's project, frames and recording lists. Frames it opens are deleted in
// TearDown.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
        // Resetting the shared options first keeps one test's settings from reaching the next;
        // characterSet is then set to 1 for every test.
        CEditorOptions::Current() = CEditorOptions();
        CEditorOptions::Current().characterSet = 1;
        EditorHost& host = EditorHost::Current();
        // Every hook captures this, so the hooks must not outlive the fixture; TearDown replaces
        // them with a default EditorHost.
        host.projectFiles = [this] {
            std::vector<ProjectFile*> files;
            for (const auto& entry : project_.Files())
                files.push_back(entry.get());
            return files;
        };
        host.findProjectFile = [this](const QString& path) {
            return project_.FindFile(path.toStdString());
        };
        host.openDocuments = [this] {
            QList<CDoc*> documents;
            // frames_ holds QPointers, so a frame deleted elsewhere reads as null here and is
            // skipped.
            for (const auto& frame : frames_)
                if (frame)
                    documents << frame->Document();
            return documents;
        };
        // A document already open is reused when its path equals the absolute form of the
        // requested path, so "a.asm" and its full path give the same document. Otherwise a new
        // frame is opened, and null is returned if loading fails.
        host.openDocument = [this](const QString& path) {
            for (const auto& frame : frames_)
                if (frame && frame->Document()->PathName() == QFileInfo(path).absoluteFilePath())
                    return frame->Document();
            CChildFrame* frame = Open(path);
            return frame ? frame->Document() : nullptr;
        };
        // Activations are only recorded, so tests can check which documents were activated and in
        // what order.
        host.activateDocument = [this](CDoc* document) { activated_ << document; };
        host.clearSearchResults = [this] { rows_.clear(); };
        // Each result appends its text and its start/end pair at the same index of rows_ and
        // ranges_.
        host.addSearchResult = [this](const QString& row, int start, int end) {
            rows_ << row;
            ranges_ << qMakePair(start, end);
        };
        host.breakpoints = [this] { return &project_.Breakpoints(); };
        // The subscription is kept in a member so the callback stays registered for the whole
        // test; each change notification increments breakpointsChanged_.
        breakpointWatch_ =
            project_.Breakpoints().Subscribe([this](const std::string&) { ++breakpointsChanged_; });
    }

    void TearDown() override {
        // A frame destroyed earlier gives null here, and deleting null does nothing.
        for (const auto& frame : frames_)
            delete frame.data();
        // Assigning default objects drops the lambdas that capture this before the fixture is
        // destroyed.
        EditorHost::Current() = EditorHost();
        EditorDebugLink::Current() = EditorDebugLink();
    }

    // Files go into the temporary folder, which is removed along with the fixture.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.path() + QLatin1Char('/') + name;
        WriteText(path, bytes);
        return path;
    }

    CChildFrame* Open(const QString& path) {
        auto* frame = new CChildFrame;
        QString error;
        // On a failed load the frame is deleted and null is returned, so frames_ holds only frames
        // with a loaded document.
        if (!frame->Document()->Load(path, &error)) {
            delete frame;
            return nullptr;
        }
        frame->resize(900, 600);
        frame->show();
        frames_ << frame;
        return frame;
    }

    CChildFrame* OpenNew(const QString& name, const QByteArray& bytes) {
        return Open(Write(name, bytes));
    }

    ProjectFile* AddToProject(const QString& path) {
        // The path is made absolute before it is added, the same form openDocument compares
        // against.
        return project_.AddFile(QFileInfo(path).absoluteFilePath().toStdString());
    }

    QTemporaryDir dir_;
    CProjectMan project_;
    QList<QPointer<CChildFrame>> frames_;
    QList<CDoc*> activated_;
    QStringList rows_;
    QList<QPair<int, int>> ranges_;
    int breakpointsChanged_ = 0;
    CBreakpointModel::Subscription breakpointWatch_;
};

} // namespace zelt::test
