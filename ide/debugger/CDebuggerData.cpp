/*
 * Reads the setting file once. It builds one ADC trace per channel and the LCD model from it. On
 * Attach, it routes the session's ADC and display samples into them.
 */
#include "ide/debugger/CDebuggerData.h"

#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/adc/AdcSettings.h"

namespace zelt {

CDebuggerData::CDebuggerData(std::string settingFile, const QString& installationFolder,
                             QObject* parent)
    : QObject(parent), settingFile_(std::move(settingFile)) {
    setObjectName(QStringLiteral("DebuggerData"));
    settingFile_.Load();
    const AdcSettings adc = ReadAdcSettings(settingFile_);
    // Channel n lives at index n-1: channels 1 and 2 fill slots 0 and 1.
    for (int channel : {1, 2})
        adcTraces_[channel - 1] = std::make_shared<CAdcTrace>(channel, adc);
    lcdModel_ = std::make_shared<CLcdModel>(settingFile_);
    lcdModel_->SetInstallationFolder(installationFolder);
}

void CDebuggerData::Attach(CDebugSession& session) {
    connect(&session, &CDebugSession::AdcSampled, this,
            [this](int channel, unsigned intervalMs, unsigned code) {
                // Samples for a channel outside 1..2 are dropped rather than indexing past the
                // array.
                if (channel >= 1 && channel <= static_cast<int>(adcTraces_.size()))
                    adcTraces_[channel - 1]->Take(intervalMs, code);
            });
    connect(&session, &CDebugSession::DisplaySampled, lcdModel_.get(), &CLcdModel::TakeSample);
}

} // namespace zelt
