#include "ide/debugger/CDebuggerData.h"

#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/adc/AdcSettings.h"

namespace zelt {

CDebuggerData::CDebuggerData(std::string settingFile, QObject* parent)
    : QObject(parent), settingFile_(std::move(settingFile)) {
    setObjectName(QStringLiteral("DebuggerData"));
    settingFile_.Load();
    for (int channel : {1, 2})
        adcTraces_[channel - 1] =
            std::make_shared<CAdcTrace>(channel, ReadAdcSettings(settingFile_));
}

void CDebuggerData::Attach(CDebugSession& session) {
    connect(&session, &CDebugSession::AdcSampled, this,
            [this](int channel, unsigned intervalMs, unsigned code) {
                if (channel >= 1 && channel <= static_cast<int>(adcTraces_.size()))
                    adcTraces_[channel - 1]->Take(intervalMs, code);
            });
}

void CDebuggerData::SetDisplayProject(const QString& processor, const QString& projectDirectory) {
    displayProcessor_ = processor;
    displayProjectDirectory_ = projectDirectory;
    emit DisplayProjectChanged(processor, projectDirectory);
}

} // namespace zelt
