// The download settings dialog shown before every download and OTP
// operation: download a selected file instead of the project's code file,
// verify after download, and the OTP writer's verify-only and blank-check
// modes. OK stores the values in the process-wide settings and writes the
// settings file. GUI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CDS : public QDialog {
    Q_OBJECT
public:
    explicit CDS(QWidget* parent);

    QCheckBox* SelectFileBox() const { return selectFile_; }
    QLineEdit* FileEdit() const { return file_; }
    QPushButton* BrowseButton() const { return browse_; }
    QCheckBox* VerifyBox() const { return verify_; }
    QCheckBox* OnlyCheckBox() const { return onlyCheck_; }
    QCheckBox* OnlyBlankBox() const { return onlyBlank_; }

    // The file dialog's start folder, kept in the user's profile
    // (section "Settings", entry "MyFileDialogInitDir").
    static QString InitialFolder();
    static void RememberFolder(const QString& chosenFile);

public slots:
    void accept() override;

private:
    void ChooseFile();
    void EnableFileControls();

    QCheckBox* selectFile_;
    QLineEdit* file_;
    QPushButton* browse_;
    QCheckBox* verify_;
    QCheckBox* onlyCheck_;
    QCheckBox* onlyBlank_;
};
