/*
 * Wraps one CUsbDevice with the board's handshake and turns device status codes into stored error
 * texts. Connect makes a fresh device through makeDevice_, opens indexes 0 to 4 in turn and keeps
 * the first one whose reply to the identify byte is a board answer. Each transfer records the
 * device status in status_ and the count moved in read_ or written_. It fails with the read or
 * write text when the status is bad, and with the timed-out text when the count falls short.
 * Transfers and settings calls check for a missing device, so they fail before Connect.
 */
#include "debugdriver/link/USB.h"

#include "common/StringTable.h"
#include "debugdriver/DriverText.h"

namespace {

// Indexes 0 to 4 are tried at each connect.
constexpr int kProbedIndexes = 5;
constexpr uint8_t kIdentify = 0xE0;

bool IsBoardAnswer(uint8_t reply) {
    return reply == 0x5F || reply == 0xF5 || reply == 0x50;
}

} // namespace

USB::USB() : makeDevice_(&CUsbDevice::Create) {}

USB::USB(std::function<std::unique_ptr<CUsbDevice>()> makeDevice)
    : makeDevice_(std::move(makeDevice)) {}

USB::~USB() {
    // Only closes the device here; the device object itself is freed with device_.
    if (device_)
        device_->Close();
}

bool USB::Fail(int textId) {
    errorText_ = zelt::LoadText(textId);
    return false;
}

bool USB::Connect() {
    // A link that is still open is reused while its board answers.
    if (IsOpen()) {
        // Timeouts are set again so that the probe runs with the default 1000 ms.
        SetTimeouts(kDefaultTimeoutMs, kDefaultTimeoutMs);
        if (Probe())
            return true;
        // A stale device that cannot be closed ends Connect with the close error, and it is not
        // replaced while it still holds its handle.
        if (!CloseDevice())
            return false;
    }
    // The environment decides the back end at each connect, so a session may
    // switch between the virtual board and real hardware.
    device_ = makeDevice_();
    std::string wrongAnswer;
    for (int index = 0; index < kProbedIndexes; ++index) {
        // A failed open just moves on to the next index.
        status_ = device_->Open(index);
        if (status_ != CUsbDevice::kOk)
            continue;
        SetTimeouts(kDefaultTimeoutMs, kDefaultTimeoutMs);
        if (Probe())
            return true;
        // Only the reason from the first failed probe is kept.
        if (wrongAnswer.empty())
            wrongAnswer = errorText_;
        if (!CloseDevice())
            return false;
    }
    // A device that answered wrongly is the more useful reason to show.
    if (!wrongAnswer.empty() && wrongAnswer != zelt::LoadText(zelt::text::UsbReadFailed) &&
        wrongAnswer != zelt::LoadText(zelt::text::UsbReadTimedOut) &&
        wrongAnswer != zelt::LoadText(zelt::text::UsbWriteFailed) &&
        wrongAnswer != zelt::LoadText(zelt::text::UsbWriteTimedOut)) {
        errorText_ = wrongAnswer;
        return false;
    }
    // Reached when no index opened, or when every failed probe failed only on a read or write
    // error or time-out.
    return Fail(zelt::text::UsbNotDetected);
}

bool USB::Close() {
    // A link that is not open returns false without calling the device.
    return IsOpen() && CloseDevice();
}

// The device keeps its handle when closing fails, and so does this link: it
// stays open until a later Close succeeds.
bool USB::CloseDevice() {
    status_ = device_->Close();
    // Any status other than kOk replaces errorText_ with the close-failed text and returns false.
    return status_ == CUsbDevice::kOk || Fail(zelt::text::UsbCloseFailed);
}

bool USB::Purge() {
    if (!PurgeQuiet())
        return Fail(zelt::text::UsbClearCacheFailed);
    return true;
}

bool USB::PurgeQuiet() {
    status_ = device_ ? device_->Purge(CUsbDevice::kPurgeRx | CUsbDevice::kPurgeTx)
                      : CUsbDevice::kInvalidHandle;
    return status_ == CUsbDevice::kOk;
}

bool USB::SetTimeouts(int readMs, int writeMs) {
    status_ = device_ ? device_->SetTimeouts(readMs, writeMs) : CUsbDevice::kInvalidHandle;
    return status_ == CUsbDevice::kOk || Fail(zelt::text::UsbSetupFailed);
}

bool USB::SetLatency(int milliseconds) {
    status_ = device_ ? device_->SetLatencyTimer(milliseconds) : CUsbDevice::kInvalidHandle;
    return status_ == CUsbDevice::kOk || Fail(zelt::text::UsbSetupFailed);
}

bool USB::ReadByte(uint8_t& byte) {
    read_ = 0;
    status_ = device_ ? device_->Read(&byte, 1, read_) : CUsbDevice::kInvalidHandle;
    if (status_ != CUsbDevice::kOk)
        return Fail(zelt::text::UsbReadFailed);
    // kOk with zero bytes means the read timeout ran out, and that case gets its own text.
    return read_ == 1 || Fail(zelt::text::UsbReadTimedOut);
}

bool USB::WriteByte(uint8_t byte) {
    written_ = 0;
    status_ = device_ ? device_->Write(&byte, 1, written_) : CUsbDevice::kInvalidHandle;
    if (status_ != CUsbDevice::kOk)
        return Fail(zelt::text::UsbWriteFailed);
    return written_ == 1 || Fail(zelt::text::UsbWriteTimedOut);
}

bool USB::Write(const uint8_t* bytes, size_t count) {
    written_ = 0;
    status_ = device_ ? device_->Write(bytes, count, written_) : CUsbDevice::kInvalidHandle;
    if (status_ != CUsbDevice::kOk)
        return Fail(zelt::text::UsbWriteFailed);
    // A short count, e.g. 3 of 8 bytes, is reported as a time-out, and written_ keeps the 3.
    return written_ == count || Fail(zelt::text::UsbWriteTimedOut);
}

bool USB::Read(uint8_t* buffer, size_t count) {
    read_ = 0;
    status_ = device_ ? device_->Read(buffer, count, read_) : CUsbDevice::kInvalidHandle;
    if (status_ != CUsbDevice::kOk)
        return Fail(zelt::text::UsbReadFailed);
    return read_ == count || Fail(zelt::text::UsbReadTimedOut);
}

bool USB::Command(uint8_t byte) {
    uint8_t reply = 0;
    // The && order reads nothing after a failed write, and any reply other than kAcknowledge
    // fails.
    return WriteByte(byte) && ReadByte(reply) && reply == kAcknowledge;
}

bool USB::Ack() {
    uint8_t reply = 0;
    return ReadByte(reply) && reply == kAcknowledge;
}

bool USB::Probe() {
    uint8_t reply = 0;
    // A transfer failure keeps the transfer's own text, which Connect then treats as no answer.
    if (!WriteByte(kIdentify) || !ReadByte(reply))
        return false;
    if (IsBoardAnswer(reply))
        return true;
    // Any other reply is shown by its value, and Connect prefers this text to the not-detected
    // one.
    errorText_ = driver::TextOf(zelt::text::UsbReplyError, reply);
    return false;
}
