// The driver's process-wide settings and their file "ZELTMicroDebug.ini":
// which target kind it drives, how it reaches the hardware, and how
// downloads behave.
//
// One set per process (the driver object and the settings dialogs share it);
// used from the IDE's GUI thread only.
#pragma once

#include <string>

namespace driver {

constexpr const char* kSettingsFileName = "ZELTMicroDebug.ini";

struct DriverSettings {
    int target = 0;           // TargetKind
    int portType = 3;         // nPortType: 3 USB, 0 serial COM port
    int port = 0;             // nPort: 0 is COM1
    int tcpPort = 5510;       // nTCPPort: kept and written only
    int baudRate = 115200;    // nBaudRate
    int selectFile = 0;       // bSelectFile
    std::string selectedFile; // strSelectFile
    int verify = 1;           // Verify
    int onlyCheck = 0;        // OnlyCheck (OTP writer)
    int onlyBlank = 0;        // OnlyBlank (OTP writer)
};

// The settings and the file they belong to.
DriverSettings& CurrentSettings();
std::string& SettingsFilePath();

// The settings file beside the driver library `libraryPath`; the bare file
// name (current directory) when the path is empty.
std::string SettingsFileFor(const std::string& libraryPath);

// Defaults, then the file's keys; a missing or unreadable file leaves the defaults.
DriverSettings ParseSettings(const std::string& text);
DriverSettings ReadSettingsFile(const std::string& path);

std::string FormatSettings(const DriverSettings& settings);
// Replaces the file (a read-only file too). False with `error` on failure.
bool WriteSettingsFile(const std::string& path, const DriverSettings& settings, std::string* error);

// ReadSettings / WriteSettings on the process-wide settings and path.
void ReadSettings();
bool WriteSettings(std::string* error = nullptr);

} // namespace driver
