#include "ide/editor/SourceEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelt {
namespace {

constexpr const char* kGbkCodec = "GB18030";

bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// The file's text as UTF-8 when the bytes are GBK and come back unchanged
// from a round trip; empty optional otherwise.
bool GbkToUtf8(const QByteArray& bytes, QByteArray* utf8)
{
    QStringDecoder decoder(kGbkCodec, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    QStringEncoder encoder(kGbkCodec, QStringEncoder::Flag::Stateless);
    if (encoder.encode(text) != bytes || encoder.hasError())
        return false;
    *utf8 = text.toUtf8();
    return true;
}

bool Utf8ToGbk(const QByteArray& utf8, QByteArray* bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return false; // bytes that were never text cannot be converted
    QStringEncoder encoder(kGbkCodec, QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    QByteArray encoded = encoder.encode(text);
    if (encoder.hasError())
        return false;
    *bytes = std::move(encoded);
    return true;
}

} // namespace

DecodedSource DecodeSource(const QByteArray& fileBytes, EncodingMode mode)
{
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

bool EncodeSource(const QByteArray& utf8, SourceEncoding encoding, EncodingMode mode, QByteArray* bytes)
{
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

QString EncodingName(SourceEncoding encoding, EncodingMode mode)
{
    switch (encoding) {
    case SourceEncoding::Undecided: return mode == EncodingMode::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8");
    case SourceEncoding::Utf8: return QStringLiteral("UTF-8");
    case SourceEncoding::Gbk: return QStringLiteral("GBK");
    case SourceEncoding::RawBytes: break;
    }
    return QStringLiteral("UTF-8 (+ raw bytes)");
}

} // namespace zelt
