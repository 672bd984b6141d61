// IProjectUi: the questions and messages of the project lifecycle
// (CProjectLifecycle): a Yes/No question, a message and a file chooser.
//
// The project tree implements it with message boxes and a file dialog; tests
// implement it with scripted answers. Every call comes on the GUI thread,
// from inside a lifecycle operation.
#pragma once

#include <string>

namespace zelt {

class IProjectUi {
public:
    enum class Icon { Information, Warning, Question, Error };

    virtual ~IProjectUi() = default;

    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, Icon icon) = 0;
    // A message with an OK button; `caption` empty means the program's title.
    virtual void ShowMessage(const std::string& text, const std::string& caption, Icon icon) = 0;
    // A file-open dialog with a title and a filter in the form
    // "Description|*.ext|"; the chosen path, or "" when cancelled.
    virtual std::string ChooseOpenFile(const std::string& title, const std::string& filter) = 0;
};

} // namespace zelt
