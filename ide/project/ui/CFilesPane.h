// The docking pane "Files ": the project tree with a one-pixel frame.
// Owned by the main frame; GUI thread only.
#pragma once

#include "ide/project/ui/CProjectTree.h"

#include <QDockWidget>

namespace zelt {

class CFilesPane : public QDockWidget {
    Q_OBJECT
public:
    CFilesPane(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent = nullptr);

    CProjectTree* Tree() const { return tree_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    CProjectTree* tree_;
};

} // namespace zelt
