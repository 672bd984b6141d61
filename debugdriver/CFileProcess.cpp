#include "debugdriver/CFileProcess.h"

namespace {

constexpr size_t kMaxHexFileBytes = 64u << 20;

} // namespace

void CFileProcess::PrepareImage(HexImage& image, size_t size) const {
    zelt::formats::PrepareHexImage(image, size);
}

void CFileProcess::ReadHexImage(const std::string& path, HexImage& image) const {
    zelt::formats::ReadHexImageFile(path, image, kMaxHexFileBytes);
}
