// The debug settings dialog that the export DebugSettings shows: the target
// kind as three tabs (emulator, simulator, OTP writer) and the link (USB or
// a COM port). OK stores the choice in the process-wide settings and writes
// the settings file. GUI thread only.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QTabBar;

class CDebugSettings : public QDialog {
    Q_OBJECT
public:
    // `versionText` completes the caption ("x.x.x" when unknown).
    CDebugSettings(QWidget* parent, const QString& versionText);

    // Tab positions: 0 emulator (Target 0), 1 simulator (Target 2), 2 OTP writer (Target 1).
    static int TabOfTarget(int target);
    static int TargetOfTab(int tab);

    QTabBar* Tabs() const { return tabs_; }
    QComboBox* PortList() const { return portList_; }
    QComboBox* ComList() const { return comList_; }

public slots:
    void accept() override;

private:
    void ShowPortControls();

    QTabBar* tabs_;
    QLabel* description_;
    QLabel* portLabel_;
    QComboBox* portList_;
    QLabel* comLabel_;
    QComboBox* comList_;
};
