// pemsim-run: runs an INHX32 program on the simulator library from the
// command line, for firmware CI jobs and as the simulator's benchmark
// vehicle. See kRunnerUsage for the command line.
#include "common/OutputColour.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "debugdriver/ChipTable.h"
#include "simulator/TargetOps.h"
#include "tools/runner/CAdcStimulus.h"
#include "tools/runner/CIntelHexImage.h"
#include "tools/runner/CJUnitReport.h"
#include "tools/runner/CSimulatorLibrary.h"
#include "tools/runner/CSteppedRun.h"
#include "tools/runner/CVcdWriter.h"
#include "tools/runner/CellAccess.h"
#include "tools/runner/Disassembly.h"
#include "tools/runner/RunnerOptions.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace pemsim_run;

namespace {

// These are the exit statuses described at the end of kRunnerUsage.
enum ExitCode {
    kExitOk = 0,
    kExitRunFailed = 1,
    kExitUsage = 2,
    kExitFile = 3,
    kExitLibrary = 4,
    kExitExpectation = 5
};

// What the simulator reported, gathered by the Output callback. A program
// that faults in a loop (an empty stack, say) reports without end; after
// kShownMessages the messages are only counted.
constexpr int kShownMessages = 200;
// The Output callback fills these fields, and main reads them after the run to choose the stop
// reason.
struct MessageLog {
    bool colour = false;
    std::atomic<int> breakpointStops{0};
    std::atomic<int> unknownInstructions{0};
    std::atomic<long long> total{0};
};
// The callback signature has no context argument, so its state lives in this single global.
MessageLog messageLog;

// ANSI colour sequences. Any other colour prints without one.
const char* TerminalColour(uint32_t colour) {
    switch (colour) {
    case zelt::OutputColour::kSimulatorError:
    case zelt::OutputColour::kError:
        return "\x1b[1;31m";
    case zelt::OutputColour::kWarning:
        return "\x1b[31m";
    case zelt::OutputColour::kBreakpointStop:
        return "\x1b[32m";
    case zelt::OutputColour::kNotice:
        return "\x1b[34m";
    default:
        return "";
    }
}

// Messages are formatted into 1024 bytes, so longer ones are cut short. Trailing "\r" and "\n" are
// trimmed because each message gets exactly one newline.
void PrintSimulatorMessage(uint32_t colour, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // Counting comes before the display limit, so breakpoint stops and unknown instructions are
    // still seen after 200 messages.
    if (colour == zelt::OutputColour::kBreakpointStop) {
        messageLog.breakpointStops++;
    } else if (line.rfind("Unknown instruction code", 0) == 0) {
        messageLog.unknownInstructions++;
    }
    // Message 201 and later are counted but not printed; main reports how many were hidden.
    if (++messageLog.total > kShownMessages) {
        return;
    }
    const char* start = messageLog.colour ? TerminalColour(colour) : "";
    // The reset sequence follows only when a colour sequence came first.
    std::printf("%s%s%s\n", start, line.c_str(), *start ? "\x1b[0m" : "");
}

// Only the calling thread's processor time is measured; the watcher thread's time is not included.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Writes each segment's part below kProgramMemorySize. Bytes between the end of program memory and
// 0x200000 are counted and reported in one note; bytes at 0x200000 and above are dropped without
// one.
bool LoadProgram(const TargetOps& ops, const std::string& path, std::string* error) {
    std::string text;
    // ReadWholeFile leaves its reason in `error`, which is then wrapped with the path.
    if (!zelt::ReadWholeFile(path, text, error)) {
        *error = "cannot read " + path + (error->empty() ? "" : ": " + *error);
        return false;
    }
    CIntelHexImage image;
    if (!image.Parse(text)) {
        *error = path + ": not a valid INHX32 file: " + image.Error();
        return false;
    }
    uint64_t ignored = 0;
    for (const CIntelHexImage::Segment& segment : image.Segments()) {
        const uint64_t end = static_cast<uint64_t>(segment.address) + segment.bytes.size();
        const uint64_t limit = CSimulatorLibrary::kProgramMemorySize;
        if (segment.address < limit) {
            // Example: a segment that starts 16 bytes below the limit with 32 bytes writes 16
            // bytes, and the other 16 are counted as ignored.
            const auto inside = static_cast<int32_t>(std::min(end, limit) - segment.address);
            ops.TargetWriteProgram(static_cast<int32_t>(segment.address), segment.bytes.data(),
                                   inside);
        }
        // Configuration words and ID locations (0x200000 and up) are not
        // program memory; anything else outside it is worth a note.
        if (end > limit && segment.address < 0x200000) {
            ignored += end - std::max<uint64_t>(segment.address, limit);
        }
    }
    if (ignored != 0) {
        std::fprintf(
            stderr,
            "pemsim-run: note: %llu bytes beyond the %d bytes of program memory were ignored\n",
            static_cast<unsigned long long>(ignored), CSimulatorLibrary::kProgramMemorySize);
    }
    return true;
}

// Watches the run from a second thread: stops it when the time is up or the
// core has gone to sleep (nothing else would wake it). Requests are repeated
// until the run ends, because a request made between two steps is cleared by
// the next step.
class RunWatcher {
public:
    // The thread starts here, so the time limit counts from construction. main creates the watcher
    // just before the run starts.
    RunWatcher(const TargetOps& ops, int64_t timeMs) : ops_(ops), timeMs_(timeMs) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~RunWatcher() { Finish(); }

    // Can be called more than once: after the first join the thread is no longer joinable, so
    // later calls only set the flag again.
    void Finish() {
        {
            // finished_ is set under the mutex so the wait predicate cannot miss it between its
            // check and the wait.
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool TimeUp() const { return timeUp_.load(); }
    bool WentToSleep() const { return asleep_.load(); }

private:
    void Watch() {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for returns false after 5 ms without finished_, so the checks run about every 5 ms.
        // A time limit can therefore run over by up to one poll.
        while (
            !changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return finished_; })) {
            // After the time is up, TargetStop is sent again on every poll until Finish, as the
            // class comment requires.
            if (timeMs_ >= 0 &&
                std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeMs_)) {
                timeUp_ = true;
                ops_.TargetStop();
            }
            if (ops_.TargetAsleep()) {
                asleep_ = true;
                ops_.TargetStop();
            }
        }
    }

    const TargetOps& ops_;
    const int64_t timeMs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    std::atomic<bool> timeUp_{false};
    std::atomic<bool> asleep_{false};
    std::thread thread_;
};

// A failure of the set-up with its exit status.
struct SetupError {
    // kExitOk is only a default; every failure sets its own status.
    int exitCode = kExitOk;
    std::string message;
};

// True when any expectation, traced cell or breakpoint names a symbol and so needs the debug file.
bool NeedsSymbols(const RunnerOptions& options) {
    for (const Expectation& expectation : options.expectations) {
        if (!expectation.cell.symbol.empty()) {
            return true;
        }
    }
    for (const CellRef& cell : options.traceCells) {
        if (!cell.symbol.empty()) {
            return true;
        }
    }
    for (const RunnerBreakpoint& breakpoint : options.breakpoints) {
        if (!breakpoint.label.empty()) {
            return true;
        }
    }
    return false;
}

// The debug file named by --cod, else the program's own when it exists. An
// absent default file leaves the table empty: W, STATUS and BSR still resolve.
bool LoadSymbols(const RunnerOptions& options, zelt::CodSymbolTable* symbols, SetupError* error) {
    std::string path = options.codFile;
    if (path.empty()) {
        path = std::filesystem::path(options.hexFile).replace_extension(".cod").string();
        std::error_code ignored;
        // Without a default debug file the table stays empty. Cells can still use the built-in
        // registers, but any breakpoint label will be reported as unknown.
        if (!std::filesystem::is_regular_file(path, ignored)) {
            return true;
        }
    }
    // A debug file named by --cod that cannot be loaded gives status 3.
    if (!symbols->Load(path)) {
        *error = SetupError{kExitFile, "cannot read the debug file " + path};
        return false;
    }
    return true;
}

bool ResolveNames(RunnerOptions* options, SetupError* error) {
    // Nothing is loaded when no names need symbols and no --cod is given. An explicit --cod is
    // loaded even when unused, so a bad path is still reported.
    if (!NeedsSymbols(*options) && options->codFile.empty()) {
        return true;
    }
    zelt::CodSymbolTable symbols;
    if (!LoadSymbols(*options, &symbols, error)) {
        return false;
    }
    std::string message;
    for (Expectation& expectation : options->expectations) {
        // The first unresolved name ends setup with status 2, as the usage text lists for an
        // unknown symbol.
        if (!ResolveCell(&expectation.cell, symbols, &message)) {
            *error = SetupError{kExitUsage, message};
            return false;
        }
    }
    for (CellRef& cell : options->traceCells) {
        if (!ResolveCell(&cell, symbols, &message)) {
            *error = SetupError{kExitUsage, message};
            return false;
        }
    }
    for (RunnerBreakpoint& breakpoint : options->breakpoints) {
        if (!ResolveLabel(&breakpoint, symbols, &message)) {
            *error = SetupError{kExitUsage, message};
            return false;
        }
    }
    return true;
}

bool LoadStimulus(const RunnerOptions& options, CAdcStimulus* stimulus, uint16_t* adcAddress,
                  SetupError* error) {
    const driver::ChipInfo chip = driver::LookupChip(options.chip);
    // kNoAdc covers both unknown chips and chips without an ADC.
    if (chip.adcAddress == driver::kNoAdc) {
        *error = SetupError{kExitUsage, "--chip " + options.chip + ": no such chip with an ADC"};
        return false;
    }
    *adcAddress = chip.adcAddress;
    std::string text;
    std::string reason;
    if (!zelt::ReadWholeFile(options.adcFile, text, &reason)) {
        *error = SetupError{kExitFile, "cannot read " + options.adcFile +
                                           (reason.empty() ? "" : ": " + reason)};
        return false;
    }
    // The rate applies only to lines that carry no time.
    if (!stimulus->Parse(text, options.adcRate)) {
        *error = SetupError{kExitFile, options.adcFile + ": " + stimulus->Error()};
        return false;
    }
    return true;
}

std::vector<CVcdWriter::Signal> TraceSignals(const std::vector<CellRef>& cells) {
    std::vector<CVcdWriter::Signal> signals;
    for (const CellRef& cell : cells) {
        char address[8];
        std::snprintf(address, sizeof address, "0x%03X", cell.address);
        const std::string name = cell.programCounter   ? "PC"
                                 : cell.symbol.empty() ? std::string(address)
                                                       : cell.symbol;
        // Example: COUNT:2 gives "COUNT" with 16 bits and 0x020 gives "0x020" with 8 bits; PC gets
        // 21 bits. A symbolic cell keeps its symbol as the signal name rather than its resolved
        // address.
        signals.push_back(CVcdWriter::Signal{name, cell.programCounter ? 21 : 8 * cell.bytes});
    }
    return signals;
}

// Each expectation checked against data memory, every mismatch printed.
// Returns the number of failures; `report` gets one test case each.
int CheckExpectations(const TargetOps& ops, const RunnerOptions& options, CJUnitReport* report) {
    int failures = 0;
    for (const Expectation& expectation : options.expectations) {
        const CellRef& cell = expectation.cell;
        const uint64_t actual = ReadCell(ops, cell);
        const std::string name =
            "expect " + cell.text + " = " + FormatCellValue(expectation.value, cell.bytes);
        std::string failure;
        if (actual != expectation.value) {
            char where[16];
            // The resolved address is shown after the cell's text, so a symbol's address appears
            // in the failure message.
            std::snprintf(where, sizeof where, "0x%03X", cell.address);
            failure = cell.text + " [" + where + "] is " + FormatCellValue(actual, cell.bytes) +
                      ", expected " + FormatCellValue(expectation.value, cell.bytes);
            std::printf("FAILED: %s\n", failure.c_str());
            ++failures;
        } else {
            std::printf("passed: %s = %s\n", cell.text.c_str(),
                        FormatCellValue(actual, cell.bytes).c_str());
        }
        report->AddCase(name, failure);
    }
    if (!options.expectations.empty()) {
        std::printf("expectations: %zu, failed: %d\n", options.expectations.size(), failures);
    }
    return failures;
}

// Prints the fixed addresses of W, STATUS and BSR used in BuiltInRegister, then STATUS bits 4 to 0
// as N, OV, Z, DC and C, then each --show byte.
void PrintState(const TargetOps& ops, const RunnerOptions& options) {
    int32_t pc = 0;
    ops.TargetGetPC(&pc);
    uint8_t w = 0, status = 0, bsr = 0;
    ops.TargetReadDataByte(0xFE8, &w);
    ops.TargetReadDataByte(0xFD8, &status);
    ops.TargetReadDataByte(0xFE0, &bsr);
    std::printf("PC      = 0x%06X\n", static_cast<unsigned>(pc));
    std::printf("W       = 0x%02X\n", w);
    std::printf("STATUS  = 0x%02X (N=%d OV=%d Z=%d DC=%d C=%d)\n", status, (status >> 4) & 1,
                (status >> 3) & 1, (status >> 2) & 1, (status >> 1) & 1, status & 1);
    std::printf("BSR     = 0x%02X\n", bsr);
    for (const uint32_t address : options.showAddresses) {
        uint8_t value = 0;
        ops.TargetReadDataByte(static_cast<int32_t>(address), &value);
        std::printf("[0x%03X] = 0x%02X\n", address, value);
    }
}

} // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    // `error` starts empty, which ParseRunnerOptions relies on for its messages.
    if (!ParseRunnerOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pemsim-run: %s\n\n%s", error.c_str(), kRunnerUsage);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kRunnerUsage, stdout);
        return kExitOk;
    }
    // Disassembly returns before colours, name resolution and loading the simulator.
    if (options.disassemble) {
        return PrintDisassembly(options);
    }
    // Colour is used only when stdout is a terminal and NO_COLOR is not set to any value.
    messageLog.colour = isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr;

    SetupError setupError;
    CAdcStimulus stimulus;
    uint16_t adcAddress = 0;
    // Names and the stimulus are checked before the simulator is loaded, so command-line mistakes
    // fail without loading it. The stimulus is only loaded with --adc.
    if (!ResolveNames(&options, &setupError) ||
        (!options.adcFile.empty() && !LoadStimulus(options, &stimulus, &adcAddress, &setupError))) {
        std::fprintf(stderr, "pemsim-run: %s\n", setupError.message.c_str());
        return setupError.exitCode;
    }

    CSimulatorLibrary simulator;
    if (!simulator.Load(zelt::ProgramDirectory() + "libPemsim.so", PrintSimulatorMessage,
                        options.extended, &error)) {
        std::fprintf(stderr, "pemsim-run: %s\n", error.c_str());
        return kExitLibrary;
    }
    const TargetOps& ops = simulator.Ops();
    if (!LoadProgram(ops, options.hexFile, &error)) {
        std::fprintf(stderr, "pemsim-run: %s\n", error.c_str());
        return kExitFile;
    }

    CSteppedRun::Setup setup;
    // Without --steps, UINT64_MAX leaves the stepped run to end by a breakpoint, the time limit or
    // sleep.
    setup.maxSteps = options.haveSteps ? options.steps : UINT64_MAX;
    setup.breakpoints = options.breakpoints;
    setup.adc = options.adcFile.empty() ? nullptr : &stimulus;
    setup.adcAddress = adcAddress;
    setup.secondAdc = !options.adcFile.empty() && driver::HasSecondAdcChannel(options.chip);
    setup.clockHz = options.clockHz;
    setup.traceCells = options.traceCells;
    CVcdWriter trace;
    if (!options.traceFile.empty()) {
        setup.trace = &trace;
    }
    // The stepped run is created even for a free run, because main reads Executed() from it later.
    // Its TraceValues give the time-0 values for the trace header, so the trace opens only after
    // it exists.
    CSteppedRun stepped(simulator, setup);
    if (setup.trace != nullptr && !trace.Open(options.traceFile, TraceSignals(options.traceCells),
                                              stepped.TraceValues(), &error)) {
        std::fprintf(stderr, "pemsim-run: %s\n", error.c_str());
        return kExitFile;
    }
    // In a free run the simulator itself holds the breakpoints. A stepped run gets them through
    // setup.breakpoints instead.
    if (!options.Stepped()) {
        for (const RunnerBreakpoint& breakpoint : options.breakpoints) {
            ops.TargetSetBreakpoint(breakpoint.address, breakpoint.count);
        }
    }

    // For a free run the cycle count is the difference from this value.
    const uint64_t startCycles = simulator.Cycles();
    const double startCpuMs = ThreadCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    // The watcher starts just before the run, so the time limit covers only the run itself.
    RunWatcher watcher(ops, options.timeMs);
    if (options.Stepped()) {
        const CSteppedRun::End end =
            stepped.Run([&watcher] { return watcher.TimeUp() || watcher.WentToSleep(); });
        if (end == CSteppedRun::End::Breakpoint) {
            // Worded as the simulator words the stop of a run.
            PrintSimulatorMessage(zelt::OutputColour::kBreakpointStop,
                                  "** Stopped at breakpoint address 0x%x. TotalHits = %u.\r\n",
                                  stepped.StoppedAt().address, stepped.StoppedAt().count);
        }
    } else {
        // Blocks until the run stops. The watcher's repeated TargetStop ends it on time-up or
        // sleep.
        ops.TargetRun();
    }
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = ThreadCpuMilliseconds() - startCpuMs;
    // After Finish the watcher's flags can no longer change, so the stop reason below reads final
    // values.
    watcher.Finish();
    const uint64_t executed = stepped.Executed();
    // A stepped run counts its own cycles; a free run uses the library's counter difference.
    const uint64_t cycles = options.Stepped() ? stepped.Cycles() : simulator.Cycles() - startCycles;
    if (setup.trace != nullptr) {
        // The trace ends at the final cycle, so the last values have their full length. A trace
        // write error gives status 3 before any state is printed.
        trace.End(cycles);
        if (!trace.Close(&error)) {
            std::fprintf(stderr, "pemsim-run: %s\n", error.c_str());
            return kExitFile;
        }
    }

    int exitCode = kExitOk;
    const char* reason = "";
    // The checks run in this order, so the first match wins. Example: a run with --break and
    // --time-ms that hit its breakpoint reports "breakpoint" with status 0, even if the time was
    // also up.
    if (messageLog.unknownInstructions > 0) {
        reason = "unknown instruction";
        exitCode = kExitRunFailed;
    } else if (watcher.WentToSleep()) {
        reason = "the core is asleep (SLEEP)";
    } else if (messageLog.breakpointStops > 0) {
        reason = "breakpoint";
    } else if (watcher.TimeUp()) {
        reason = "time limit";
        // Running out of time with breakpoints set means none was reached, so the run failed.
        if (!options.breakpoints.empty()) {
            reason = "time limit, before any breakpoint";
            exitCode = kExitRunFailed;
        }
    } else if (options.haveSteps) {
        reason = "steps done";
    } else {
        reason = "stopped";
    }
    if (messageLog.total > kShownMessages) {
        std::printf("(%lld more simulator messages not shown)\n",
                    messageLog.total.load() - kShownMessages);
    }
    std::printf("stopped: %s\n", reason);
    PrintState(ops, options);
    if (options.Stepped()) {
        std::printf("instructions: %llu\n", static_cast<unsigned long long>(executed));
    }
    // One cycle is four clock periods, times 1000 for milliseconds: 1,000,000 cycles at 4,000,000
    // Hz give 1000 ms.
    const double simulatedMs =
        static_cast<double>(cycles) * 4000.0 / static_cast<double>(options.clockHz);
    // The cycles line is printed only when the library counts cycles.
    if (simulator.CountsCycles()) {
        std::printf("cycles: %llu (%.3f ms at %llu Hz)\n", static_cast<unsigned long long>(cycles),
                    simulatedMs, static_cast<unsigned long long>(options.clockHz));
    }
    // Processor time of this thread beside the wall-clock time: on a busy
    // machine it is the steadier measure of the simulator's own work.
    std::printf("elapsed: %.3f ms (processor time %.3f ms)\n", elapsedMs, cpuMs);
    if (options.Stepped() && elapsedMs > 0) {
        // Instructions per millisecond divided by 1000 gives millions per second: 5,000,000
        // instructions in 100 ms give 50.0.
        std::printf("rate: %.1f million instructions/s (wall clock)\n",
                    static_cast<double>(executed) / elapsedMs / 1000.0);
    }

    CJUnitReport report(std::filesystem::path(options.hexFile).stem().string());
    // The "run" case fails with the stop reason whenever the run's status is not 0.
    report.AddCase("run", exitCode == kExitOk ? std::string() : std::string("stopped: ") + reason);
    const int failures = CheckExpectations(ops, options, &report);
    // Failed expectations raise status 5 only after a good run; a failed run keeps status 1.
    if (exitCode == kExitOk && failures > 0) {
        exitCode = kExitExpectation;
    }
    // Console results are flushed before the report is written.
    std::fflush(stdout);
    if (!options.junitFile.empty()) {
        report.AddProperty("program", options.hexFile);
        report.AddProperty("stopped", reason);
        if (options.Stepped()) {
            report.AddProperty("instructions", std::to_string(executed));
        }
        report.AddProperty("cycles", std::to_string(cycles));
        report.AddProperty("clock_hz", std::to_string(options.clockHz));
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3f", simulatedMs);
        report.AddProperty("simulated_ms", figure);
        std::snprintf(figure, sizeof figure, "%.3f", elapsedMs);
        report.AddProperty("elapsed_ms", figure);
        report.SetSeconds(elapsedMs / 1000.0);
        if (!report.Write(options.junitFile, &error)) {
            std::fprintf(stderr, "pemsim-run: %s\n", error.c_str());
            // The simulator is closed on this error path as well as at the normal end.
            simulator.Close();
            return kExitFile;
        }
    }
    simulator.Close();
    return exitCode;
}
