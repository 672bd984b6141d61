// The update check's download, built into a library of its own
// (kUpdateFetchLibrary, beside the program) that CUpdateCheck loads when a
// check starts. The network library and what it brings with it (Kerberos,
// the proxy lookup) then load only for a check, not with every start of the
// IDE before its window can show.
//
// StartUpdateFetch makes the network access on the GUI thread, moves it to
// `thread` (started by the caller) and fetches `url` there, bounded by
// `timeLimitMs` and CUpdateCheck::kMaxReplyBytes. `done` is called once, on
// `thread`, with the body (empty unless the fetch completed), the HTTP
// status and how the fetch ended (Running when it completed). The network
// access is deleted when `thread` finishes.
#pragma once

#include "ide/shell/CUpdateCheck.h"

#include <QByteArray>

#include <functional>

class QThread;
class QUrl;

namespace zelt {

using UpdateFetchDone =
    std::function<void(const QByteArray& body, int status, CUpdateCheck::Outcome)>;
using StartUpdateFetchFunction = void (*)(QThread* thread, const QUrl& url, int timeLimitMs,
                                          const UpdateFetchDone& done);

inline constexpr char kUpdateFetchLibrary[] = "libZELTM16UpdateFetch.so";
inline constexpr char kStartUpdateFetchSymbol[] = "ZeltStartUpdateFetch";

} // namespace zelt
