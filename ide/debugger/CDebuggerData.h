// What the debugger keeps without a session, for the panes that draw it:
// Setting.ini as read at start (the ADC and LCD/LED panes' counts), the two
// ADC channels' traces, which take the session's samples whether or not
// their panes exist yet, and the session's chip and project folder with the
// display-RAM addresses the LCD/LED pane reads.
//
// Made by the main frame next to the session, which it outlives no longer
// than the frame does; no widgets. GUI thread only.
#pragma once

#include "ide/debugger/adc/CAdcTrace.h"
#include "ide/settings/CSettingIni.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelt {

class CDebugSession;

class CDebuggerData : public QObject {
    Q_OBJECT
public:
    // Reads `settingFile` (Setting.ini); both channels start from its one ADC section.
    explicit CDebuggerData(std::string settingFile, QObject* parent = nullptr);

    // Feeds the traces with `session`'s samples from now on.
    void Attach(CDebugSession& session);

    const CSettingIni& SettingFile() const { return settingFile_; }
    // Channel 1 or 2.
    std::shared_ptr<CAdcTrace> AdcTrace(int channel) const { return adcTraces_.at(channel - 1); }

    // The session's chip and project folder, where the LCD/LED pane finds
    // its segment map; told before the driver posts samples.
    void SetDisplayProject(const QString& processor, const QString& projectDirectory);
    const QString& DisplayProcessor() const { return displayProcessor_; }
    const QString& DisplayProjectDirectory() const { return displayProjectDirectory_; }
    // Who answers DisplayRamAddresses (the LCD/LED pane once it exists).
    void SetDisplayRamSource(std::function<std::vector<uint32_t>()> source) {
        displayRamSource_ = std::move(source);
    }
    // The display-RAM addresses to read at each stop; none while no pane shows them.
    std::vector<uint32_t> DisplayRamAddresses() const {
        return displayRamSource_ ? displayRamSource_() : std::vector<uint32_t>{};
    }

signals:
    void DisplayProjectChanged(const QString& processor, const QString& projectDirectory);

private:
    CSettingIni settingFile_;
    std::array<std::shared_ptr<CAdcTrace>, 2> adcTraces_;
    QString displayProcessor_;
    QString displayProjectDirectory_;
    std::function<std::vector<uint32_t>()> displayRamSource_;
};

} // namespace zelt
