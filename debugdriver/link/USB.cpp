#include "debugdriver/link/USB.h"

#include "common/StringTable.h"
#include "debugdriver/DriverText.h"

namespace {

constexpr int kProbedIndexes = 5;
constexpr uint8_t kIdentify = 0xE0;

bool IsBoardAnswer(uint8_t reply) {
    return reply == 0x5F || reply == 0xF5 || reply == 0x50;
}

} // namespace

USB::USB() = default;
USB::~USB() {
    if (m_device)
        m_device->Close();
}

bool USB::Fail(int textId) {
    m_errorText = zelt::LoadText(textId);
    return false;
}

bool USB::Connect() {
    // A link that is still open is reused while its board answers.
    if (IsOpen()) {
        SetTimeouts(kDefaultTimeoutMs, kDefaultTimeoutMs);
        if (Probe())
            return true;
        m_device->Close();
    }
    // The environment decides the back end at each connect, so a session may
    // switch between the virtual board and real hardware.
    m_device = CUsbDevice::Create();
    std::string wrongAnswer;
    for (int index = 0; index < kProbedIndexes; ++index) {
        m_status = m_device->Open(index);
        if (m_status != CUsbDevice::kOk)
            continue;
        SetTimeouts(kDefaultTimeoutMs, kDefaultTimeoutMs);
        if (Probe())
            return true;
        if (wrongAnswer.empty())
            wrongAnswer = m_errorText;
        m_device->Close();
    }
    // A device that answered wrongly is the more useful reason to show.
    if (!wrongAnswer.empty() && wrongAnswer != zelt::LoadText(zelt::text::UsbReadFailed) &&
        wrongAnswer != zelt::LoadText(zelt::text::UsbReadTimedOut) && wrongAnswer != zelt::LoadText(zelt::text::UsbWriteFailed) &&
        wrongAnswer != zelt::LoadText(zelt::text::UsbWriteTimedOut)) {
        m_errorText = wrongAnswer;
        return false;
    }
    return Fail(zelt::text::UsbNotDetected);
}

bool USB::Close() {
    if (!IsOpen())
        return false;
    m_status = m_device->Close();
    if (m_status != CUsbDevice::kOk)
        return Fail(zelt::text::UsbCloseFailed);
    return true;
}

bool USB::Purge() {
    if (!PurgeQuiet())
        return Fail(zelt::text::UsbClearCacheFailed);
    return true;
}

bool USB::PurgeQuiet() {
    m_status = m_device ? m_device->Purge(CUsbDevice::kPurgeRx | CUsbDevice::kPurgeTx)
                        : CUsbDevice::kInvalidHandle;
    return m_status == CUsbDevice::kOk;
}

bool USB::SetTimeouts(int readMs, int writeMs) {
    m_status = m_device ? m_device->SetTimeouts(readMs, writeMs) : CUsbDevice::kInvalidHandle;
    return m_status == CUsbDevice::kOk || Fail(zelt::text::UsbSetupFailed);
}

bool USB::SetLatency(int milliseconds) {
    m_status = m_device ? m_device->SetLatencyTimer(milliseconds) : CUsbDevice::kInvalidHandle;
    return m_status == CUsbDevice::kOk || Fail(zelt::text::UsbSetupFailed);
}

bool USB::ReadByte(uint8_t& byte) {
    m_read = 0;
    m_status = m_device ? m_device->Read(&byte, 1, m_read) : CUsbDevice::kInvalidHandle;
    if (m_status != CUsbDevice::kOk)
        return Fail(zelt::text::UsbReadFailed);
    return m_read == 1 || Fail(zelt::text::UsbReadTimedOut);
}

bool USB::WriteByte(uint8_t byte) {
    m_written = 0;
    m_status = m_device ? m_device->Write(&byte, 1, m_written) : CUsbDevice::kInvalidHandle;
    if (m_status != CUsbDevice::kOk)
        return Fail(zelt::text::UsbWriteFailed);
    return m_written == 1 || Fail(zelt::text::UsbWriteTimedOut);
}

bool USB::Write(const uint8_t* bytes, size_t count) {
    m_written = 0;
    m_status = m_device ? m_device->Write(bytes, count, m_written) : CUsbDevice::kInvalidHandle;
    if (m_status != CUsbDevice::kOk)
        return Fail(zelt::text::UsbWriteFailed);
    return m_written == count || Fail(zelt::text::UsbWriteTimedOut);
}

bool USB::Read(uint8_t* buffer, size_t count) {
    m_read = 0;
    m_status = m_device ? m_device->Read(buffer, count, m_read) : CUsbDevice::kInvalidHandle;
    if (m_status != CUsbDevice::kOk)
        return Fail(zelt::text::UsbReadFailed);
    return m_read == count || Fail(zelt::text::UsbReadTimedOut);
}

bool USB::Command(uint8_t byte) {
    uint8_t reply = 0;
    return WriteByte(byte) && ReadByte(reply) && reply == kAcknowledge;
}

bool USB::Ack() {
    uint8_t reply = 0;
    return ReadByte(reply) && reply == kAcknowledge;
}

bool USB::Probe() {
    uint8_t reply = 0;
    if (!WriteByte(kIdentify) || !ReadByte(reply))
        return false;
    if (IsBoardAnswer(reply))
        return true;
    m_errorText = driver::TextOf(zelt::text::UsbReplyError, reply);
    return false;
}
