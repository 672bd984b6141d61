#include "ide/editor/SourceEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelt {
namespace {

constexpr const char* kGbkCodec = "GB18030";

bool IsAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// Checked here because the converter replaces bad sequences without saying so.
bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high)
            return false;
        ++p;
        for (int i = 1; i < more; ++i, ++p)
            if (*p < 0x80 || *p > 0xBF)
                return false;
    }
    return true;
}

// The file's text as UTF-8 when the bytes are GBK and come back unchanged
// from a round trip; empty optional otherwise.
bool GbkToUtf8(const QByteArray& bytes, QByteArray* utf8) {
    QStringDecoder decoder(kGbkCodec);
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    QStringEncoder encoder(kGbkCodec);
    if (encoder.encode(text) != bytes || encoder.hasError())
        return false;
    *utf8 = text.toUtf8();
    return true;
}

bool Utf8ToGbk(const QByteArray& utf8, QByteArray* bytes) {
    if (!IsValidUtf8(utf8))
        return false; // bytes that were never text cannot be converted
    const QString text = QString::fromUtf8(utf8);
    QStringEncoder encoder(kGbkCodec);
    if (!encoder.isValid())
        return false;
    QByteArray encoded = encoder.encode(text);
    if (encoder.hasError())
        return false;
    *bytes = std::move(encoded);
    return true;
}

} // namespace

DecodedSource DecodeSource(const QByteArray& fileBytes, EncodingMode mode) {
    DecodedSource result;
    if (IsAscii(fileBytes)) {
        result.utf8 = fileBytes;
        result.encoding = SourceEncoding::Undecided;
        return result;
    }
    // Valid UTF-8 is taken as UTF-8 in both modes: GBK text almost never is
    // valid UTF-8, while UTF-8 text often passes as (garbled) GBK.
    if (IsValidUtf8(fileBytes)) {
        result.utf8 = fileBytes;
        result.encoding = SourceEncoding::Utf8;
        result.differsFromMode = mode != EncodingMode::Utf8;
        return result;
    }
    if (GbkToUtf8(fileBytes, &result.utf8)) {
        result.encoding = SourceEncoding::Gbk;
        result.differsFromMode = mode != EncodingMode::Gbk;
        return result;
    }
    result.utf8 = fileBytes;
    result.encoding = SourceEncoding::RawBytes;
    result.differsFromMode = true;
    return result;
}

bool EncodeSource(const QByteArray& utf8, SourceEncoding encoding, EncodingMode mode,
                  QByteArray* bytes) {
    SourceEncoding target = encoding;
    if (target == SourceEncoding::Undecided)
        target = mode == EncodingMode::Gbk ? SourceEncoding::Gbk : SourceEncoding::Utf8;
    if (target != SourceEncoding::Gbk) {
        *bytes = utf8; // UTF-8 and raw bytes go out as the control holds them
        return true;
    }
    if (IsAscii(utf8)) {
        *bytes = utf8;
        return true;
    }
    return Utf8ToGbk(utf8, bytes);
}

QString EncodingName(SourceEncoding encoding, EncodingMode mode) {
    switch (encoding) {
    case SourceEncoding::Undecided:
        return mode == EncodingMode::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8");
    case SourceEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case SourceEncoding::Gbk:
        return QStringLiteral("GBK");
    case SourceEncoding::RawBytes:
        break;
    }
    return QStringLiteral("UTF-8 (+ raw bytes)");
}

} // namespace zelt
