// File names as the file system holds them (bytes) shown as text.
//
// The project model keeps every path as the file system's bytes, so that a
// name from an older Chinese system (GBK, not UTF-8) is found and written
// back unchanged. The tree and the dialogs show such names decoded and never
// turn the shown text back into a path. Pure functions, GUI thread.
#pragma once

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace zelt {

// UTF-8 text as it is; other bytes read as GB18030 (which holds GBK), the
// encoding older systems of the IDE's users wrote names in.
QString DecodedName(std::string_view bytes);

// True when `bytes` is well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// A file URL that names exactly these bytes, for handing the file to the
// desktop.
QUrl LocalFileUrl(const std::string& path);

} // namespace zelt
