// The modeless file properties window of the project tree: path, type, size,
// modification time and the main-file mark of one project file. While it is
// unlocked it closes as soon as it loses activation; locked, it stays and
// follows the tree's selection. GUI thread only; owned by the project tree.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace zelt {

struct ProjectFile;

class CFileProperties : public QDialog {
    Q_OBJECT
public:
    explicit CFileProperties(QWidget* parent = nullptr);

    void SetMainFileSetter(std::function<void(ProjectFile*)> setMain,
                           std::function<ProjectFile*()> mainFile);
    // Shows `entry` (null: an empty window).
    void ShowEntry(ProjectFile* entry);
    ProjectFile* Entry() const { return entry_; }

    bool Locked() const { return locked_; }
    void SetLocked(bool locked);

    QString FileNameText() const;
    QString FileSizeText() const;
    int TypeIndex() const;
    bool MainFileChecked() const;

protected:
    bool event(QEvent* event) override;

private:
    void UpdateLockButton();

    ProjectFile* entry_ = nullptr;
    bool locked_ = false;
    std::function<void(ProjectFile*)> setMain_;
    std::function<ProjectFile*()> mainFile_;
    QLineEdit* name_;
    QComboBox* type_;
    QLineEdit* size_;
    QLineEdit* modified_;
    QCheckBox* main_;
    QToolButton* lock_;
};

} // namespace zelt
