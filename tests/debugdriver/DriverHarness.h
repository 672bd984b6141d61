// Test support for whole driver sessions: loads the real driver library with
// dlopen, records every Output call as (colour, text), receives window
// messages on a QObject, and prepares a program folder holding the debug
// settings file so that no test touches the installation's settings file.
#pragma once

#include "debugdriver/interface/CDebugInterface.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace driver_test {

struct OutputLine {
    uint32_t colour;
    std::string text;
};

// The process-wide Output recorder; safe from any thread.
class OutputRecorder {
public:
    static void Record(uint32_t colour, const char* format, ...);
    static std::vector<OutputLine> Lines();
    static void Clear();
    // The recorded texts joined, for "contains" checks.
    static std::string Joined();
    static bool Contains(const std::string& text, uint32_t colour);
    static bool AnyInColour(uint32_t colour);
};

class MessageReceiver : public QObject {
public:
    bool event(QEvent* event) override;
    std::atomic<int> debugUpdates{0};
    std::atomic<uintptr_t> lastWParam{0};
};

// A folder of its own with a settings file; removed with the object.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& settingsText);
    ~ProgramFolder();
    const std::string& Path() const { return path_; }
    std::string DriverPath() const { return path_ + "/libZELTM16Debug.so"; }
    // Copies the built driver library into the folder (for its version stamp,
    // or to load a copy that finds no simulator beside it).
    void CopyDriver() const;
    std::string SettingsFileText() const;

private:
    std::string path_;
};

std::string SimulatorSettings(const std::string& extra = "");

// The driver library loaded with dlopen.
class DriverLibrary {
public:
    explicit DriverLibrary(const std::string& path = DefaultPath());
    ~DriverLibrary();
    static std::string DefaultPath();
    bool Loaded() const { return handle_ != nullptr; }
    int32_t Create(DEBUG_CREATE_INFO* info) const;
    void Settings(const char* path, WindowHandle parent) const;
    void DownloadSettings(const char* path, WindowHandle parent) const;
    void Unload();

private:
    void* handle_ = nullptr;
    int32_t (*create_)(DEBUG_CREATE_INFO*) = nullptr;
    void (*settings_)(const char*, WindowHandle) = nullptr;
    void (*downloadSettings_)(const char*, WindowHandle) = nullptr;
};

std::string FixturePath(const std::string& name);

// 0-based line of the marker "@name" in a fixture source.
int MarkerLine(const std::string& source, const std::string& marker);

// A session on the simulator with a fixture program: the creation record,
// the folder and the receiver. Works from the fixture folder, as the IDE
// works from the project folder.
class SimulatorSession {
public:
    explicit SimulatorSession(const std::string& program, const DriverLibrary& library,
                              const std::string& extraSettings = "",
                              Output output = &OutputRecorder::Record);
    ~SimulatorSession();
    CDebugInterface* operator->() const { return info_.driver; }
    CDebugInterface* Driver() const { return info_.driver; }
    DEBUG_CREATE_INFO& Info() { return info_; }
    MessageReceiver& Receiver() { return receiver_; }
    std::string Source() const { return source_; }
    int32_t AddressOf(const std::string& marker) const;
    ProgramFolder& Folder() { return folder_; }

private:
    ProgramFolder folder_;
    MessageReceiver receiver_;
    DEBUG_CREATE_INFO info_{};
    std::string code_, debug_, source_, library_, previousDirectory_;
};

} // namespace driver_test
