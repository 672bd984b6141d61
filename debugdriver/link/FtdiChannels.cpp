/*
 * Builds the open-by-index numbering. Device positions are sorted by bus, hub port path and
 * address, and each device then contributes one entry per channel of its product. Products with no
 * known channels contribute nothing.
 */
#include "debugdriver/link/FtdiChannels.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace driver {

int FtdiChannelCount(uint16_t product) {
    switch (product) {
    case 0x6001: // FT232R, FT245R
    case 0x6014: // FT232H
    case 0x6015: // FT-X series
        return 1;
    case 0x6010: // FT2232
        return 2;
    case 0x6011: // FT4232H
        return 4;
    default:
        return 0;
    }
}

std::vector<FtdiChannel> NumberFtdiChannels(const std::vector<FtdiDeviceSite>& devices) {
    std::vector<size_t> order(devices.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Port paths compare element by element, so a path that is a prefix of another sorts first.
    // stable_sort keeps the given order for equal sites.
    std::stable_sort(order.begin(), order.end(), [&devices](size_t a, size_t b) {
        const FtdiDeviceSite& x = devices[a];
        const FtdiDeviceSite& y = devices[b];
        return std::tie(x.bus, x.ports, x.address) < std::tie(y.bus, y.ports, y.address);
    });
    std::vector<FtdiChannel> channels;
    for (const size_t device : order)
        for (int channel = 0; channel < FtdiChannelCount(devices[device].product); ++channel)
            channels.push_back({device, channel});
    return channels;
}

} // namespace driver
