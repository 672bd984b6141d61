/*
 * Shows the download settings from driver::CurrentSettings in five controls, and writes them back
 * only when OK is pressed. The constructor fills the controls from the current settings. accept
 * copies the values back, writes the settings file and closes the dialog, so Cancel leaves the
 * settings untouched. The file field and its browse button are enabled only while the select-file
 * box is checked, and the two OTP boxes only when the current target is 1. The browse start folder
 * is kept between runs in a per-user INI profile, apart from the driver's settings file.
 */
#include "debugdriver/ui/CDS.h"

#include "debugdriver/DriverSettings.h"
#include "debugdriver/ui/DialogSupport.h"
#include "debugdriver/ui/DialogText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

using namespace dialog_text;

namespace {

// Returns a fresh QSettings on each call, in INI format under the user scope; InitialFolder and
// RememberFolder each open it for a single read or write.
QSettings Profile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZELTMicro"));
}

} // namespace

CDS::CDS(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kDownloadCaption.Text());
    selectFile_ = new QCheckBox(kSelectFile.Text(), this);
    selectFile_->setObjectName("selectFile");
    file_ = new QLineEdit(this);
    file_->setObjectName("selectedFile");
    // The field is read-only, so a name reaches it only through ChooseFile or the stored settings.
    file_->setReadOnly(true);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName("browse");
    verify_ = new QCheckBox(kVerify.Text(), this);
    verify_->setObjectName("verify");
    onlyCheck_ = new QCheckBox(kOnlyVerify.Text(), this);
    onlyCheck_->setObjectName("onlyCheck");
    onlyBlank_ = new QCheckBox(kOnlyBlank.Text(), this);
    onlyBlank_->setObjectName("onlyBlank");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectFile_);
    layout->addLayout(fileRow);
    layout->addWidget(verify_);
    layout->addWidget(onlyCheck_);
    layout->addWidget(onlyBlank_);
    layout->addWidget(buttons);

    const driver::DriverSettings& settings = driver::CurrentSettings();
    selectFile_->setChecked(settings.selectFile != 0);
    file_->setText(QString::fromStdString(settings.selectedFile));
    verify_->setChecked(settings.verify != 0);
    onlyCheck_->setChecked(settings.onlyCheck != 0);
    onlyBlank_->setChecked(settings.onlyBlank != 0);
    // Target 1 is the one the debug settings dialog shows as its OTP writer tab. For any other
    // target both boxes stay disabled, but they keep and save their stored values.
    const bool otpWriter = settings.target == 1;
    onlyCheck_->setEnabled(otpWriter);
    onlyBlank_->setEnabled(otpWriter);
    // Runs once here so the initial enabled state matches the loaded box, since toggled fires only
    // on later changes.
    EnableFileControls();

    connect(selectFile_, &QCheckBox::toggled, this, [this] { EnableFileControls(); });
    connect(browse_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDS::EnableFileControls() {
    file_->setEnabled(selectFile_->isChecked());
    browse_->setEnabled(selectFile_->isChecked());
}

QString CDS::InitialFolder() {
    return Profile().value(QStringLiteral("Settings/MyFileDialogInitDir")).toString();
}

void CDS::RememberFolder(const QString& chosenFile) {
    // Keeps the folder, not the file: choosing /data/fw/app.hex stores /data/fw as the next start
    // folder.
    Profile().setValue(QStringLiteral("Settings/MyFileDialogInitDir"),
                       QFileInfo(chosenFile).absolutePath());
}

void CDS::ChooseFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, TableText(zelt::text::DownloadFileTitle),
                                     InitialFolder(), TableText(zelt::text::DownloadFileFilter));
    // An empty name means the file dialog was cancelled, so both the stored folder and the shown
    // file stay as they were.
    if (file.isEmpty())
        return;
    RememberFolder(file);
    file_->setText(file);
}

void CDS::accept() {
    driver::DriverSettings& settings = driver::CurrentSettings();
    // Every field is stored, including a file name while its box is unchecked and OTP boxes that
    // were disabled.
    settings.selectFile = selectFile_->isChecked() ? 1 : 0;
    settings.selectedFile = file_->text().toStdString();
    settings.verify = verify_->isChecked() ? 1 : 0;
    settings.onlyCheck = onlyCheck_->isChecked() ? 1 : 0;
    settings.onlyBlank = onlyBlank_->isChecked() ? 1 : 0;
    std::string error;
    // A failed write only shows the error. The dialog still accepts, and the values remain in the
    // in-memory settings.
    if (!driver::WriteSettings(&error))
        driver_ui::ShowSaveError(this, error);
    QDialog::accept();
}
