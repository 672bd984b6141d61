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

QSettings Profile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZELTMicro"));
}

} // namespace

CDS::CDS(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kDownloadCaption.Text());
    m_selectFile = new QCheckBox(kSelectFile.Text(), this);
    m_selectFile->setObjectName("selectFile");
    m_file = new QLineEdit(this);
    m_file->setObjectName("selectedFile");
    m_file->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName("browse");
    m_verify = new QCheckBox(kVerify.Text(), this);
    m_verify->setObjectName("verify");
    m_onlyCheck = new QCheckBox(kOnlyVerify.Text(), this);
    m_onlyCheck->setObjectName("onlyCheck");
    m_onlyBlank = new QCheckBox(kOnlyBlank.Text(), this);
    m_onlyBlank->setObjectName("onlyBlank");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_selectFile);
    layout->addLayout(fileRow);
    layout->addWidget(m_verify);
    layout->addWidget(m_onlyCheck);
    layout->addWidget(m_onlyBlank);
    layout->addWidget(buttons);

    const driver::DriverSettings& settings = driver::CurrentSettings();
    m_selectFile->setChecked(settings.selectFile != 0);
    m_file->setText(QString::fromStdString(settings.selectedFile));
    m_verify->setChecked(settings.verify != 0);
    m_onlyCheck->setChecked(settings.onlyCheck != 0);
    m_onlyBlank->setChecked(settings.onlyBlank != 0);
    const bool otpWriter = settings.target == 1;
    m_onlyCheck->setEnabled(otpWriter);
    m_onlyBlank->setEnabled(otpWriter);
    EnableFileControls();

    connect(m_selectFile, &QCheckBox::toggled, this, [this] { EnableFileControls(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDS::EnableFileControls() {
    m_file->setEnabled(m_selectFile->isChecked());
    m_browse->setEnabled(m_selectFile->isChecked());
}

QString CDS::InitialFolder() {
    return Profile().value(QStringLiteral("Settings/MyFileDialogInitDir")).toString();
}

void CDS::RememberFolder(const QString& chosenFile) {
    Profile().setValue(QStringLiteral("Settings/MyFileDialogInitDir"),
                       QFileInfo(chosenFile).absolutePath());
}

void CDS::ChooseFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, kFileTitle.Text(), InitialFolder(), kFileFilter.Text());
    if (file.isEmpty())
        return;
    RememberFolder(file);
    m_file->setText(file);
}

void CDS::accept() {
    driver::DriverSettings& settings = driver::CurrentSettings();
    settings.selectFile = m_selectFile->isChecked() ? 1 : 0;
    settings.selectedFile = m_file->text().toStdString();
    settings.verify = m_verify->isChecked() ? 1 : 0;
    settings.onlyCheck = m_onlyCheck->isChecked() ? 1 : 0;
    settings.onlyBlank = m_onlyBlank->isChecked() ? 1 : 0;
    std::string error;
    if (!driver::WriteSettings(&error))
        driver_ui::ShowSaveError(this, error);
    QDialog::accept();
}
