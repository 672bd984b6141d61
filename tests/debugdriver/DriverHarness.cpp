/*
 * Backs the whole-session tests. Driver output goes into a process-wide list guarded by one mutex,
 * window messages are answered by a QObject, each program folder is a fresh temporary directory,
 * and the driver library is opened with dlopen and called through looked-up symbols. A
 * SimulatorSession builds its folder first, as the first member, then makes sure an application
 * exists and moves into the fixture folder. It then fills a creation record whose path pointers
 * point into its own string members, and calls Create, which leaves the driver in that record. Its
 * destructor closes an open driver and returns to the previous working directory.
 */
#include "DriverHarness.h"

#include "debugdriver/interface/WindowMessage.h"

#include <QCoreApplication>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace driver_test {
namespace {

std::mutex g_mutex;
std::vector<OutputLine> g_lines;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sessions need an application object; one is made only if none exists, is never freed, and its
// argc and argv are static so they outlive it.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "driver_test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

} // namespace

// The text is formatted into a 4096-byte buffer, so anything longer is cut to 4095 characters. The
// lock covers only the append, which keeps formatting outside it.
void OutputRecorder::Record(uint32_t colour, const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back({colour, buffer});
}

// Returns a copy taken under the lock, so callers can walk it while other threads keep recording.
std::vector<OutputLine> OutputRecorder::Lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

void OutputRecorder::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

std::string OutputRecorder::Joined() {
    std::string joined;
    for (const OutputLine& line : Lines())
        joined += line.text;
    return joined;
}

bool OutputRecorder::Contains(const std::string& text, uint32_t colour) {
    for (const OutputLine& line : Lines())
        if (line.colour == colour && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

// Lines of the colour that have empty text do not count.
bool OutputRecorder::AnyInColour(uint32_t colour) {
    for (const OutputLine& line : Lines())
        if (line.colour == colour && !line.text.empty())
            return true;
    return false;
}

// Every window message is marked handled with result 1. Only WM_DEBUG_UPDATE is counted and has
// its wParam kept, and any other event goes to QObject.
bool MessageReceiver::event(QEvent* event) {
    if (CWindowMessageEvent* message = AsWindowMessage(event)) {
        if (message->Message() == WM_DEBUG_UPDATE) {
            ++debugUpdates;
            lastWParam = message->WParam();
        }
        message->SetResult(1);
        return true;
    }
    return QObject::event(event);
}

ProgramFolder::ProgramFolder(const std::string& settingsText) {
    // mkdtemp replaces the trailing XXXXXX in the writable buffer with a unique name and creates
    // that directory.
    std::string pattern = (fs::temp_directory_path() / "zelt-driver-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::ofstream(path_ + "/ZELTMicroDebug.ini", std::ios::binary) << settingsText;
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

void ProgramFolder::CopyDriver() const {
    fs::copy_file(DriverLibrary::DefaultPath(), DriverPath(), fs::copy_options::overwrite_existing);
}

std::string ProgramFolder::SettingsFileText() const {
    return ReadText(path_ + "/ZELTMicroDebug.ini");
}

std::string SimulatorSettings(const std::string& extra) {
    return "Target = 2\r\n" + extra;
}

DriverLibrary::DriverLibrary(const std::string& path) {
    // RTLD_NOW resolves every symbol at load time, so a broken library fails here. RTLD_LOCAL
    // keeps its symbols from serving later loads. On failure the handle and all three function
    // pointers stay null, so Create returns 0 and the settings calls do nothing.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return;
    create_ =
        reinterpret_cast<int32_t (*)(DEBUG_CREATE_INFO*)>(dlsym(handle_, "CreateDebugInstance"));
    settings_ =
        reinterpret_cast<void (*)(const char*, WindowHandle)>(dlsym(handle_, "DebugSettings"));
    downloadSettings_ =
        reinterpret_cast<void (*)(const char*, WindowHandle)>(dlsym(handle_, "DownloadSettings"));
}

DriverLibrary::~DriverLibrary() {
    Unload();
}

void DriverLibrary::Unload() {
    if (handle_)
        dlclose(handle_);
    // Nulling the handle keeps a second Unload, or the destructor after an explicit Unload, from
    // closing it twice.
    handle_ = nullptr;
}

std::string DriverLibrary::DefaultPath() {
    return std::string(ZELT_DIST_DIR) + "/IDE/libZELTM16Debug.so";
}

int32_t DriverLibrary::Create(DEBUG_CREATE_INFO* info) const {
    return create_ ? create_(info) : 0;
}

void DriverLibrary::Settings(const char* path, WindowHandle parent) const {
    if (settings_)
        settings_(path, parent);
}

void DriverLibrary::DownloadSettings(const char* path, WindowHandle parent) const {
    if (downloadSettings_)
        downloadSettings_(path, parent);
}

std::string FixturePath(const std::string& name) {
    return std::string(DRIVER_FIXTURE_DIR) + "/" + name;
}

int MarkerLine(const std::string& source, const std::string& marker) {
    std::istringstream text(ReadText(source));
    std::string line;
    // Lines count from 0, and the first line containing "@" plus the marker wins. Because this is
    // a substring match, "do" would also match a line with "@done".
    for (int number = 0; std::getline(text, line); ++number)
        if (line.find("@" + marker) != std::string::npos)
            return number;
    throw std::runtime_error("marker not found: " + marker);
}

SimulatorSession::SimulatorSession(const std::string& program, const DriverLibrary& library,
                                   const std::string& extraSettings, Output output)
    : folder_(SimulatorSettings(extraSettings)) {
    EnsureApplication();
    char previous[4096];
    // If getcwd fails, the destructor returns to ".", which means it stays where it is.
    previousDirectory_ = getcwd(previous, sizeof previous) ? previous : ".";
    // From here on, relative paths the driver opens resolve against the fixture folder.
    if (chdir(DRIVER_FIXTURE_DIR) != 0)
        throw std::runtime_error("cannot enter the fixture folder");
    code_ = FixturePath(program + ".hex");
    debug_ = FixturePath(program + ".cod");
    source_ = FixturePath(program + ".asm");
    library_ = folder_.DriverPath();
    info_.output = output;
    // These pointers stay valid while the session's string members are unchanged, which covers the
    // session's whole life.
    info_.driverLibraryPath = library_.c_str();
    info_.codeFilePath = code_.c_str();
    info_.debugFilePath = debug_.c_str();
    info_.chipName = "ZT16F452";
    info_.frameWindow = HandleOf(&receiver_);
    library.Create(&info_);
}

SimulatorSession::~SimulatorSession() {
    // Only an open driver is closed, with -1 as its argument.
    if (info_.driver && info_.driver->IsOpen())
        info_.driver->Close(-1);
    if (chdir(previousDirectory_.c_str()) != 0)
        std::perror("chdir");
}

int32_t SimulatorSession::AddressOf(const std::string& marker) const {
    LINE_LOCATION location{};
    // A nonzero FindLine result means no code was found for that line, and -1 is returned, which
    // callers check for.
    if (info_.driver->FindLine(source_.c_str(), MarkerLine(source_, marker), &location) != 0)
        return -1;
    return location.address;
}

} // namespace driver_test
