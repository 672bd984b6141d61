// What the debugger keeps without a session, for the panes that draw it:
// Setting.ini as read at start (the ADC and LCD/LED panes' counts), and the
// two ADC channels' traces and the LCD model, which take the session's
// samples (and the model its chip) whether or not their panes exist yet.
//
// Made by the main frame next to the session, which it outlives no longer
// than the frame does; no widgets. GUI thread only.
#pragma once

#include "ide/debugger/adc/CAdcTrace.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/settings/CSettingIni.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <string>

namespace zelt {

class CDebugSession;

class CDebuggerData : public QObject {
    Q_OBJECT
public:
    // Reads `settingFile` (Setting.ini); both channels start from its one ADC
    // section, the LCD model from its LCD section. `installationFolder` holds
    // the chips' segment maps and display files.
    CDebuggerData(std::string settingFile, const QString& installationFolder,
                  QObject* parent = nullptr);

    // Feeds the traces and the LCD model with `session`'s samples from now on.
    void Attach(CDebugSession& session);

    const CSettingIni& SettingFile() const { return settingFile_; }
    // Channel 1 or 2.
    std::shared_ptr<CAdcTrace> AdcTrace(int channel) const { return adcTraces_.at(channel - 1); }

    const std::shared_ptr<CLcdModel>& LcdModel() const { return lcdModel_; }

private:
    CSettingIni settingFile_;
    std::array<std::shared_ptr<CAdcTrace>, 2> adcTraces_;
    std::shared_ptr<CLcdModel> lcdModel_;
};

} // namespace zelt
