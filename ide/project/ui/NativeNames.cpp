/*
 * Turns file-system name bytes into display text: well-formed UTF-8 as UTF-8, anything else
 * through GB18030 when Qt offers that codec, otherwise as Latin-1. It also builds a file URL from
 * raw path bytes.
 */
#include "ide/project/ui/NativeNames.h"

#include <QByteArray>
#include <QStringDecoder>

namespace zelt {

bool IsUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works when its result is taken.
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

QString DecodedName(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (IsUtf8(bytes))
        return QString::fromUtf8(view);
    // The decoder is invalid when this Qt build has no GB18030 codec, hence the Latin-1 fallback.
    QStringDecoder chinese("GB18030");
    if (chinese.isValid())
        return chinese.decode(view);
    return QString::fromLatin1(view);
}

QUrl LocalFileUrl(const std::string& path) {
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encoded, QUrl::StrictMode);
}

} // namespace zelt
