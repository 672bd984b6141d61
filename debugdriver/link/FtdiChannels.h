// How the attached FTDI devices are numbered for "open by index": one
// numbering over every FTDI product the boards are built on, as the D2XX
// driver numbers them, so that an ordinary USB-serial cable plugged in
// beside a board does not hide a board on another FTDI chip. Each channel of
// a multi-channel chip (FT2232, FT4232) counts as a device of its own. The
// order is stable: by bus, then by the path of hub ports, then by channel.
//
// Plain functions on plain data, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace driver {

// Where one attached FTDI device sits, as the USB library reports it.
struct FtdiDeviceSite {
    uint16_t product = 0;       // FTDI product id
    uint8_t bus = 0;            // bus number
    std::vector<uint8_t> ports; // hub port path from the root, outermost first
    uint8_t address = 0;        // device address, the last tie-breaker
};

// One index of the numbering: the device (position in the list given) and
// its channel, 0 for channel A.
struct FtdiChannel {
    size_t device = 0;
    int channel = 0;
};

// Channels of an FTDI product; 0 for a product the boards never use.
int FtdiChannelCount(uint16_t product);

// The global numbering of the given devices: element i is index i.
std::vector<FtdiChannel> NumberFtdiChannels(const std::vector<FtdiDeviceSite>& devices);

} // namespace driver
