#include "tools/asm/CMessageRewriter.h"

#include "common/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zelt::asmfe {
namespace {

// One engine message: "<file>:<line>:<Kind>[<number>] <text>", or the same
// without "<file>:<line>:" for messages that name no place.
struct EngineMessage {
    std::string file;
    unsigned line = 0;
    bool hasPlace = false;
    std::string kind; // Error, Warning or Message
    std::string number;
    std::string text;
};

bool ReadKind(const std::string& text, size_t at, EngineMessage& message) {
    for (const char* kind : {"Error[", "Warning[", "Message["}) {
        const size_t length = std::strlen(kind);
        if (text.compare(at, length, kind) != 0) {
            continue;
        }
        const size_t close = text.find(']', at + length);
        if (close == std::string::npos || close == at + length) {
            return false;
        }
        for (size_t i = at + length; i < close; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
                return false;
            }
        }
        message.kind.assign(kind, length - 1);
        message.number = text.substr(at + length, close - at - length);
        message.text = std::string(TrimLeft(std::string_view(text).substr(close + 1)));
        return true;
    }
    return false;
}

// The file may hold colons itself, so the place is the last ":<digits>:"
// that is followed by a message kind.
bool ParseEngineMessage(const std::string& text, EngineMessage& message) {
    if (ReadKind(text, 0, message)) {
        return true;
    }
    for (size_t colon = text.rfind(':'); colon != std::string::npos && colon > 0;
         colon = text.rfind(':', colon - 1)) {
        if (!ReadKind(text, colon + 1, message)) {
            continue;
        }
        const size_t before = text.rfind(':', colon - 1);
        if (before == std::string::npos || before + 1 == colon) {
            return false;
        }
        const std::string digits = text.substr(before + 1, colon - before - 1);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        message.file = text.substr(0, before);
        message.line = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
        message.hasPlace = !message.file.empty();
        return message.hasPlace;
    }
    return false;
}

// The engine reports a missing include file one line below the directive.
bool IsMissingIncludeReport(const EngineMessage& message) {
    return message.number == "105" && message.text.find("Include file") != std::string::npos;
}

// The engine's processor splits the access bank at 0x60, the core at 0x50:
// every special register at 0xF50 and above is in the access bank, and the
// engine's note that such a register is "not in bank 0" only adds noise.
bool IsAccessBankNote(const EngineMessage& message) {
    if (message.kind != "Message" || message.number != "302" ||
        message.text.find("Bank_bits = 0xf00") == std::string::npos) {
        return false;
    }
    const size_t at = message.text.find("register{0x");
    if (at == std::string::npos) {
        return false;
    }
    return std::strtoul(message.text.c_str() + at + 11, nullptr, 16) >= 0x50;
}

} // namespace

std::optional<std::string> CMessageRewriter::Rewrite(const std::string& engineLine) {
    EngineMessage message;
    if (!ParseEngineMessage(engineLine, message)) {
        return engineLine;
    }
    if (IsAccessBankNote(message)) {
        return std::nullopt;
    }
    const bool isError = message.kind == "Error";
    const std::string body =
        "[" + message.number + "] " + (message.kind == "Message" ? "message: " : "") + message.text;
    if (!message.hasPlace && message.number == "125" && !mainFile_.empty()) {
        message.file = mainFile_;
        message.line = std::max(mainLastLine_, 1u);
        message.hasPlace = true;
    } else if (!message.hasPlace) {
        return Emit(Format("%s %s", isError ? "error" : "warning", body.c_str()), isError);
    }
    if (IsMissingIncludeReport(message) && message.line > 1) {
        --message.line;
    }
    const std::string file = message.file == mainFile_ ? message.file : mapper_(message.file);
    return Emit(Format("%s:%u:%s %s", file.c_str(), message.line, isError ? "error" : "warning",
                       body.c_str()),
                isError);
}

std::optional<std::string> CMessageRewriter::Compose(const std::string& file, unsigned line,
                                                     const char* kind, const std::string& text) {
    const bool isError = std::string(kind) == "error";
    return Emit(Format("%s:%u:%s %s", file.c_str(), line, kind, text.c_str()), isError);
}

std::optional<std::string> CMessageRewriter::Emit(std::string line, bool isError) {
    if (!given_.insert(line).second) {
        return std::nullopt;
    }
    (isError ? errors_ : warnings_) += 1;
    return line;
}

} // namespace zelt::asmfe
