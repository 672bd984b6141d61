// Figures of the hardware paths against the virtual board, run by hand
// (never timed by CTest): download and verification of a whole program
// memory over the virtual USB link and over the paced serial link (against
// the floor its 400 us pacing sets), and the run loop's status polls per
// second over USB.
#include "HardwareHarness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace driver_test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kPaceSeconds = 400e-6;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Pauses the serial link must spend on a download of `bytes` with
// verification: per block of n bytes, the command (11 bytes, 5 pairs), n
// triples of 0x25 value 0x20 (4 pauses each) and the identification (2);
// per byte read back, the command (9 bytes, 4 pairs) and the 0x45 read (2).
double SerialFloorSeconds(uint32_t bytes) {
    const uint32_t blocks = (bytes + 254) / 255;
    const double pauses = blocks * (16.0 + 2.0) + bytes * 4.0 + bytes * 15.0;
    return pauses * kPaceSeconds;
}

void MeasureDownload(const DriverLibrary& library, Link link, const char* chip, uint32_t bytes) {
    OutputRecorder::Clear();
    HardwareSession session(library, {link, chip, {}, "Verify = 1\r\n"});
    if (session->Open(0) != 1) {
        std::printf("open failed: %s\n", OutputRecorder::Joined().c_str());
        return;
    }
    const Clock::time_point start = Clock::now();
    const int32_t result = session->Download(1);
    const double seconds = Seconds(Clock::now() - start);
    if (link == Link::Usb) {
        std::printf("download+verify %u bytes over virtual USB: %.3f s (%s)\n", bytes, seconds,
                    result == 0 ? "ok" : "FAILED");
    } else {
        const double floor = SerialFloorSeconds(bytes);
        std::printf("download+verify %u bytes over serial: %.2f s; pacing floor %.2f s; "
                    "%.2fx the floor (%s)\n",
                    bytes, seconds, floor, seconds / floor, result == 0 ? "ok" : "FAILED");
    }
}

void MeasurePolls(const DriverLibrary& library) {
    OutputRecorder::Clear();
    HardwareSession session(library, {Link::Usb, "QX101", {}, "Verify = 0\r\n"});
    if (session->Open(0) != 1 || session->SetPC(session.AddressOf("spin")) != 1) {
        std::printf("open failed: %s\n", OutputRecorder::Joined().c_str());
        return;
    }
    // Each poll of a running target posts the ADC code to the frame once.
    std::thread worker([&] { session->Run(0); });
    PumpUntil([&] { return !session.Frame().Messages(WM_ADC1_CODE).empty(); });
    const size_t before = session.Frame().Messages(WM_ADC1_CODE).size();
    const Clock::time_point start = Clock::now();
    PumpUntil([&] { return Clock::now() - start >= std::chrono::seconds(3); }, 10);
    const size_t polls = session.Frame().Messages(WM_ADC1_CODE).size() - before;
    const double seconds = Seconds(Clock::now() - start);
    session->Halt(0);
    PumpUntil([&] { return !session->IsRunning(); });
    worker.join();
    std::printf("run loop over virtual USB: %.0f status polls per second (%zu in %.2f s)\n",
                polls / seconds, polls, seconds);
}

} // namespace

// With arguments, only the serial figures of those program sizes in bytes
// (for example 4096 16384).
int main(int argc, char** argv) {
    DriverLibrary library;
    if (!library.Loaded()) {
        std::printf("cannot load %s\n", DriverLibrary::DefaultPath().c_str());
        return 1;
    }
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            const uint32_t bytes = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 0));
            MeasureDownload(library, Link::Serial, bytes == 0x1000 ? "QX107" : "QX101", bytes);
        }
        return 0;
    }
    MeasureDownload(library, Link::Usb, "QX101", 0x4000);
    MeasurePolls(library);
    // The serial link is slow by design: its figures are against its floor.
    MeasureDownload(library, Link::Serial, "QX107", 0x1000);
    MeasureDownload(library, Link::Serial, "QX101", 0x4000);
    return 0;
}
