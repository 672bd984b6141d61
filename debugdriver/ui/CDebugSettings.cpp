/*
 * Lets the user pick the target kind by tab and the link by port type and COM number, filling the
 * controls from driver::CurrentSettings and writing them back on OK. The tab order and the stored
 * target numbers differ, so TabOfTarget and TargetOfTab translate between them in both directions.
 * ShowPortControls runs at construction and whenever the tab or the port type changes. It updates
 * the description and hides the controls that do not apply. accept stores the choice, writes the
 * settings file and closes the dialog even when the write fails.
 */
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

// The same strings fill the port list and are compared with its current text in ShowPortControls
// and accept, so renaming one here keeps all three uses consistent.
const char* const kUsb = "USB";
const char* const kCom = "COM";
// Gives twelve entries, COM1 to COM12, at indexes 0 to 11; the stored port is the index.
constexpr int kComPorts = 12;

} // namespace

int CDebugSettings::TabOfTarget(int target) {
    // Target 2 goes to tab 1 and target 1 to tab 2. Any other value, including unknown ones such
    // as 5, goes to tab 0.
    return target == 2 ? 1 : target == 1 ? 2 : 0;
}

int CDebugSettings::TargetOfTab(int tab) {
    // Inverse of TabOfTarget for tabs 0 to 2, so a stored target 5 reads as tab 0 and is saved
    // back as 0.
    return tab == 1 ? 2 : tab == 2 ? 1 : 0;
}

CDebugSettings::CDebugSettings(QWidget* parent, const QString& versionText) : QDialog(parent) {
    setWindowTitle(kSettingsCaption.Text() + QStringLiteral("    V") + versionText);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tabs");
    tabs_->addTab(style()->standardIcon(QStyle::SP_ComputerIcon),
                  TableText(zelt::text::EmulatorTab));
    tabs_->addTab(style()->standardIcon(QStyle::SP_DesktopIcon),
                  TableText(zelt::text::SimulatorTab));
    tabs_->addTab(style()->standardIcon(QStyle::SP_DriveHDIcon),
                  TableText(zelt::text::OtpWriterTab));

    description_ = new QLabel(this);
    description_->setObjectName("description");
    description_->setEnabled(false);

    portList_ = new QComboBox(this);
    portList_->setObjectName("portList");
    portList_->addItems({kCom, kUsb}); // kept sorted, as the list shows them
    portLabel_ = new QLabel(kPortLabel.Text(), this);
    portLabel_->setBuddy(portList_);

    comList_ = new QComboBox(this);
    comList_->setObjectName("comList");
    for (int port = 1; port <= kComPorts; ++port)
        comList_->addItem(QStringLiteral("COM%1").arg(port));
    comLabel_ = new QLabel(kComLabel.Text(), this);
    comLabel_->setBuddy(comList_);

    auto* form = new QFormLayout;
    form->addRow(portLabel_, portList_);
    form->addRow(comLabel_, comList_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(description_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const driver::DriverSettings& settings = driver::CurrentSettings();
    tabs_->setCurrentIndex(TabOfTarget(settings.target));
    // Only portType 3 selects USB; any other stored type shows COM and is saved back as 0.
    portList_->setCurrentText(settings.portType == 3 ? kUsb : kCom);
    // An out-of-range port is pulled into the list: a stored 20 selects index 11 (COM12), and a
    // negative one selects COM1.
    comList_->setCurrentIndex(std::clamp(settings.port, 0, kComPorts - 1));
    // Called directly once, since the signals connected below fire only on later changes.
    ShowPortControls();

    connect(tabs_, &QTabBar::currentChanged, this, [this] { ShowPortControls(); });
    connect(portList_, &QComboBox::currentIndexChanged, this, [this] { ShowPortControls(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDebugSettings::ShowPortControls() {
    static const int kDescriptions[] = {zelt::text::EmulatorTabDescription,
                                        zelt::text::SimulatorTabDescription,
                                        zelt::text::OtpWriterTabDescription};
    // The clamp keeps the array index valid when the tab bar reports -1 for no current tab.
    const int tab = std::clamp(tabs_->currentIndex(), 0, 2);
    description_->setText(TableText(kDescriptions[tab]));
    // Tab 1 (target 2) needs no port, so the whole link section is hidden there. The COM number
    // shows only with the COM port type.
    const bool hardware = tab != 1;
    const bool serial = portList_->currentText() == kCom;
    portLabel_->setVisible(hardware);
    portList_->setVisible(hardware);
    comLabel_->setVisible(hardware && serial);
    comList_->setVisible(hardware && serial);
}

void CDebugSettings::accept() {
    driver::DriverSettings& settings = driver::CurrentSettings();
    settings.target = TargetOfTab(tabs_->currentIndex());
    // The COM index is stored even when USB or tab 1 is chosen, so it survives switching back.
    settings.port = comList_->currentIndex();
    // The baud rate is fixed here; the dialog offers no control for it.
    settings.baudRate = 115200;
    settings.portType = portList_->currentText() == kUsb ? 3 : 0;
    std::string error;
    if (!driver::WriteSettings(&error))
        driver_ui::ShowSaveError(this, error);
    QDialog::accept();
}
