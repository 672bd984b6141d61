/*
 * Drives the assembler build for the main frame. The constructor installs two sinks on the runner;
 * each one posts its work to the application object with a queued call and never runs it where the
 * runner called. Attach supplies the project, the Build tab and the frame's callbacks. Build
 * checks CanBuild, clears error markers, saves, prints the command and hands a BuildRequest to the
 * runner. The finished sink later reaches OnFinished, which updates the status texts and emits
 * BuildFinished.
 */
#include "ide/project/ui/CBuildController.h"

#include "common/StringTable.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/buildrunner/CBuildShellCmd.h"
#include "ide/project/buildrunner/CommandLine.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/ui/CBuildSettings.h"
#include "ide/project/ui/CMessageBox.h"
#include "ide/output/COutputBar.h"
#include "ide/settings/CGlobalSettings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>

namespace zelt {
namespace {

// Only a space triggers quoting. "C:\My Tools\asm.exe" becomes "\"C:\My Tools\asm.exe\"", while a
// path without a space is left as it is.
std::string WordOrQuoted(const std::string& word) {
    return word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
}

} // namespace

CBuildController::CBuildController(CBuildShellCmd& runner, CProcessorCfg& processors,
                                   CGlobalSettings& settings)
    : runner_(runner), processors_(processors), settings_(settings) {
    // The QPointer turns null when the controller is destroyed, so a queued lambda that runs after
    // that point does nothing.
    QPointer<CBuildController> self(this);
    runner_.SetTextSink([self](std::string_view text) {
        // The view is copied into an owning QString here because the queued lambda runs later,
        // after this sink call has returned.
        const QString piece = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        QMetaObject::invokeMethod(
            qApp,
            [self, piece] {
                // output_ is still null until Attach, so text that arrives before Attach is
                // dropped.
                if (self && self->output_)
                    self->output_->AppendBuildText(piece);
            },
            Qt::QueuedConnection);
    });
    runner_.SetFinishedSink([self](const BuildOutcome& outcome) {
        QMetaObject::invokeMethod(
            qApp,
            [self, outcome] {
                if (self)
                    self->OnFinished(outcome);
            },
            Qt::QueuedConnection);
    });
}

// The command is stopped before the sinks are cleared. Any calls already queued are still guarded
// by the QPointer in each lambda.
CBuildController::~CBuildController() {
    runner_.StopCommand();
    runner_.SetTextSink({});
    runner_.SetFinishedSink({});
}

void CBuildController::Attach(CProjectMan* project, COutputBar* output, Host host) {
    project_ = project;
    output_ = output;
    host_ = std::move(host);
    // Build sets the spawn path again just before it runs, so a change to the settings made after
    // Attach is still picked up.
    runner_.SetSpawnPath(settings_.Spawn);
}

// With assembler "asm16", project arguments "A" and selected family "P", this gives "asm16 A -pP".
// With no processor selected, the " -p" part is left out.
std::string CBuildController::CommandLine() const {
    if (!project_)
        return std::string();
    std::string command = WordOrQuoted(settings_.ZELTM16Asm) + " " + project_->AssemblerArguments();
    if (const CProcessor* processor = processors_.Selected())
        command += " -p" + processor->Processor;
    return command;
}

bool CBuildController::CanBuild() const {
    // Build relies on this check for a non-null MainFile when it reads main->Type below.
    return project_ && project_->IsOpen() && project_->MainFile() && !settings_.Spawn.empty() &&
           !settings_.ZELTM16Asm.empty() && !runner_.CommandRunning();
}

bool CBuildController::CanStopBuild() const {
    return runner_.CommandRunning();
}

bool CBuildController::Running() const {
    return runner_.CommandRunning();
}

bool CBuildController::Build() {
    if (!CanBuild())
        return false;
    if (host_.updateAllDocuments)
        host_.updateAllDocuments(ViewHint::kClearErrorMarker);
    const std::string command = CommandLine();
    if (host_.saveAllDocuments)
        host_.saveAllDocuments();
    if (host_.showOutputPane)
        host_.showOutputPane();
    // The tab is cleared before the main-file check, so a refusal message appears on its own in
    // the Build tab.
    output_->ClearBuildText();
    // An include file as the main file assembles to nothing; say so rather
    // than leave an empty Build tab.
    if (const ProjectFile* main = project_->MainFile(); main->Type != kFileTypeAssembly) {
        output_->AppendBuildText(
            QString::fromUtf8(LoadText(text::MainFileNotAssembly))
                .replace(QStringLiteral("%s"),
                         QDir::toNativeSeparators(QString::fromStdString(main->Path))));
        return false;
    }
    output_->AppendBuildText(QString::fromStdString(ShownCommandText(command)) +
                             QStringLiteral("\r\n"));

    BuildRequest request;
    request.commandLine = command;
    request.projectDirectory = project_->ProjectDirectory();
    // Every project file is listed, in the project's order, not only the main file.
    for (const auto& file : project_->Files())
        request.sourceFiles.push_back(file->Path);
    request.hexFilePath = project_->HexFilePath();
    // romEnd is set only when a processor is selected and has at least one ROM range; it is the
    // End of the first range.
    if (const CProcessor* processor = processors_.Selected();
        processor && !processor->RomRange.empty())
        request.romEnd = static_cast<uint32_t>(processor->RomRange.front().End);
    runner_.SetSpawnPath(settings_.Spawn);
    std::string failure;
    // A true result means only that the build started. The outcome arrives later through the
    // finished sink.
    if (runner_.RunBuild(request, &failure))
        return true;
    // The helper route's own failures carry the stop icon.
    const QString text = QString::fromStdString(failure).trimmed();
    // The raw failure text is compared with these two exact messages; any other failure is shown
    // without an icon.
    const bool helperFailure =
        failure == "Create pipe failed." || failure == "Create process failed.";
    CMessageBox::Show(QApplication::activeWindow(), text, QString(), QMessageBox::Ok,
                      helperFailure ? QMessageBox::Critical : QMessageBox::NoIcon);
    return false;
}

void CBuildController::StopBuild() {
    if (!runner_.CommandRunning())
        return;
    runner_.StopCommand();
    if (output_)
        output_->AppendBuildText(QString::fromUtf8(LoadText(text::CancelBuild)));
}

void CBuildController::ShowBuildSettings() {
    if (!project_ || !project_->IsOpen())
        return;
    CBuildSettings dialog(*project_, QApplication::activeWindow());
    dialog.exec();
}

// When no hex file was produced, the status texts keep their previous values, but BuildFinished is
// still emitted.
void CBuildController::OnFinished(const BuildOutcome& outcome) {
    if (outcome.hex != HexOutcome::NotProduced && host_.setStatusTexts)
        host_.setStatusTexts(QString::fromStdString(outcome.panes.checksum),
                             QString::fromStdString(outcome.panes.code));
    emit BuildFinished(outcome.exitCode, outcome.stopped);
}

} // namespace zelt
