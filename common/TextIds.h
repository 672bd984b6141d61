// Names of the numbered texts: one constant per row of common/strings/*.inc,
// so a call site says which message it shows (LoadText(text::CancelBuild)).
// The numbers are the table's own and never change: the driver's exported
// interface, its peers and stored files may carry them.
//
// A name used twice does not compile, nor does a number used twice (checked
// where the table is built, common/StringTable.cpp). Plain constants, usable
// from any thread.
#pragma once

namespace zelt::text {

// Unscoped so that every interface taking a message number as int keeps
// taking these.
enum TextId : int {
#ifndef Q_MOC_RUN // moc cannot follow an #include inside a declaration
#define ZELT_TEXT(id, name, english, chinese) name = id,
#include "common/strings/TextTable.inc"
#undef ZELT_TEXT
#endif
};

} // namespace zelt::text
