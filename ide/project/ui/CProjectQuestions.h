// CProjectQuestions: the lifecycle's questions and messages (IProjectUi) as
// message boxes and a file dialog over a parent window.
//
// Ownership and threads: a member of the project tree; the parent widget
// outlives it. GUI thread only.
#pragma once

#include "ide/project/model/IProjectUi.h"

#include <QString>

class QWidget;

namespace zelt {

class CProjectQuestions : public IProjectUi {
public:
    explicit CProjectQuestions(QWidget* parent) : parent_(parent) {}

    bool AskYesNo(const std::string& text, Icon icon) override;
    void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
    std::string ChooseOpenFile(const std::string& title, const std::string& filter) override;

    // "Description|*.ext;*.ext2|..." as a Qt filter list.
    static QString QtFilter(const std::string& filter);

private:
    QWidget* parent_;
};

} // namespace zelt
