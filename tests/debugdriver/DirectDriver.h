// A driver object made without its library around it, as the library's
// creation would make it: its settings file in `folder`, the board test
// program as its code and debug files, its output to the recorder and its
// frame window `frame`. For the tests that link the driver's engine directly.
#pragma once

#include "HardwareHarness.h"

#include "debugdriver/CDebug.h"
#include "debugdriver/DriverSettings.h"

#include <string>

namespace driver_test {

inline void PrepareDirectDriver(CDebug& debug, DEBUG_CREATE_INFO& info, TempFolder& folder,
                                const std::string& settings, WindowRecorder& frame) {
    folder.Write("IDE/ZELTMicroDebug.ini", settings);
    driver::SettingsFilePath() = folder.Path() + "/IDE/ZELTMicroDebug.ini";
    driver::ReadSettings();
    info.frameWindow = HandleOf(&frame);
    debug.output_ = &OutputRecorder::Record;
    debug.driverLibraryPath_ = folder.Path() + "/IDE/libZELTM16Debug.so";
    debug.codeFilePath_ = FixturePath("board.hex");
    debug.debugFilePath_ = FixturePath("board.cod");
    debug.frameWindow_ = info.frameWindow;
    debug.SetCreateInfo(&info);
}

} // namespace driver_test
