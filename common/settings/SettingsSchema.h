// The keys of a settings file described once, as data: each key's name, its
// type (a number, a text, a list of texts, or a reader and writer of its
// own), its default, its limits and the layout text written before it.
// Reading and writing are both derived from one table, so a key cannot be
// read under one name and written under another, or written but never read.
//
// A table is an array of SettingsKey<Record, Context> in the order the file
// is written. Record is the object the values live in (reached through member
// pointers); Context is what the key's own reader or writer needs besides
// (the owner of a file section, for example); plain keys ignore it.
//
// Pure functions and constant data, any thread; no Qt.
#pragma once

#include "common/TextUtil.h"
#include "common/settings/SettingsValue.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// The range a number is clamped to while reading; the whole int range by
// default, which leaves every value as it was read.
struct IntLimits {
    int low = INT_MIN;
    int high = INT_MAX;
};

// What happens to a value longer than a key's byte limit.
enum class OverLong { Cut, LeaveOut };

// What reading clamped, cut or left out, one line each; may be absent.
using SettingsNotes = std::vector<std::string>;

// Builds the text of a settings file: the layout text and one line per key
// ("key<separator>value" and CR LF).
class SettingsWriter {
public:
    explicit SettingsWriter(std::string_view separator, size_t expectedBytes = 1024)
        : separator_(separator) {
        out_.reserve(expectedBytes);
    }

    void Text(std::string_view text) { out_ += text; }
    // The value up to its first line break: a value never makes a line of
    // its own.
    void Line(std::string_view key, std::string_view value) { RawLine(key, SingleLine(value)); }
    void Line(std::string_view key, int value) { RawLine(key, std::to_string(value)); }
    // The value as it stands; the caller made sure it holds no line break.
    void RawLine(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += separator_;
        out_ += value;
        out_ += "\r\n";
    }

    std::string Take() { return std::move(out_); }

private:
    std::string_view separator_;
    std::string out_;
};

struct NoSettingsContext {};

template <class Record, class Context = NoSettingsContext> struct SettingsKey {
    // `fileKey` is the key as the file spells it; `value` is already trimmed.
    using Reader = void (*)(Record&, Context&, std::string_view fileKey, std::string_view value,
                            SettingsNotes* notes);
    using Writer = void (*)(const Record&, const Context&, const SettingsKey&, SettingsWriter&);

    std::string_view name;
    int Record::*intMember = nullptr;
    std::string Record::*textMember = nullptr;
    std::vector<std::string> Record::*listMember = nullptr; // one line per item
    int intDefault = 0;
    std::string_view textDefault;
    IntLimits limits;
    size_t maxBytes = SIZE_MAX; // longer values are cut or left out before reading
    OverLong overLong = OverLong::LeaveOut;
    Reader read = nullptr;   // replaces the reading by type
    Writer write = nullptr;  // replaces the writing by type
    std::string_view before; // layout written before the key's lines
    bool keptByReset = false;

    static constexpr SettingsKey Int(std::string_view name, int Record::*member, int fallback = 0) {
        SettingsKey key;
        key.name = name;
        key.intMember = member;
        key.intDefault = fallback;
        return key;
    }
    static constexpr SettingsKey Text(std::string_view name, std::string Record::*member,
                                      std::string_view fallback = {}) {
        SettingsKey key;
        key.name = name;
        key.textMember = member;
        key.textDefault = fallback;
        return key;
    }
    static constexpr SettingsKey List(std::string_view name,
                                      std::vector<std::string> Record::*member) {
        SettingsKey key;
        key.name = name;
        key.listMember = member;
        return key;
    }
    // A key whose value is not one member: a repeated key filling a list of
    // records, a header, a value that depends on the context.
    static constexpr SettingsKey Custom(std::string_view name, Reader reader, Writer writer) {
        SettingsKey key;
        key.name = name;
        key.read = reader;
        key.write = writer;
        return key;
    }

    constexpr SettingsKey Limits(int low, int high) const {
        SettingsKey key = *this;
        key.limits = {low, high};
        return key;
    }
    constexpr SettingsKey MaxBytes(size_t bytes, OverLong handling) const {
        SettingsKey key = *this;
        key.maxBytes = bytes;
        key.overLong = handling;
        return key;
    }
    constexpr SettingsKey ReadBy(Reader reader) const {
        SettingsKey key = *this;
        key.read = reader;
        return key;
    }
    constexpr SettingsKey WriteBy(Writer writer) const {
        SettingsKey key = *this;
        key.write = writer;
        return key;
    }
    constexpr SettingsKey Before(std::string_view text) const {
        SettingsKey key = *this;
        key.before = text;
        return key;
    }
    constexpr SettingsKey KeptByReset() const {
        SettingsKey key = *this;
        key.keptByReset = true;
        return key;
    }
};

// `text` cut to at most `limit` bytes without splitting a UTF-8 sequence.
inline std::string_view CutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// `value` within `limits`; a value outside them is noted under `key`.
inline int ClampedSetting(std::string_view key, int value, IntLimits limits, SettingsNotes* notes) {
    const int clamped = std::clamp(value, limits.low, limits.high);
    if (clamped != value && notes)
        notes->push_back(Format("%.*s = %d is out of range; %d is used",
                                static_cast<int>(key.size()), key.data(), value, clamped));
    return clamped;
}

// Notes that a value of `key` was longer than its limit.
inline void NoteOverLong(std::string_view key, size_t bytes, OverLong handling,
                         SettingsNotes* notes) {
    if (notes)
        notes->push_back(Format("%.*s: a value of %zu bytes is %s", static_cast<int>(key.size()),
                                key.data(), bytes, handling == OverLong::Cut ? "cut" : "left out"));
}

// The key named `name` without regard to case, or null.
template <class Record, class Context>
const SettingsKey<Record, Context>*
FindSettingsKey(std::span<const SettingsKey<Record, Context>> keys, std::string_view name) {
    for (const auto& key : keys)
        if (EqualsIgnoreCase(key.name, name))
            return &key;
    return nullptr;
}

// Stores one value of `key` into `record` as the key's type reads it.
template <class Record, class Context>
void ReadSettingsValue(const SettingsKey<Record, Context>& key, Record& record, Context& context,
                       std::string_view fileKey, std::string_view value, SettingsNotes* notes) {
    if (value.size() > key.maxBytes) {
        NoteOverLong(fileKey, value.size(), key.overLong, notes);
        if (key.overLong == OverLong::LeaveOut)
            return;
        value = CutUtf8(value, key.maxBytes);
    }
    if (key.read)
        key.read(record, context, fileKey, value, notes);
    else if (key.intMember)
        record.*key.intMember = ClampedSetting(key.name, SettingsInt(value), key.limits, notes);
    else if (key.textMember)
        record.*key.textMember = value;
    else if (key.listMember)
        (record.*key.listMember).emplace_back(value);
}

// The defaults of every key with one; with `reset`, of those not kept by a
// reset only.
template <class Record, class Context>
void ApplySettingsDefaults(std::span<const SettingsKey<Record, Context>> keys, Record& record,
                           bool reset) {
    for (const auto& key : keys) {
        if (reset && key.keptByReset)
            continue;
        if (key.intMember)
            record.*key.intMember = key.intDefault;
        else if (key.textMember)
            record.*key.textMember = key.textDefault;
    }
}

// Every key of the table in order, each after its layout text.
template <class Record, class Context>
void WriteSettingsKeys(std::span<const SettingsKey<Record, Context>> keys, const Record& record,
                       const Context& context, SettingsWriter& out) {
    for (const auto& key : keys) {
        out.Text(key.before);
        if (key.write)
            key.write(record, context, key, out);
        else if (key.intMember)
            out.Line(key.name, record.*key.intMember);
        else if (key.textMember)
            out.Line(key.name, record.*key.textMember);
        else if (key.listMember)
            for (const std::string& item : record.*key.listMember)
                out.Line(key.name, item);
    }
}

} // namespace zelt
