// The frame's dock of one declared pane (PaneDecl): caption, picture,
// accessible name and object name from the declaration, made at start so
// that the saved layout and the View menu know the pane. The content is
// made by the declaration's factory when the dock is first shown (shown by
// any path: a command, the View menu, a session, a tab brought forward),
// not while the frame is still being built. A content that is itself a
// QDockWidget is shown inside without its own title bar.
//
// Owned by the main frame; owns its content. GUI thread only.
#pragma once

#include "ide/commands/PaneDecl.h"

#include <QDockWidget>

namespace zelt {

class CPaneDock : public QDockWidget {
    Q_OBJECT
public:
    CPaneDock(const PaneDecl& decl, QWidget* parent);

    int Id() const { return id_; }
    // The content, or null while the pane has never been shown.
    QWidget* Content() const { return content_; }
    // Makes the content now unless it exists.
    QWidget* EnsureContent();
    // Until released, showing the dock makes no content: the frame's
    // construction and its saved layout show panes it hides again at once.
    void HoldContent(bool hold) { held_ = hold; }

    // `place` puts the dock in its first place in the window, called once,
    // before the dock is first shown; a null function cancels it.
    void PlaceBeforeShown(std::function<void()> place) { place_ = std::move(place); }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    const int id_;
    const char* context_;
    const char* title_;
    std::function<QWidget*(QWidget*)> factory_;
    std::function<void()> place_;
    QWidget* content_ = nullptr;
    bool held_ = true;
};

} // namespace zelt
