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

    QCheckBox* SelectFileBox() const { return m_selectFile; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* BrowseButton() const { return m_browse; }
    QCheckBox* VerifyBox() const { return m_verify; }
    QCheckBox* OnlyCheckBox() const { return m_onlyCheck; }
    QCheckBox* OnlyBlankBox() const { return m_onlyBlank; }

    // The file dialog's start folder, kept in the user's profile
    // (section "Settings", entry "MyFileDialogInitDir").
    static QString InitialFolder();
    static void RememberFolder(const QString& chosenFile);

public slots:
    void accept() override;

private:
    void ChooseFile();
    void EnableFileControls();

    QCheckBox* m_selectFile;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QCheckBox* m_verify;
    QCheckBox* m_onlyCheck;
    QCheckBox* m_onlyBlank;
};
