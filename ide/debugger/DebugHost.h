// What the debug session needs of the main frame, handed over by the frame
// when it creates the session, so that the debugger does not depend on the
// shell. Every function runs on the GUI thread.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QToolBar;
class QWidget;

namespace zelt {

class CDoc;
class COutputBar;
class CProjectMan;
class CSView;

struct DebugHost {
    QWidget* window = nullptr; // parent of the session's dialogs and message boxes
    CProjectMan* project = nullptr;
    COutputBar* outputBar = nullptr;
    QToolBar* debugToolBar = nullptr;
    QMenu* userCommandMenu = nullptr;

    // Whether the pane of `paneId` (PaneDecl.h) is on show; shows or hides it.
    std::function<bool(int paneId)> paneShown;
    std::function<void(int paneId, bool show)> showPane;
    // UpdateAllDocuments of the frame: a view hint (ViewHints.h) to every view.
    std::function<void(int hint)> updateAllDocuments;
    // Opens a file as a document, or activates its open document; null on failure.
    std::function<CDoc*(const QString& path)> openDocument;
    // The open document of `path`, or null.
    std::function<CDoc*(const QString& path)> findDocument;
    // The view of the active document frame, or null.
    std::function<CSView*()> activeView;
    std::function<void(const QString& text)> setPcText;
    std::function<void(int channel, unsigned code)> setAdcCode;
    // True when the project's processor belongs to the family with the
    // extended instructions (Open's flag).
    std::function<bool()> extendedFamily;
    // Tells the LCD model the session's chip and project folder, where it
    // finds the chip's segment map, before the driver starts posting samples.
    std::function<void(const QString& processor, const QString& projectDirectory)>
        prepareDisplayPanes;
    // The display-RAM addresses the LCD model decodes, read at each stop.
    std::function<std::vector<uint32_t>()> displayRamAddresses;
};

} // namespace zelt
