// Rewrites the engine's message lines into the shapes the IDE's Build tab
// navigates:
//
//   engine:  <file>:<line>:Error[113]   Symbol not previously defined: "x"
//   ours:    <full path>:<line>:error [113] Symbol not previously defined: "x"
//
// Warnings become ":warning ", and so do the engine's informational messages
// (marked "message" in the text), so that every line that names a source line
// leads to it. Names the engine recorded through the work folder's links are
// given back as full paths. Lines that name no source line pass unchanged.
// The engine prints some errors once per pass; a message line already given
// is not given again. The engine's "not in bank 0" note about a special
// register of the access bank's upper part is dropped. Counts of errors and
// warnings are kept for the summary.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace zelt::asmfe {

class CMessageRewriter {
public:
    using NameMapper = std::function<std::string(const std::string&)>;

    explicit CMessageRewriter(NameMapper mapper) : mapper_(std::move(mapper)) {}

    // The line to show for one engine line, or nothing when it repeats an
    // earlier one or is dropped.
    std::optional<std::string> Rewrite(const std::string& engineLine);

    // The main file and its last line: the engine's "EOF encountered before
    // END" names no place, and is shown at the end of the main file.
    void SetMainFile(std::string path, unsigned lastLine) {
        mainFile_ = std::move(path);
        mainLastLine_ = lastLine;
    }

    // A line of our own that names a source line: counted and remembered
    // like the engine's. `kind` is "error" or "warning".
    std::optional<std::string> Compose(const std::string& file, unsigned line, const char* kind,
                                       const std::string& text);

    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }

private:
    std::optional<std::string> Emit(std::string line, bool isError);

    NameMapper mapper_;
    std::string mainFile_;
    unsigned mainLastLine_ = 0;
    std::set<std::string> given_;
    int errors_ = 0;
    int warnings_ = 0;
};

} // namespace zelt::asmfe
