/*
 * Builds the New Project dialog and writes the optional starter source. The two edits and the
 * processor list keep name_, path_ and processor_ current through their change signals. accept
 * checks name and folder with CProjectLifecycle, keeps whatever the check leaves in them, and
 * takes the processor from the current row before closing with OK. In Settings mode the name and
 * folder are read-only and there is no starter box, so StarterSource is false.
 */
#include "ide/project/ui/CNewProject.h"

#include "common/StringTable.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectLifecycle.h"
#include "ide/project/ui/CMessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QSaveFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelt {

CNewProject::CNewProject(const CProcessorCfg& processors, Mode mode, QWidget* parent)
    : QDialog(parent), mode_(mode), nameEdit_(new QLineEdit), pathEdit_(new QLineEdit),
      browse_(new QToolButton), list_(new QListWidget) {
    setWindowTitle(mode == Mode::Create ? tr("New Project") : tr("Project property "));
    browse_->setText(QStringLiteral("..."));
    browse_->setToolTip(tr("Project Path..."));
    // Each configured processor becomes one row, in the order Processors gives them.
    for (const auto& processor : processors.Processors())
        list_->addItem(QString::fromStdString(processor->Name()));
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // With no processors there is no current item, and the processor name stays empty.
    processor_ = list_->currentItem() ? list_->currentItem()->text() : QString();

    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { name_ = text; });
    connect(pathEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { path_ = text; });
    connect(list_, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { processor_ = text; });
    // A double-click on a processor acts as OK.
    connect(list_, &QListWidget::itemDoubleClicked, this, &CNewProject::accept);
    connect(browse_, &QToolButton::clicked, this, &CNewProject::ChooseFolder);
    if (mode == Mode::Settings) {
        nameEdit_->setReadOnly(true);
        pathEdit_->setReadOnly(true);
        browse_->setEnabled(false);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Project Name:")), 0, 0);
    grid->addWidget(nameEdit_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Project Path:")), 1, 0);
    grid->addWidget(pathEdit_, 1, 1);
    grid->addWidget(browse_, 1, 2);
    grid->addWidget(new QLabel(tr("Project Setting:")), 2, 0, 1, 3);
    grid->addWidget(list_, 3, 0, 1, 3);
    // The starter box exists only in Create mode; starter_ stays null otherwise.
    if (mode_ == Mode::Create) {
        starter_ = new QCheckBox(QString::fromUtf8(LoadText(text::AddStarterSource)));
        starter_->setChecked(true);
        starter_->setAccessibleName(starter_->text());
        grid->addWidget(starter_, 4, 0, 1, 3);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewProject::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(460, 380);
}

void CNewProject::SetProjectName(const QString& name) {
    nameEdit_->setText(name);
}

void CNewProject::SetProjectPath(const QString& path) {
    pathEdit_->setText(path);
}

void CNewProject::SelectProcessor(int index) {
    // An index outside the list leaves the selection as it is.
    if (index >= 0 && index < list_->count())
        list_->setCurrentRow(index);
}

void CNewProject::ChooseFolder() {
    QString folder =
        QFileDialog::getExistingDirectory(this, tr("Project Path..."), pathEdit_->text());
    // An empty folder means the folder dialog was cancelled.
    if (folder.isEmpty())
        return;
    // The path always ends in "/". For example, "/home/me/work" becomes "/home/me/work/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    pathEdit_->setText(folder);
}

bool CNewProject::StarterSource() const {
    return starter_ && starter_->isChecked();
}

bool CNewProject::WriteStarterSource(const QString& path, const QString& processor,
                                     QString* error) {
    // An existing file is left untouched and counts as success.
    if (QFileInfo::exists(path))
        return true;
    // %1 is the file's name and %2 the processor, which also names the included file
    // "<processor>.inc". Every line ends in "\r\n".
    const QString text = QStringLiteral("; %1: the starting point of a program for the %2.\r\n"
                                        "\r\n"
                                        "        #include \"%2.inc\"\r\n"
                                        "\r\n"
                                        "            org     0x0000          ; reset vector\r\n"
                                        "            goto    Main\r\n"
                                        "\r\n"
                                        "            org     0x0008          ; interrupt vector\r\n"
                                        "            retfie  FAST\r\n"
                                        "\r\n"
                                        "Main:\r\n"
                                        "MainLoop:\r\n"
                                        "            nop\r\n"
                                        "            bra     MainLoop\r\n"
                                        "\r\n"
                                        "            end\r\n")
                             .arg(QFileInfo(path).fileName(), processor);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file at path.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    // The reason for the failure comes from the QSaveFile's errorString.
    if (error)
        *error = file.errorString();
    return false;
}

void CNewProject::accept() {
    std::string name = name_.toStdString();
    std::string path = path_.toStdString();
    // The check may change name and path. Both are copied back below, so the values kept are the
    // checked ones.
    const std::string problem = CProjectLifecycle::CheckNewProjectInput(name, path);
    // A problem is shown, and the dialog stays open for correction.
    if (!problem.empty()) {
        CMessageBox::Show(this, QString::fromStdString(problem), windowTitle());
        return;
    }
    name_ = QString::fromStdString(name);
    path_ = QString::fromStdString(path);
    // Read again from the list, so the result matches the row selected at OK.
    processor_ = list_->currentItem() ? list_->currentItem()->text() : QString();
    QDialog::accept();
}

} // namespace zelt
