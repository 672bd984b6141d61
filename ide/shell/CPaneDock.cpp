/*
 * Builds a declared pane's content lazily. Every route that shows the dock (setVisible, or
 * visibilityChanged when a tab comes forward) calls EnsureContent, which runs the factory once,
 * and only after HoldContent has been released.
 */
#include "ide/shell/CPaneDock.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace zelt {

CPaneDock::CPaneDock(const PaneDecl& decl, QWidget* parent)
    : QDockWidget(parent), id_(decl.id), context_(decl.context), title_(decl.title),
      factory_(decl.factory) {
    setObjectName(decl.objectName ? QString::fromLatin1(decl.objectName)
                                  : QStringLiteral("Pane%1").arg(decl.id));
    setWindowIcon(decl.icon);
    Retranslate();
    // A tab brought forward in its group is shown without setVisible.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && !held_)
            EnsureContent();
    });
}

QWidget* CPaneDock::EnsureContent() {
    if (content_ || !factory_)
        return content_;
    content_ = factory_(this);
    if (auto* inner = qobject_cast<QDockWidget*>(content_)) {
        // An empty widget as the title bar hides the inner dock's own caption, and turning off all
        // features stops it from being closed, moved or floated apart from this dock.
        inner->setTitleBarWidget(new QWidget(inner));
        inner->setFeatures(QDockWidget::NoDockWidgetFeatures);
    }
    setWidget(content_);
    // Shown with the dock now, not an event loop pass later.
    if (isVisible())
        content_->show();
    return content_;
}

void CPaneDock::setVisible(bool visible) {
    if (visible && place_) {
        // Clearing place_ before calling it runs the placement only once, even if place() itself
        // shows the dock and re-enters setVisible.
        const std::function<void()> place = std::exchange(place_, nullptr);
        place();
    }
    if (visible && !held_)
        EnsureContent();
    QDockWidget::setVisible(visible);
}

void CPaneDock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDockWidget::changeEvent(event);
}

void CPaneDock::Retranslate() {
    setWindowTitle(QCoreApplication::translate(context_, title_));
    setAccessibleName(windowTitle());
}

} // namespace zelt
