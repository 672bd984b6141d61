// A file's path as the file system holds it (bytes) carried in a QString
// without loss. The project model keeps paths as bytes; a name written by an
// older Chinese system (GBK, not UTF-8) would come back from
// QString::fromUtf8 or QFile::decodeName as a different name that opens
// nothing. Here each byte that is not part of well-formed UTF-8 travels as
// the lone surrogate U+DC80 + (byte - 0x80), which no real name holds, and
// PathBytes gives the very bytes back; UTF-8 names are unchanged. Such a path
// must be opened through PathBytes (the bounded reader, the atomic writer),
// never through QFile. Pure functions, any thread.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zelt {

// Length of the well-formed UTF-8 sequence at the start of `bytes`, 0 when
// there is none.
inline size_t Utf8SequenceLength(std::string_view bytes) {
    const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return length;
}

inline QString PathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            path += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        path += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
        bytes.remove_prefix(length);
    }
    return path;
}

inline std::string PathBytes(const QString& path) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(path.size()));
    qsizetype begin = 0;
    const auto flush = [&](qsizetype end) {
        bytes += path.mid(begin, end - begin).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool escaped = c >= 0xDC80 && c <= 0xDCFF &&
                             (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()));
        if (!escaped)
            continue;
        flush(i);
        bytes += static_cast<char>(c - 0xDC00);
        begin = i + 1;
    }
    flush(path.size());
    return bytes;
}

// True when Qt's own file classes can open `path` (it holds no escaped byte).
inline bool QtCanOpen(const QString& path) {
    return PathBytes(path) == path.toUtf8().toStdString();
}

} // namespace zelt
