/*
 * Splits a command line into words using blanks, double quotes and backslash rules, and builds the
 * assembler command. It also shortens a command for display without cutting a UTF-8 sequence, and
 * quotes one word for a POSIX shell.
 */
#include "ide/project/buildrunner/CommandLine.h"

#include "common/StringTable.h"
#include "common/TextUtil.h"

namespace zelt {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        std::string word;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                size_t slashes = 0;
                // Backslashes count only before a quote: 2n+1 of them give n backslashes and a
                // literal quote, while 2n give n backslashes and leave the quote to open or close.
                // Elsewhere they stay as they are.
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    word.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        word += '"';
                        ++i;
                    }
                    // an even count leaves the quote to the code below
                } else {
                    word.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                // Inside quotes a doubled quote gives one literal quote; a plain pair outside
                // quotes, as in "", toggles twice and yields an empty word.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string ComposeAssemblerCommand(std::string_view assemblerPath, std::string_view arguments,
                                    std::string_view processorFamily) {
    const bool blank = assemblerPath.find_first_of(" \t") != std::string_view::npos;
    std::string command =
        blank ? "\"" + std::string(assemblerPath) + "\"" : std::string(assemblerPath);
    command += ' ';
    command += arguments;
    if (!processorFamily.empty()) {
        // The family follows -p with no space between them.
        command += " -p";
        command += processorFamily;
    }
    return command;
}

std::string ShownCommandText(std::string_view command) {
    if (command.size() <= kLongestShownCommand)
        return std::string(command);
    size_t end = kLongestShownCommand;
    // A byte of the form 10xxxxxx continues a sequence; stepping back to the lead byte drops the
    // whole character, because the cut excludes index end.
    while (end > 0 && (static_cast<unsigned char>(command[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    return std::string(command.substr(0, end)) +
           Format(LoadText(text::MoreBytesOmitted), command.size() - end);
}

std::string ShellQuoteWord(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        // A single quote ends the quoted run, adds an escaped quote and reopens the run, so it's
        // becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

} // namespace zelt
