/*
 * Sends each link operation to the USB object or the serial port, according to the port type that
 * SetPort stored, and returns failure for any other port type. On the serial side, each
 * single-byte transfer first sleeps until readyAt_, a shared monotonic deadline. It then moves the
 * byte and sets the deadline one pacing interval ahead, and SendBlock and ReceiveBlock repeat this
 * for every byte. Pause pushes the deadline further. DeferReceive spends one interval without
 * reading, so that ReceiveDeferred can later fetch several bytes in one read. USB transfers never
 * touch the pace.
 */
#include "debugdriver/link/CHostLink.h"

#include "common/TextIds.h"
#include "debugdriver/DriverText.h"

#include <chrono>
#include <ctime>
#include <sys/prctl.h>

// Only stores the values. LinkConnect reads portIndex_ and baudRate_ when it builds the serial
// configuration, so a change takes effect at the next connect.
void CHostLink::SetPort(int portType, int portIndex, int baudRate) {
    portType_ = portType;
    portIndex_ = portIndex;
    baudRate_ = baudRate;
}

namespace {

using Clock = std::chrono::steady_clock;
// 400 us times 1000 gives 400000 ns per pacing interval.
constexpr int64_t kPaceNs = CHostLink::kPacingMicroseconds * 1000;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Sleeps until the steady clock (CLOCK_MONOTONIC) reaches `deadlineNs`. The
// default timer slack of 50 us would add an eighth to every pause, so the
// slack of a thread that paces the link is made fine once.
void SleepUntil(int64_t deadlineNs) {
    // A deadline that has already passed, including the initial 0 of readyAt_, returns at once
    // without sleeping and without touching the timer slack.
    if (deadlineNs <= NowNs())
        return;
    thread_local const bool fineSlack = prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0) == 0;
    (void)fineSlack;
    // Splits the nanosecond count into seconds and remainder, e.g. 5400000000 ns becomes 5 s and
    // 400000000 ns.
    timespec until{static_cast<time_t>(deadlineNs / 1000000000),
                   static_cast<long>(deadlineNs % 1000000000)};
    // With TIMER_ABSTIME, a retry after a signal sleeps only until the same deadline, not for a
    // fresh full interval.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

void CHostLink::AwaitPace() {
    SleepUntil(readyAt_.load());
}

void CHostLink::StartPace() {
    // The interval counts from the moment the transfer ended, not from the previous deadline, so
    // time spent inside a slow transfer is not credited.
    readyAt_.store(NowNs() + kPaceNs);
}

void CHostLink::Pause() {
    // Adds to the stored deadline, not to now. If that deadline lapsed 1 ms ago, one added 400 us
    // still leaves it in the past, and the next transfer does not wait.
    readyAt_.fetch_add(kPaceNs);
}

void CHostLink::DeferReceive() {
    // USB needs no pacing, and other port types have nothing to pace.
    if (!IsSerial())
        return;
    // Waits as ReceiveByte would and then restarts the interval, but leaves the byte unread on the
    // port.
    AwaitPace();
    StartPace();
}

bool CHostLink::ReceiveDeferred(uint8_t* buffer, size_t count) {
    if (IsUsb())
        return usb_.Read(buffer, count);
    if (!IsSerial())
        return false;
    // A board that answered late still gets its interval after its last byte.
    const bool ok = serial_.Read(buffer, count);
    StartPace();
    return ok;
}

bool CHostLink::LinkConnect() {
    if (IsUsb())
        return usb_.Connect();
    if (IsSerial()) {
        // Fixed line: no parity, no parity check, 8 data bits, one stop bit (0). Only the port
        // index and the baud rate come from SetPort.
        SerialConfig config;
        config.portIndex = portIndex_;
        config.baudRate = baudRate_;
        config.parityCheck = 0;
        config.parity = 0;
        config.dataBits = 8;
        config.stopBits = 0;
        config.overlapped = 1;
        // With apply false the configuration is only stored, and Open applies it to the line once
        // the port is open.
        serial_.SetConfig(config, false);
        return serial_.Open();
    }
    return false;
}

bool CHostLink::LinkClose() {
    if (IsUsb())
        return usb_.Close();
    if (IsSerial())
        serial_.Close();
    // Serial close reports no failure, and an unknown port type has nothing to close, so both
    // return true.
    return true;
}

bool CHostLink::LinkIsOpen() const {
    if (IsUsb())
        return usb_.IsOpen();
    if (IsSerial())
        return serial_.IsOpen();
    return false;
}

std::string CHostLink::LinkErrorText() const {
    if (IsUsb())
        return usb_.ErrorText();
    if (IsSerial())
        return serial_.ErrorText();
    // For an unknown port type the text carries the number that SetPort stored.
    return driver::TextOf(zelt::text::UnknownPortType, portType_);
}

// For any other port type the text is dropped, and LinkErrorText goes on naming the port type.
void CHostLink::SetLinkErrorText(const std::string& text) {
    if (IsUsb())
        usb_.SetErrorText(text);
    else if (IsSerial())
        serial_.SetErrorText(text);
}

bool CHostLink::SendByte(uint8_t byte) {
    if (IsUsb())
        return usb_.WriteByte(byte);
    if (!IsSerial())
        return false;
    AwaitPace();
    const bool ok = serial_.WriteByte(byte);
    StartPace();
    return ok;
}

bool CHostLink::ReceiveByte(uint8_t& byte) {
    if (IsUsb())
        return usb_.ReadByte(byte);
    if (!IsSerial())
        return false;
    AwaitPace();
    const bool ok = serial_.ReadByte(byte);
    StartPace();
    return ok;
}

bool CHostLink::SendBlock(const uint8_t* bytes, size_t count) {
    if (IsUsb())
        return usb_.Write(bytes, count);
    if (!IsSerial())
        return false;
    // Each byte goes through SendByte, so n bytes take at least n-1 intervals, e.g. 10 bytes take
    // at least 3.6 ms. The first failing byte ends the block, and later bytes are never sent.
    for (size_t i = 0; i < count; ++i)
        if (!SendByte(bytes[i]))
            return false;
    return true;
}

bool CHostLink::ReceiveBlock(uint8_t* buffer, size_t count) {
    if (IsUsb())
        return usb_.Read(buffer, count);
    if (!IsSerial())
        return false;
    // Stops at the first byte that fails, so the rest of the buffer is left unwritten.
    for (size_t i = 0; i < count; ++i)
        if (!ReceiveByte(buffer[i]))
            return false;
    return true;
}
