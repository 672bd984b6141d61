// Turning the one-line command texts of the build into argument lists, and
// back into a shell command for the pipexec route.
//
// The build command is composed the way the project stores it: words are
// separated by blanks, and a word holding blanks stands in double quotes
// (the main file, "-I"...""). The child process is started from the list that
// SplitCommandLine gives, never through a shell, so characters such as ";",
// "$(...)" or "|" in a file name are plain characters of their word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// Splits a command line into words with the usual rules of such command
// lines: blanks and tabs separate words outside quotes; a double quote starts
// or ends a quoted run anywhere in a word; inside a quoted run "" stands for
// one quote; 2n backslashes before a quote give n backslashes and the quote
// acts as above, 2n+1 give n backslashes and a literal quote; other
// backslashes are literal. An empty quoted run ("") is an empty word.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The build command: "%s %s" of the assembler path and the project's
// assembler arguments, then " -p" and the processor family when one is
// selected. An assembler path that holds a blank is put in double quotes, so
// that an installation folder such as "My Tools" still starts the assembler.
std::string ComposeAssemblerCommand(std::string_view assemblerPath, std::string_view arguments,
                                    std::string_view processorFamily);

// The command as the Build tab shows it: whole up to 4096 bytes; a longer
// one (it cannot start anyway) is cut there and followed by how many bytes
// were left out, so that echoing it never holds up the window.
std::string ShownCommandText(std::string_view command);
inline constexpr size_t kLongestShownCommand = 4096;

// The word in single quotes for /bin/sh, so that the shell hands it on
// unchanged whatever it contains ("'" becomes '\'').
std::string ShellQuoteWord(std::string_view word);

} // namespace zelt
