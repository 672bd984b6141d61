#include "debugdriver/ui/CDebugSettings.h"

#include "debugdriver/DriverSettings.h"
#include "debugdriver/ui/DialogSupport.h"
#include "debugdriver/ui/DialogText.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

using namespace dialog_text;

namespace {

const char* const kUsb = "USB";
const char* const kCom = "COM";
constexpr int kComPorts = 12;

} // namespace

int CDebugSettings::TabOfTarget(int target) {
    return target == 2 ? 1 : target == 1 ? 2 : 0;
}

int CDebugSettings::TargetOfTab(int tab) {
    return tab == 1 ? 2 : tab == 2 ? 1 : 0;
}

CDebugSettings::CDebugSettings(QWidget* parent, const QString& versionText) : QDialog(parent) {
    setWindowTitle(kSettingsCaption.Text() + QStringLiteral("    V") + versionText);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName("tabs");
    m_tabs->addTab(style()->standardIcon(QStyle::SP_ComputerIcon), kEmulatorTab.Text());
    m_tabs->addTab(style()->standardIcon(QStyle::SP_DesktopIcon), kSimulatorTab.Text());
    m_tabs->addTab(style()->standardIcon(QStyle::SP_DriveHDIcon), kOtpTab.Text());

    m_description = new QLabel(this);
    m_description->setObjectName("description");
    m_description->setEnabled(false);

    m_portList = new QComboBox(this);
    m_portList->setObjectName("portList");
    m_portList->addItems({kCom, kUsb}); // kept sorted, as the list shows them
    m_portLabel = new QLabel(kPortLabel.Text(), this);
    m_portLabel->setBuddy(m_portList);

    m_comList = new QComboBox(this);
    m_comList->setObjectName("comList");
    for (int port = 1; port <= kComPorts; ++port)
        m_comList->addItem(QStringLiteral("COM%1").arg(port));
    m_comLabel = new QLabel(kComLabel.Text(), this);
    m_comLabel->setBuddy(m_comList);

    auto* form = new QFormLayout;
    form->addRow(m_portLabel, m_portList);
    form->addRow(m_comLabel, m_comList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_description);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const driver::DriverSettings& settings = driver::CurrentSettings();
    m_tabs->setCurrentIndex(TabOfTarget(settings.target));
    m_portList->setCurrentText(settings.portType == 3 ? kUsb : kCom);
    m_comList->setCurrentIndex(std::clamp(settings.port, 0, kComPorts - 1));
    ShowPortControls();

    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowPortControls(); });
    connect(m_portList, &QComboBox::currentIndexChanged, this, [this] { ShowPortControls(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDebugSettings::ShowPortControls() {
    static const DialogText* const kDescriptions[] = {&kEmulatorDescription, &kSimulatorDescription,
                                                      &kOtpDescription};
    const int tab = std::clamp(m_tabs->currentIndex(), 0, 2);
    m_description->setText(kDescriptions[tab]->Text());
    const bool hardware = tab != 1;
    const bool serial = m_portList->currentText() == kCom;
    m_portLabel->setVisible(hardware);
    m_portList->setVisible(hardware);
    m_comLabel->setVisible(hardware && serial);
    m_comList->setVisible(hardware && serial);
}

void CDebugSettings::accept() {
    driver::DriverSettings& settings = driver::CurrentSettings();
    settings.target = TargetOfTab(m_tabs->currentIndex());
    settings.port = m_comList->currentIndex();
    settings.baudRate = 115200;
    settings.portType = m_portList->currentText() == kUsb ? 3 : 0;
    std::string error;
    if (!driver::WriteSettings(&error))
        driver_ui::ShowSaveError(this, error);
    QDialog::accept();
}
