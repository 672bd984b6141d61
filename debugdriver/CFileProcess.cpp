/*
 * Forwards image preparation and hex reading to the shared image reader, using the size limit for
 * code files as the cap on file size.
 */
#include "debugdriver/CFileProcess.h"

#include "common/BoundedFile.h"

namespace {

constexpr size_t kMaxHexFileBytes = zelt::MaxFileBytes(zelt::FileKind::CodeFile);

} // namespace

void CFileProcess::PrepareImage(HexImage& image, size_t size) const {
    zelt::formats::PrepareHexImage(image, size);
}

void CFileProcess::ReadHexImage(const std::string& path, HexImage& image) const {
    zelt::formats::ReadHexImageFile(path, image, kMaxHexFileBytes);
}
