// The Build, Stop Build and Build Setting commands of the main frame over the
// build runner: composes the assembler command from the project and the
// selected processor, feeds the Build tab and sets the status bar's
// "Checksum=" and "Code=" texts when the runner has summarised the hex file.
//
// GUI thread only; the runner's sinks hand their work to the GUI thread with
// queued calls and never wait. The application object owns the controller
// and the runner; the frame attaches its panes once they exist.
#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace zelt {

class CBuildShellCmd;
class CGlobalSettings;
class COutputBar;
class CProcessorCfg;
class CProjectMan;
struct BuildOutcome;

class CBuildController : public QObject {
    Q_OBJECT
public:
    struct Host {
        std::function<bool()> saveAllDocuments;
        std::function<void(int hint)> updateAllDocuments;
        std::function<void()> showOutputPane;
        std::function<void(const QString& checksum, const QString& code)> setStatusTexts;
    };

    CBuildController(CBuildShellCmd& runner, CProcessorCfg& processors, CGlobalSettings& settings);
    ~CBuildController() override;

    void Attach(CProjectMan* project, COutputBar* output, Host host);

    // The assembler command line: the assembler, the project's arguments and
    // " -p" with the selected processor's family.
    std::string CommandLine() const;

    bool CanBuild() const;
    bool CanStopBuild() const;
    // F7; returns once the assembler is started (or failed to start).
    bool Build();
    void StopBuild();
    void ShowBuildSettings();
    bool Running() const;

signals:
    // After the runner has finished a build and the panes are updated.
    void BuildFinished(int exitCode, bool stopped);

private:
    void OnFinished(const BuildOutcome& outcome);

    CBuildShellCmd& runner_;
    CProcessorCfg& processors_;
    CGlobalSettings& settings_;
    CProjectMan* project_ = nullptr;
    COutputBar* output_ = nullptr;
    Host host_;
};

} // namespace zelt
