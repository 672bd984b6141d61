// The editor's find state and the searches of the Find and Replace dialogs:
// Find Next (also F3), Replace and Replace All, in the current document or
// in every open document of the project. One state for the whole program.
// GUI thread only.
#pragma once

#include <QString>

namespace zelt {

class CSView;

struct CFindState {
    enum Scope { kCurrentDocument = 0, kAllOpenDocuments = 1 };

    QString findText;
    QString replaceText;
    bool wholeWord = false;
    bool matchCase = false;
    bool regularExpression = false;
    bool searchUp = false;
    bool loop = true;
    int scope = kCurrentDocument;

    static CFindState& Current();

    // Finds and selects the next hit from the caret of `view` (activating
    // another document when the scope says so). False when there is none;
    // then, unless `quietly`, the message box says so.
    bool FindNext(CSView* view, bool quietly = false) const;
    // Replaces the selection when it is a hit, then finds the next one.
    bool Replace(CSView* view) const;
    // Replaces every hit in the scope; the number replaced.
    int ReplaceAll(CSView* view) const;

    int SearchFlags() const;
};

} // namespace zelt
