/*
 * Lays out the About box with the logo on the left and a formatted text on the right, holding the
 * application title, its version and the Qt version it runs with. A single OK button accepts the
 * dialog.
 */
#include "ide/shell/dialogs/CAboutDialog.h"

#include "ide/shell/CApp.h"
#include "ide/shell/ShellIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelt {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About ZELT IDE"));
    auto* logo = new QLabel;
    // The logo is drawn at 72 pixels square and stays at the top while the text wraps beside it.
    logo->setPixmap(Logo(72));
    logo->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(
        tr("<h3>%1</h3><p>Version %2</p>"
           "<p>Integrated development environment for the ZELTMicro 8-bit microcontrollers: "
           "projects, assembler builds, source editing and debugging on the simulator, "
           "the emulator board or the OTP writer.</p>"
           "<p>Built with Qt %3 and QScintilla.</p>")
            .arg(CApp::ApplicationTitle(), CApp::VersionText(), QString::fromLatin1(qVersion())));
    text->setWordWrap(true);
    text->setMinimumWidth(340);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    // The stretch factor of 1 gives any extra width to the text, not the logo.
    top->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

} // namespace zelt
