/*
 * Builds the numbered text table from the rows of TextTable.inc at compile time and rejects a
 * repeated id with a static_assert. On the first lookup it copies the rows into a vector sorted by
 * id, so Find can binary search it. The language is one atomic shared by all threads; it is read
 * from the environment on first use and changed only by SetCurrentLanguage. LoadText picks the
 * entry's text in that language and falls back to the other.
 */
#include "StringTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace zelt {
namespace {

// One row of the table; the pointers come from a constexpr array, so they are null or point to
// static storage.
struct StringEntry {
    int id;
    const char* english;
    const char* chinese;
};

// Each component keeps its texts in its own file; ids do not overlap.
constexpr StringEntry kEntries[] = {
#define ZELT_TEXT(id, name, english, chinese) {id, english, chinese},
#include "common/strings/TextTable.inc"
#undef ZELT_TEXT
    {0, "", ""} // keeps the table non-empty; id 0 is never looked up
};

// A number taken twice would show one component's text in another's place.
constexpr bool EveryIdOnce() {
    // Compares every pair at compile time. The id-0 row takes part, so a row numbered 0 in the
    // .inc also fails the assertion.
    for (size_t i = 0; i < std::size(kEntries); ++i)
        for (size_t j = i + 1; j < std::size(kEntries); ++j)
            if (kEntries[i].id == kEntries[j].id)
                return false;
    return true;
}
static_assert(EveryIdOnce(), "two rows of common/strings/*.inc share a number");

const std::vector<StringEntry>& SortedEntries() {
    // Built once, on the first call; function-local static initialisation is thread-safe. Example:
    // rows 12, 3 and the final 0 are stored as 0, 3, 12.
    static const std::vector<StringEntry> sorted = [] {
        std::vector<StringEntry> entries(std::begin(kEntries), std::end(kEntries));
        std::stable_sort(entries.begin(), entries.end(),
                         [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
        return entries;
    }();
    return sorted;
}

const StringEntry* Find(int id) {
    const auto& entries = SortedEntries();
    // lower_bound gives the first entry whose id is not below `id`. The equality test rejects ids
    // that are absent, and `id != 0` rejects the row that keeps the table non-empty. Example: 5 in
    // 0, 3, 12 lands on 12, which does not match, so the result is nullptr.
    const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const StringEntry& e, int key) { return e.id < key; });
    return (it != entries.end() && it->id == id && id != 0) ? &*it : nullptr;
}

std::atomic<int>& LanguageSetting() {
    // Read from the environment only once; later changes to the variables have no effect here.
    static std::atomic<int> language(static_cast<int>(LanguageFromEnvironment()));
    return language;
}

} // namespace

Language LanguageOfLocaleName(std::string_view localeName) {
    // The prefix test is case-sensitive: "zh_CN.UTF-8" gives Chinese; "zh_TW", "zh" and "zh_cn"
    // give English.
    return localeName.starts_with("zh_CN") ? Language::Chinese : Language::English;
}

Language LanguageFromEnvironment() {
    // The first variable with a non-empty value decides, even when that value names no known
    // locale (for example "C" gives English). An empty value is skipped.
    for (const char* variable : {kLanguageVariable, "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LanguageOfLocaleName(value);
    }
    return Language::English;
}

Language CurrentLanguage() {
    return static_cast<Language>(LanguageSetting().load());
}

void SetCurrentLanguage(Language language) {
    LanguageSetting().store(static_cast<int>(language));
}

const char* LoadText(int id) {
    return LoadText(id, CurrentLanguage());
}

const char* LoadText(int id, Language language) {
    const StringEntry* entry = Find(id);
    if (!entry)
        return "";
    const char* preferred = language == Language::Chinese ? entry->chinese : entry->english;
    const char* other = language == Language::Chinese ? entry->english : entry->chinese;
    // Example: Chinese is asked for, the row's Chinese text is "" and its English text is
    // "Cancel", so the result is "Cancel". A null in both places gives "".
    return (preferred && *preferred) ? preferred : (other ? other : "");
}

bool HasText(int id) {
    return Find(id) != nullptr;
}

} // namespace zelt
