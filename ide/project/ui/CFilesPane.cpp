/*
 * Builds the "Files " dock: the project tree sits borderless inside a plain one-pixel box frame
 * with one-pixel margins. The title is set again whenever the language changes.
 */
#include "ide/project/ui/CFilesPane.h"

#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>

namespace zelt {

CFilesPane::CFilesPane(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent)
    : QDockWidget(parent) {
    // A fixed object name lets QMainWindow save and restore this dock's placement.
    setObjectName(QStringLiteral("Pane32803"));
    setWindowTitle(tr("Files "));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    tree_ = new CProjectTree(processors, settings, frame);
    tree_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(tree_);
    setWidget(frame);
}

void CFilesPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Files "));
    QDockWidget::changeEvent(event);
}

} // namespace zelt
