// CBreakpointModel: the one store of breakpoints, by source path and 0-based
// line. The editor draws its breakpoint markers from it and sends the user's
// toggles and its lines' moves to it; the breakpoint dialog and the debug
// session watch it; the project file reads and writes the breakpoints of the
// project's files through it. A path outside the project keeps its
// breakpoints here as well while its document is open (they are neither
// saved nor sent to the target).
//
// Ownership and threads: CProjectMan owns the one instance (it exists with
// or without an open project); listeners are told after each change, with
// the path that changed or an empty path for "every file". A Subscription
// ends its listener when it goes, and outliving the model is harmless. GUI
// thread only.
#pragma once

#include "ide/project/model/BreakpointRecord.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelt {

class CProjectMan;

class CBreakpointModel {
public:
    using Lines = std::map<int, BreakpointRecord>; // 0-based line -> breakpoint
    using Listener = std::function<void(const std::string& path)>;

    // `project` (may be null) names the paths as its file list spells them,
    // so that a document finds its file's breakpoints whatever the letter case.
    explicit CBreakpointModel(const CProjectMan* project = nullptr);

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription() { End(); }
        void End();

    private:
        friend class CBreakpointModel;
        std::weak_ptr<std::map<int, Listener>> listeners_;
        int id_ = -1;
    };
    [[nodiscard]] Subscription Subscribe(Listener listener);

    // The breakpoints of `path` (an empty map when it has none).
    const Lines& Of(std::string_view path) const;
    const BreakpointRecord* Find(std::string_view path, int line) const;
    // Every path with at least one breakpoint.
    std::vector<std::string> Paths() const;

    // None -> enabled -> disabled -> none, as F9 and the margin cycle it.
    void Toggle(std::string_view path, int line);
    // Adds or replaces the breakpoint at record.line; `path` spelled as it is
    // stored (the file reader gives the project's own spelling).
    void Put(std::string_view path, BreakpointRecord record);
    // False when there is no breakpoint at `line` or the count is outside
    // kMinHitCount..kMaxHitCount.
    bool SetEnabled(std::string_view path, int line, bool enabled);
    bool SetHitCount(std::string_view path, int line, int hitCount);
    void SetAllEnabled(std::string_view path, bool enabled);
    void Remove(std::string_view path, int line);
    void RemoveAll(std::string_view path);
    // Replaces the breakpoints of `path` (a document saved under a new name).
    void Replace(std::string_view path, const Lines& lines);
    // The lines moved as the text was edited: each (old, new) pair moves the
    // breakpoint of `old` to `new`; a negative `new` removes it; when two land
    // on one line the first of them stays. Breakpoints not named stay.
    void MoveLines(std::string_view path, const std::vector<std::pair<int, int>>& moves);
    // Forgets every breakpoint of every path that `keep` refuses, telling
    // the listeners "every file" once (the project was closed).
    void Forget(const std::function<bool(const std::string& path)>& keep);

private:
    std::string KeyOf(std::string_view path) const;
    Lines* Edit(std::string_view path, bool create);
    void Notify(const std::string& key) const;

    const CProjectMan* project_;
    std::map<std::string, Lines> byPath_;
    std::shared_ptr<std::map<int, Listener>> listeners_;
    int nextId_ = 0;
};

} // namespace zelt
