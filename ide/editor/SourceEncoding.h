// How a source file's bytes become the editor's text and back.
//
// The editing control always holds UTF-8. A file is read in the encoding the
// View menu selects (GBK or UTF-8) when its bytes allow it; a file valid only
// in the other one is read in that one; a file valid in neither reaches the
// control byte for byte (the invalid bytes show as boxes) and is written back
// byte for byte. Whatever the way, EncodeSource of the unchanged text gives
// the file's bytes again. Pure functions, any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelt {

enum class SourceEncoding {
    Undecided, // pure ASCII or a new file: written in the mode selected at save time
    Utf8,
    Gbk,      // the Chinese double-byte code page (read and written as GB18030, its superset)
    RawBytes, // valid in neither: the bytes go to the control unchanged
};

// The View menu's choice (EditorCharaCterSet): 0 GBK, 1 UTF-8.
enum class EncodingMode { Gbk = 0, Utf8 = 1 };

struct DecodedSource {
    QByteArray utf8; // what the control receives (NUL bytes included)
    SourceEncoding encoding = SourceEncoding::Undecided;
    // True when the file was not read in the selected mode; the user is told.
    bool differsFromMode = false;
};

DecodedSource DecodeSource(const QByteArray& fileBytes, EncodingMode mode);

// The file bytes of the control's text. False (with `bytes` untouched) only
// when the text holds a character the encoding cannot hold.
bool EncodeSource(const QByteArray& utf8, SourceEncoding encoding, EncodingMode mode,
                  QByteArray* bytes);

// "GBK", "UTF-8" or "bytes as read": for messages and the tab's tool tip.
QString EncodingName(SourceEncoding encoding, EncodingMode mode);

} // namespace zelt
