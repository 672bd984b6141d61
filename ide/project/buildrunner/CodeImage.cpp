#include "ide/project/buildrunner/CodeImage.h"

#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <algorithm>
#include <string>

namespace zelt {

namespace {

constexpr size_t kLargestHexFile = 16u << 20;
constexpr uint32_t kImageAddressLimit = 0x8000;
constexpr uint32_t kRelocatedBase = 0x08000000; // placed at address 0

// A field of `width` characters at `position`, converted like strtoul with
// base 16: leading white space skipped, an optional "0x", digits up to the
// first other character, 0 without digits. Characters beyond the text count
// as its end.
uint32_t HexField(std::string_view text, size_t position, size_t width)
{
    if (position >= text.size())
        return 0;
    std::string_view field = text.substr(position, width);
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\v' || field[i] == '\f'))
        ++i;
    if (i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X') &&
        i + 2 < field.size() && zelt::HexDigitValue(field[i + 2]) >= 0)
        i += 2;
    uint32_t value = 0;
    for (; i < field.size() && zelt::HexDigitValue(field[i]) >= 0; ++i)
        value = (value << 4) | static_cast<uint32_t>(zelt::HexDigitValue(field[i]));
    return value;
}

std::string JoinLines(std::string_view content)
{
    std::string joined;
    joined.reserve(content.size());
    for (char c : content)
        if (c != '\n' && c != '\r')
            joined += c;
    return joined;
}

// Stores one data record; false (with the status set) when it leaves the image.
bool StoreDataRecord(std::string_view text, size_t colon, uint32_t count, uint32_t address, uint32_t& base,
                     CodeImage& image)
{
    if (base == kRelocatedBase)
        base = 0;
    if (address + base + count > 0x10000) {
        image.status = kHexAddressOutside;
        return false;
    }
    const uint32_t start = (address + base) % 0x10000;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t at = start + k;
        if (at >= kImageAddressLimit || at >= image.bytes.size()) {
            image.status = kHexAddressOutside;
            return false;
        }
        image.bytes[at] = static_cast<uint8_t>(HexField(text, colon + 9 + 2 * k, 2));
    }
    image.dataEnd = static_cast<uint16_t>(start + count);
    return true;
}

} // namespace

void PrepareImage(CodeImage& image, size_t size)
{
    image.bytes.assign(size, 0xFF);
}

void ReadHexImage(std::string_view path, CodeImage& image)
{
    std::string content;
    if (!ReadWholeFile(path, content, nullptr, kLargestHexFile)) {
        image.status = kHexCannotOpen;
        image.dataEnd = 0;
        return;
    }
    ReadHexImageText(content, image);
}

void ReadHexImageText(std::string_view content, CodeImage& image)
{
    image.status = kHexLoaded;
    image.dataEnd = 0;
    const std::string text = JoinLines(content);
    uint32_t base = 0;
    size_t position = 0;
    while ((position = text.find(':', position)) != std::string::npos) {
        const uint32_t count = HexField(text, position + 1, 2) & 0xFF;
        const uint32_t address = HexField(text, position + 3, 4);
        const uint32_t type = HexField(text, position + 7, 2) & 0xFF;
        switch (type) {
        case 0:
            if (!StoreDataRecord(text, position, count, address, base, image))
                return;
            break;
        case 1:
            image.status = kHexLoaded;
            break;
        case 2:
            base = HexField(text, position + 9, 4) << 4;
            break;
        case 4:
            base = HexField(text, position + 9, 4) << 16;
            break;
        case 5:
            break;
        default:
            image.status = kHexFormatError;
            return;
        }
        position += 11 + 2 * count;
    }
    if (image.dataEnd == 0)
        image.status = kHexNoData;
    else if (image.bytes.size() >= 2 && !(image.bytes[0] == 0xFF && image.bytes[1] == 0xFF))
        image.status = kHexFirstWordUsed;
}

uint16_t Crc16Xmodem(const uint8_t* data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

bool SummarizeCodeImage(CodeImage& image)
{
    if (image.status != kHexLoaded && image.status != kHexFirstWordUsed)
        return false;
    const size_t end = std::min<size_t>(image.dataEnd, image.bytes.size());
    bool found = false;
    uint32_t first = 0;
    uint32_t last = 0;
    for (size_t address = 0; address < end; address += 2) {
        const uint8_t low = image.bytes[address];
        const uint8_t high = address + 1 < image.bytes.size() ? image.bytes[address + 1] : 0xFF;
        if (low == 0xFF && high == 0xFF)
            continue;
        if (!found)
            first = static_cast<uint32_t>(address);
        found = true;
        last = static_cast<uint32_t>(address + 1);
    }
    if (!found) {
        image.first = image.last = image.words = image.checksum = 0;
        image.dataEnd = 0;
        return true;
    }
    const uint32_t size = (last - first + 1) & 0xFFFF;
    const size_t available = image.bytes.size() - first;
    image.first = static_cast<uint16_t>(first);
    image.last = static_cast<uint16_t>(last);
    image.dataEnd = static_cast<uint16_t>(size);
    image.words = static_cast<uint16_t>(size / 2);
    image.checksum = Crc16Xmodem(image.bytes.data() + first, std::min<size_t>(size, available));
    return true;
}

} // namespace zelt
