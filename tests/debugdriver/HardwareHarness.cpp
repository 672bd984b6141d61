/*
 * Starts the virtual board as a child process tied to the test program's life, reads the endpoint
 * it prints as its first output line, and points the driver at it through environment variables
 * and a settings file written into a private temporary folder. HardwareSession does this in a
 * fixed order: folder, board, environment and settings, then the create info handed to
 * library.Create. WindowRecorder objects take the window messages the driver posts and keep them
 * under a mutex, and PumpUntil runs the Qt event loop so those posts are delivered. A board's exit
 * status is checked once, when it is reaped, and exit code 3 goes to the violation handler.
 */
#include "HardwareHarness.h"

#include "debugdriver/interface/DebugEvents.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The test program's environment, handed to execve so the board inherits its variables.
extern char** environ;

namespace driver_test {

namespace {

// The exit code a board uses to say it counted protocol violations; CheckExitStatus reacts to this
// code alone.
constexpr int kBoardSawViolations = 3;

// Shared by every BoardProcess; null sends the message to standard error instead.
BoardViolationHandler violationHandler = nullptr;

// Starts `argv` with its standard output on `output`. The board dies with the
// test program: one ended by a crash or a sanitizer would otherwise leave it
// serving, and holding CTest's output pipe open until the time limit.
pid_t SpawnBoundToParent(char** argv, int output, int unused) {
    // Checking before the fork lets a missing board program come back as -1 here, which
    // BoardProcess turns into an exception, instead of a child that exits 127.
    if (access(argv[0], X_OK) != 0)
        return -1;
    // Taken before the fork so the child can tell whether this parent already died before the
    // death signal was armed.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Only async-signal-safe calls until exec: the parent has threads.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal only covers a parent that dies from now on; if it died in between, the
    // child was reparented, getppid differs, and it exits instead of serving with nobody to stop
    // it.
    if (getppid() != parent)
        _exit(127);
    // The pipe's write end becomes the board's standard output; the original descriptor and the
    // read end are closed so only the parent holds the read end.
    dup2(output, STDOUT_FILENO);
    close(output);
    close(unused);
    execve(argv[0], argv, environ);
    // Reached only when execve fails; _exit skips the exit handlers and stdio flushes the forked
    // copy of the parent would otherwise run.
    _exit(127);
}

// Created once and never deleted; argc and argv are static because QCoreApplication keeps
// references to them for its whole life.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "hardware_test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// mkdtemp replaces the Xs in place, so pattern then holds the created folder's path.
TempFolder::TempFolder() {
    char pattern[] = "/tmp/zhwXXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = path_ + "/" + relative;
    // Parent folders are created first, so a path like Cfg/Fpga/x.cfg works in a fresh folder; a
    // failed write is not reported.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& relative) const {
    return ReadAll(path_ + "/" + relative);
}

BoardProcess::BoardProcess(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    // argv[0] is the full program path: SpawnBoundToParent checks it and execve runs it.
    std::vector<std::string> words = {Program()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // word.data() gives a writable pointer into words, which stays alive until after the fork and
    // exec.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = SpawnBoundToParent(argv.data(), out[1], out[0]);
    // The parent drops its write end at once, so a board that exits makes read return 0 instead of
    // blocking.
    close(out[1]);
    if (pid_ <= 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + Program());
    }
    // The first line says where the board listens; wait for it generously.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char byte = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{out[0], POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0)
            continue;
        if (read(out[0], &byte, 1) != 1 || byte == '\n')
            break;
        endpoint_ += byte;
    }
    close(out[0]);
    // Empty when the board closed its output or failed before printing anything within the
    // deadline.
    if (endpoint_.empty())
        throw std::runtime_error("the virtual board did not start");
}

void SetBoardViolationHandler(BoardViolationHandler handler) {
    violationHandler = handler;
}

BoardProcess::~BoardProcess() {
    // A board already reaped by Exited or Kill has pid_ -1 and is left alone; otherwise SIGTERM, a
    // blocking wait, and the status is checked only if this wait reaped it.
    if (pid_ > 0 && !Exited()) {
        kill(pid_, SIGTERM);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_)
            CheckExitStatus(status);
    }
}

void BoardProcess::CheckExitStatus(int status) const {
    // Deaths by signal and any other exit code are ignored; only a normal exit with code 3 reports
    // violations.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kBoardSawViolations)
        return;
    const std::string message =
        "the virtual board counted protocol violations on the wire (its standard error lists them)";
    if (violationHandler)
        violationHandler(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

void BoardProcess::Kill() {
    if (pid_ <= 0)
        return;
    // SIGKILL and a blocking wait leave no zombie; pid_ -1 keeps the destructor and Exited off it,
    // and a killed board's status is not checked.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool BoardProcess::Exited() {
    int status = 0;
    if (pid_ <= 0)
        return true;
    // A non-blocking wait; once reaped, pid_ becomes -1 so later calls return true at once and the
    // status is checked only once.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        CheckExitStatus(status);
        return true;
    }
    return false;
}

std::string BoardProcess::Program() {
    return std::string(ZELT_DIST_DIR) + "/IDE/vboard";
}

bool WindowRecorder::event(QEvent* event) {
    CWindowMessageEvent* message = AsWindowMessage(event);
    if (!message)
        return QObject::event(event);
    PostedMessage record;
    record.message = message->Message();
    record.wParam = message->WParam();
    record.lParam = message->LParam();
    if (const DebugEvent* typed = AsDebugEvent(event)) {
        if (const auto* display = std::get_if<DisplayRamEvent>(typed)) {
            record.bytes = display->bytes;
            // True when the posted wParam is the address of the event's own byte vector, that is,
            // when the message points at data the event carries.
            record.ownBytes = record.wParam == reinterpret_cast<uintptr_t>(display->bytes.data());
        }
        if (const auto* stop = std::get_if<StopEvent>(typed)) {
            record.cause = stop->cause;
            record.pc = stop->pc;
        }
    }
    // The lock lets Messages read the list from another thread while events are still being
    // recorded here.
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(record));
    // Returning true marks every window message as handled.
    return true;
}

// Returns copies, so the caller's vector stays valid while more events arrive.
std::vector<PostedMessage> WindowRecorder::Messages(uint32_t message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PostedMessage> matching;
    for (const PostedMessage& record : messages_)
        if (record.message == message)
            matching.push_back(record);
    return matching;
}

bool PumpUntil(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the deadline, so one that already holds returns true even
    // when the time is up; each round pumps events for at most 5 ms, then sleeps 1 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more pass delivers events posted just before the condition became true.
    QCoreApplication::processEvents();
    return true;
}

HardwareSession::HardwareSession(const DriverLibrary& library, const BoardSetup& setup) {
    EnsureApplication();
    std::vector<std::string> arguments;
    if (setup.link == Link::Usb) {
        // Over USB the board listens on a socket path inside the session's own folder.
        arguments = {"--usb", folder_.Path() + "/u"};
    } else {
        arguments = {"--serial"};
    }
    // The configuration an unconfigured board expects is the session's own.
    arguments.push_back("--fpga");
    arguments.push_back(folder_.Path() + "/Cfg/Fpga");
    if (!setup.chip.empty()) {
        arguments.push_back("--chip");
        arguments.push_back(setup.chip);
    }
    arguments.insert(arguments.end(), setup.boardArguments.begin(), setup.boardArguments.end());
    board_ = std::make_unique<BoardProcess>(arguments);
    std::string settings = "Target = " + std::to_string(setup.target) + "\r\n";
    if (setup.link == Link::Usb) {
        // The endpoint variables are process-wide, so one session at a time; the other link's
        // variable is removed so an endpoint left from an earlier session is not picked up.
        setenv("ZELTM16_USB_SOCKET", board_->Endpoint().c_str(), 1);
        unsetenv("ZELTM16_COM1");
        settings += "nPortType = 3\r\n";
    } else {
        setenv("ZELTM16_COM1", board_->Endpoint().c_str(), 1);
        unsetenv("ZELTM16_USB_SOCKET");
        settings += "nPortType = 0\r\nnPort = 0\r\nnBaudRate = 115200\r\n";
    }
    folder_.Write("IDE/ZELTMicroDebug.ini", settings + setup.settings);
    // These strings are members because info_ keeps c_str pointers into them, so they must not
    // change while the driver uses info_.
    library_ = folder_.Path() + "/IDE/libZELTM16Debug.so";
    const std::string program =
        setup.program.front() == '/' ? setup.program : FixturePath(setup.program);
    code_ = program + ".hex";
    debug_ = program + ".cod";
    chip_ = setup.chip;
    info_.output = &OutputRecorder::Record;
    info_.driverLibraryPath = library_.c_str();
    info_.codeFilePath = code_.c_str();
    info_.debugFilePath = debug_.c_str();
    info_.chipName = chip_.c_str();
    info_.frameWindow = HandleOf(&frame_);
    info_.adcWindow1 = HandleOf(&adc_);
    info_.lcdWindow = HandleOf(&display_);
    // The session's driver is then read from info_.driver, which operator-> returns.
    library.Create(&info_);
}

HardwareSession::~HardwareSession() {
    // The driver is closed in the body, before the members go: board_ is stopped after this, and
    // folder_, declared first, is removed last.
    if (info_.driver && info_.driver->IsOpen())
        info_.driver->Close(-1);
    unsetenv("ZELTM16_USB_SOCKET");
    unsetenv("ZELTM16_COM1");
}

std::string HardwareSession::Source() const {
    return FixturePath("board.asm");
}

int32_t HardwareSession::AddressOf(const std::string& marker) const {
    LINE_LOCATION location{};
    if (info_.driver->FindLine(Source().c_str(), MarkerLine(Source(), marker), &location) != 0)
        return -1;
    return location.address;
}

void HardwareSession::SetBreakpoint(const std::string& marker, int hitCount) {
    // The row carries the marker's address and line and the hit count the run stops on.
    DEBUG_BP row = {AddressOf(marker), MarkerLine(Source(), marker), 0, 1, 0, hitCount, 0};
    info_.driver->StoreBreakpoint(row);
}

bool HardwareSession::OnWorker(const std::function<void()>& call, int seconds) {
    // The flag is shared and the call copied into the thread, so a worker left detached after a
    // timeout still writes to live memory; whatever call captures by reference must outlive it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([call, done] {
        call();
        *done = true;
    });
    if (!PumpUntil([&] { return done->load(); }, seconds)) {
        worker.detach();
        return false;
    }
    worker.join();
    return true;
}

} // namespace driver_test
