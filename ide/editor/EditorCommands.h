// The source editor's commands: Edit, Search and bookmarks, and the
// breakpoint toggle at the caret. Each acts on the active view the host
// names; none is enabled without one.
//
// GUI thread only. The host's functions must stay callable while the frame's
// actions exist.
#pragma once

#include "ide/commands/CommandDecl.h"

#include <functional>

namespace zelt {

class CSView;

struct EditorCommandHost {
    std::function<CSView*()> activeView;              // null: no source document is active
    std::function<void(bool replace)> showFindDialog; // the frame owns the Find and Replace dialogs
};

CommandTable EditorCommands(EditorCommandHost host);

} // namespace zelt
