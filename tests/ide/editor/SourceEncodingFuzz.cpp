// Any bytes as a source file, in both encoding modes: reading never fails,
// and writing the unchanged text gives the same bytes back.
#include "ide/editor/SourceEncoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (zelt::EncodingMode mode : {zelt::EncodingMode::Gbk, zelt::EncodingMode::Utf8}) {
        const zelt::DecodedSource decoded = zelt::DecodeSource(bytes, mode);
        QByteArray back;
        if (!zelt::EncodeSource(decoded.utf8, decoded.encoding, mode, &back) || back != bytes)
            std::abort();
    }
    return 0;
}
