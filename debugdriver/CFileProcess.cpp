#include "debugdriver/CFileProcess.h"

#include "common/settings/SettingsText.h"
#include "debugdriver/HexText.h"

#include <string_view>

using driver::HexField;

namespace {

constexpr size_t kMaxHexFileBytes = 64u << 20;
constexpr uint32_t kLowImageLimit = 0x8000;

// Joins the file's lines with nothing between them.
std::string JoinedLines(const std::string& content) {
    std::string joined;
    joined.reserve(content.size());
    for (char c : content)
        if (c != '\n' && c != '\r')
            joined.push_back(c);
    return joined;
}

} // namespace

void CFileProcess::PrepareImage(HexImage& image, size_t size) const {
    image.bytes.assign(size, 0xFF);
}

void CFileProcess::ReadHexImage(const std::string& path, HexImage& image) const {
    image.status = kHexLoaded;
    image.dataEnd = 0;
    std::string content;
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxHexFileBytes)) {
        image.status = kHexCannotOpen;
        return;
    }
    const std::string text = JoinedLines(content);
    const std::string_view view(text);
    uint32_t base = 0;
    size_t p = view.find(':');
    while (p != std::string_view::npos) {
        const uint32_t count = static_cast<uint32_t>(HexField(view, p + 1, 2) & 0xFF);
        const uint32_t address = static_cast<uint32_t>(HexField(view, p + 3, 4) & 0xFFFF);
        const uint32_t type = static_cast<uint32_t>(HexField(view, p + 7, 2) & 0xFF);
        if (type == 0) {
            if (base == 0x08000000)
                base = 0;
            if (uint64_t(address) + base + count > 0x10000) {
                image.status = kHexAddressOutside;
                return;
            }
            const uint32_t start = (address + base) % 0x10000;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t target = start + k;
                if (target >= kLowImageLimit || target >= image.bytes.size()) {
                    image.status = kHexAddressOutside;
                    return;
                }
                image.bytes[target] = static_cast<uint8_t>(HexField(view, p + 9 + 2 * k, 2) & 0xFF);
            }
            image.dataEnd = static_cast<uint16_t>(start + count);
        } else if (type == 1) {
            image.status = kHexLoaded;
        } else if (type == 2) {
            base = static_cast<uint32_t>(HexField(view, p + 9, 4) & 0xFFFF) << 4;
        } else if (type == 4) {
            base = static_cast<uint32_t>(HexField(view, p + 9, 4) & 0xFFFF) << 16;
        } else if (type != 5) {
            image.status = kHexFormatError;
            return;
        }
        const size_t resume = p + 11 + 2 * size_t(count);
        p = resume < view.size() ? view.find(':', resume) : std::string_view::npos;
    }
    if (image.dataEnd == 0)
        image.status = kHexNoData;
    else if (image.bytes.size() >= 2 && !(image.bytes[0] == 0xFF && image.bytes[1] == 0xFF))
        image.status = kHexLoadedProtected;
}
