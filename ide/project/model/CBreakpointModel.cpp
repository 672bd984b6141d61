/*
 * Keeps breakpoints as a map from stored path to a map of line to record. Each change finds its
 * map through Edit, which picks the stored spelling with KeyOf, and ends with Notify naming that
 * spelling. Listeners live in a shared map that subscriptions reach only through weak pointers, so
 * a subscription may end before or after the model.
 */
#include "ide/project/model/CBreakpointModel.h"

#include "common/TextUtil.h"
#include "ide/project/model/CProjectMan.h"

namespace zelt {

CBreakpointModel::CBreakpointModel(const CProjectMan* project)
    : project_(project), listeners_(std::make_shared<std::map<int, Listener>>()) {}

// Ends this subscription's own listener before taking the other's; the other is left with id -1
// and no map, so its destructor removes nothing.
CBreakpointModel::Subscription&
CBreakpointModel::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        End();
        listeners_ = std::move(other.listeners_);
        id_ = std::exchange(other.id_, -1);
    }
    return *this;
}

void CBreakpointModel::Subscription::End() {
    if (const auto listeners = listeners_.lock())
        listeners->erase(id_);
    listeners_.reset();
    id_ = -1;
}

CBreakpointModel::Subscription CBreakpointModel::Subscribe(Listener listener) {
    Subscription subscription;
    subscription.id_ = nextId_++;
    subscription.listeners_ = listeners_;
    listeners_->emplace(subscription.id_, std::move(listener));
    return subscription;
}

void CBreakpointModel::Notify(const std::string& key) const {
    // A copy: a listener may end its own or another's subscription.
    const auto listeners = *listeners_;
    // A listener ended earlier in this loop is still in the copy; the count check on the live map
    // skips it.
    for (const auto& [id, listener] : listeners)
        if (listeners_->count(id))
            listener(key);
}

// The stored spelling of `path`: as given when it is stored so (the file
// reader and writer, the project's own paths), else a project file's
// spelling in another letter case, else as given. Only the few paths with
// breakpoints are compared, so that a project of thousands of files loads
// and saves without comparing each file with every other.
std::string CBreakpointModel::KeyOf(std::string_view path) const {
    // Three steps: an exact stored key; else a stored key equal but for letter case that names a
    // project file, so "src/Main.asm" reaches breakpoints kept under "SRC/main.asm"; else the
    // project's spelling of the file, or the text given.
    const std::string given(path);
    if (byPath_.count(given) || !project_)
        return given;
    for (const auto& [key, lines] : byPath_)
        if (EqualsIgnoreCase(key, path) && project_->FindFile(key))
            return key;
    const ProjectFile* entry = project_->FindFile(path);
    return entry ? entry->Path : given;
}

CBreakpointModel::Lines* CBreakpointModel::Edit(std::string_view path, bool create) {
    const std::string key = KeyOf(path);
    const auto found = byPath_.find(key);
    if (found != byPath_.end())
        return &found->second;
    // With `create` a new empty map is stored under the spelling KeyOf chose; without it an
    // unknown path gives null and the callers change nothing.
    return create ? &byPath_[key] : nullptr;
}

const CBreakpointModel::Lines& CBreakpointModel::Of(std::string_view path) const {
    static const Lines kNone;
    const auto exact = byPath_.find(std::string(path));
    if (exact != byPath_.end())
        return exact->second;
    // Unlike Edit, an unmatched path never makes an entry; it gets the shared empty map, valid for
    // the life of the program.
    if (!project_)
        return kNone;
    for (const auto& [key, lines] : byPath_)
        if (EqualsIgnoreCase(key, path) && project_->FindFile(key))
            return lines;
    return kNone;
}

const BreakpointRecord* CBreakpointModel::Find(std::string_view path, int line) const {
    const Lines& lines = Of(path);
    const auto found = lines.find(line);
    return found != lines.end() ? &found->second : nullptr;
}

std::vector<std::string> CBreakpointModel::Paths() const {
    std::vector<std::string> paths;
    // Maps emptied by Remove, RemoveAll, Toggle or MoveLines stay stored; they are left out here.
    for (const auto& [path, lines] : byPath_)
        if (!lines.empty())
            paths.push_back(path);
    return paths;
}

void CBreakpointModel::Toggle(std::string_view path, int line) {
    if (line < 0)
        return;
    Lines& lines = *Edit(path, true);
    const auto found = lines.find(line);
    if (found == lines.end()) {
        BreakpointRecord record;
        record.line = line;
        record.enabled = 1;
        lines[line] = record;
    } else if (found->second.enabled) {
        found->second.enabled = 0;
    } else {
        lines.erase(found);
    }
    Notify(KeyOf(path));
}

void CBreakpointModel::Put(std::string_view path, BreakpointRecord record) {
    if (record.line < 0)
        return;
    // The path is stored as given, without KeyOf, and listeners are told even when the record
    // equals the stored one.
    const std::string key(path);
    byPath_[key][record.line] = record;
    Notify(key);
}

bool CBreakpointModel::SetEnabled(std::string_view path, int line, bool enabled) {
    Lines* lines = Edit(path, false);
    const auto found = lines ? lines->find(line) : Lines::iterator();
    if (!lines || found == lines->end())
        return false;
    if (found->second.enabled != (enabled ? 1 : 0)) {
        found->second.enabled = enabled ? 1 : 0;
        Notify(KeyOf(path));
    }
    return true;
}

bool CBreakpointModel::SetHitCount(std::string_view path, int line, int hitCount) {
    if (hitCount < kMinHitCount || hitCount > kMaxHitCount)
        return false;
    Lines* lines = Edit(path, false);
    const auto found = lines ? lines->find(line) : Lines::iterator();
    if (!lines || found == lines->end())
        return false;
    if (found->second.hitCount != hitCount) {
        found->second.hitCount = hitCount;
        Notify(KeyOf(path));
    }
    return true;
}

void CBreakpointModel::SetAllEnabled(std::string_view path, bool enabled) {
    Lines* lines = Edit(path, false);
    if (!lines)
        return;
    bool changed = false;
    for (auto& [line, record] : *lines) {
        // Every record is set, but one notification follows only when at least one flag differed.
        changed = changed || record.enabled != (enabled ? 1 : 0);
        record.enabled = enabled ? 1 : 0;
    }
    if (changed)
        Notify(KeyOf(path));
}

void CBreakpointModel::Remove(std::string_view path, int line) {
    Lines* lines = Edit(path, false);
    if (lines && lines->erase(line) > 0)
        Notify(KeyOf(path));
}

void CBreakpointModel::RemoveAll(std::string_view path) {
    Lines* lines = Edit(path, false);
    if (!lines || lines->empty())
        return;
    lines->clear();
    Notify(KeyOf(path));
}

void CBreakpointModel::Replace(std::string_view path, const Lines& lines) {
    Lines& stored = *Edit(path, true);
    // Edit creates the entry first, so giving an empty map for a path without breakpoints stores
    // an empty map and tells no one.
    if (stored == lines)
        return;
    stored = lines;
    Notify(KeyOf(path));
}

void CBreakpointModel::MoveLines(std::string_view path,
                                 const std::vector<std::pair<int, int>>& moves) {
    Lines* lines = Edit(path, false);
    if (!lines)
        return;
    const std::map<int, int> to(moves.begin(), moves.end());
    Lines result;
    // In the order of the old lines, so that of two on one line the first stays.
    for (const auto& [line, record] : *lines) {
        const auto move = to.find(line);
        const int now = move != to.end() ? move->second : line;
        if (now < 0 || result.count(now))
            continue;
        result[now] = record;
        result[now].line = now;
    }
    if (result == *lines)
        return;
    *lines = std::move(result);
    Notify(KeyOf(path));
}

void CBreakpointModel::Forget(const std::function<bool(const std::string& path)>& keep) {
    bool changed = false;
    for (auto it = byPath_.begin(); it != byPath_.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        // The path is erased even when its map is empty, but only a refused path that held
        // breakpoints causes the one empty-path notification.
        changed = changed || !it->second.empty();
        it = byPath_.erase(it);
    }
    if (changed)
        Notify(std::string());
}

} // namespace zelt
