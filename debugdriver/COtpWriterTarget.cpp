/*
 * Moves the OTP writer's program transfers in blocks of at most 255 bytes, run inside
 * WithLongTimeouts so that slow transfers over USB get longer link timeouts. Unlike the emulator,
 * there is no single-byte path: even one byte goes through the block command.
 */
#include "debugdriver/COtpWriterTarget.h"

#include "common/TextIds.h"

namespace {

constexpr size_t kBlockBytes = 255;

} // namespace

TargetCapabilities COtpWriterTarget::Capabilities() const {
    return {0, CEmuDebugCtrl::kHardwareBreakpoints, false, false, false, false};
}

bool COtpWriterTarget::Open(int32_t) {
    return ConnectBoard(zelt::text::ConnectingToOtpWriter, zelt::text::OtpWriterConnectFailed,
                        zelt::text::ConnectedToOtpWriter);
}

template <typename Transfer> bool COtpWriterTarget::WithLongTimeouts(bool slow, Transfer transfer) {
    USB& usb = control_.Link().Usb();
    // On the serial link the timeouts stay as they are, whatever `slow` says.
    const bool longer = slow && control_.Link().IsUsb();
    if (longer)
        usb.SetTimeouts(kLongTimeoutMs, kLongTimeoutMs);
    const bool ok = transfer();
    // The transfer's error text is saved before the timeouts go back to their defaults and is set
    // again afterwards, so the failure reason survives the reset.
    if (longer) {
        const std::string reason = usb.ErrorText();
        usb.SetTimeouts(USB::kDefaultTimeoutMs, USB::kDefaultTimeoutMs);
        usb.SetErrorText(reason);
    }
    return ok;
}

bool COtpWriterTarget::ReadProgram(uint32_t address, uint8_t* buffer, size_t length) {
    // Long timeouts are used only when more than one block is read. For example, 255 bytes keep
    // the defaults, while 256 bytes (two blocks) get the long timeouts.
    return WithLongTimeouts(length > kBlockBytes, [&] {
        for (size_t done = 0; done < length; done += kBlockBytes)
            if (!control_.ReadProgramBlock(address + static_cast<uint32_t>(done), buffer + done,
                                           std::min(kBlockBytes, length - done)))
                return false;
        return true;
    });
}

// Programming writes the part block by block (a cancel may come between
// blocks), and each block takes the writer its time whatever its length.
bool COtpWriterTarget::WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) {
    return WithLongTimeouts(true, [&] {
        for (size_t done = 0; done < length; done += kBlockBytes)
            if (!control_.WriteProgramBlock(address + static_cast<uint32_t>(done), bytes + done,
                                            std::min(kBlockBytes, length - done)))
                return false;
        return true;
    });
}
