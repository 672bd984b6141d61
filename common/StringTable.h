// The numbered string table shared by the IDE and the debug driver: every
// numbered text exists in English and in Simplified Chinese. The language
// follows the locale (zh_CN gives Chinese; zh_TW, zh_HK, zh_SG, zh_MO and all
// others give English) unless a program sets it.
#pragma once

#include "common/TextIds.h"

#include <string_view>

namespace zelt {

enum class Language { English, Chinese };

// Language of a locale name such as "zh_CN.UTF-8" or "en_US".
Language LanguageOfLocaleName(std::string_view localeName);

// The variable through which the IDE hands its interface language to the
// libraries it loads, which keep string tables of their own ("zh_CN" or "en").
inline constexpr const char* kLanguageVariable = "ZELTM16_LANGUAGE";

// Language of the process: the IDE's choice in kLanguageVariable when set,
// else the locale from LC_ALL, LC_MESSAGES and LANG in that order.
Language LanguageFromEnvironment();

// The language used by LoadText; initially LanguageFromEnvironment().
Language CurrentLanguage();
void SetCurrentLanguage(Language language);

// Text of `id` (a text::TextId, or a number a peer passed) in the current or
// the given language; "" when the table has no such id. A Chinese-only text
// is returned for English too, and an English-only one for Chinese.
const char* LoadText(int id);
const char* LoadText(int id, Language language);

// True when the table holds `id`.
bool HasText(int id);

} // namespace zelt
