// One command of the debugger as the frame wires it: the frame's action (its
// text, icon and shortcut live with the action), what it does, and when it
// is enabled or checked. The session declares all of them in one table
// (CDebugSession::Commands); the rules read the session's explicit state.
#pragma once

#include "ide/shell/CommandIds.h"

#include <functional>

namespace zelt {

struct DebugCommand {
    CommandId id;
    std::function<void()> handler;
    std::function<bool()> enabled;
    std::function<bool()> checked; // empty: the action is not checkable
};

} // namespace zelt
