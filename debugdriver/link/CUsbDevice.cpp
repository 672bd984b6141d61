/*
 * Picks the device back end: a socket device when the socket-path environment variable is set and
 * non-empty, otherwise a CFtdiUsbDevice.
 */
#include "debugdriver/link/CUsbDevice.h"

#include "debugdriver/link/CFtdiUsbDevice.h"
#include "debugdriver/link/CSocketUsbDevice.h"

#include <cstdlib>

std::unique_ptr<CUsbDevice> CUsbDevice::Create() {
    const char* socketPath = std::getenv("ZELTM16_USB_SOCKET");
    if (socketPath && *socketPath)
        return std::make_unique<CSocketUsbDevice>(socketPath);
    return std::make_unique<CFtdiUsbDevice>();
}
