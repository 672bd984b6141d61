/*
 * Checks a settings table on a sample struct. Reading clamps numbers, leaves out or cuts over-long
 * text at UTF-8 boundaries, and notes each change. Writing follows table order with its layout
 * text and only the first line of a value. Defaults are applied in full, while a reset spares keys
 * marked KeptByReset.
 */
#include "common/settings/SettingsSchema.h"
#include "common/settings/SettingsText.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Each field starts at a marker value, so a test can tell which keys wrote to it.
struct Sample {
    int count = -1;
    int size = -1;
    std::string name = "unset";
    std::string font = "unset";
    std::vector<std::string> folders;
    int doubled = 0;
};

using Key = SettingsKey<Sample>;

constexpr Key kSampleKeys[] = {
    Key::Int("Count", &Sample::count, 12).Limits(0, 100).Before("; sample\r\n\r\n"),
    Key::Int("Size", &Sample::size, 4).KeptByReset(),
    Key::Text("Name", &Sample::name, "none").MaxBytes(8, OverLong::LeaveOut),
    Key::Text("Font", &Sample::font).MaxBytes(4, OverLong::Cut),
    Key::List("Folder", &Sample::folders).Before("\r\n"),
    Key::Custom(
        "Doubled",
        [](Sample& s, NoSettingsContext&, std::string_view, std::string_view value,
           SettingsNotes*) { s.doubled = SettingsInt(value) * 2; },
        [](const Sample& s, const NoSettingsContext&, const Key& key, SettingsWriter& out) {
            // Writes half the stored value, so reading the line back doubles it to the same
            // number.
            out.Line(key.name, s.doubled / 2);
        }),
};

// Reads `text` through the table as the files of the system do.
Sample ReadSample(std::string_view text, SettingsNotes* notes) {
    Sample sample;
    NoSettingsContext context;
    // A line whose key is not in the table, such as "Unknown", is skipped without a note.
    for (const SettingsLine& line : ParseSettingsText(text))
        if (const Key* key = FindSettingsKey(std::span<const Key>(kSampleKeys), line.key))
            ReadSettingsValue(*key, sample, context, line.key, line.value, notes);
    return sample;
}

std::string WriteSample(const Sample& sample) {
    SettingsWriter out(" = ");
    WriteSettingsKeys(std::span<const Key>(kSampleKeys), sample, NoSettingsContext{}, out);
    return out.Take();
}

TEST(SettingsSchema, ReadsEachTypeAndNotesWhatItChanged) {
    SettingsNotes notes;
    const Sample sample =
        ReadSample("count = 500\nNAME = far too long\nFont = \xE4\xB8\xAD\xE6\x96\x87\n"
                   "Folder = a\nFolder = b\nDoubled = 21\nUnknown = 3\n",
                   &notes);
    // Both of these hold: the lowercase key matched "Count", and 500 is clamped to the upper limit
    // of 100.
    EXPECT_EQ(sample.count, 100);
    EXPECT_EQ(sample.name, "unset");        // left out: the old value stays
    // The value is two 3-byte characters. A limit of 4 bytes keeps the first character, because
    // the second one would not fit whole.
    EXPECT_EQ(sample.font, "\xE4\xB8\xAD"); // cut before the sequence that would not fit
    EXPECT_EQ(sample.folders, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sample.doubled, 42);
    EXPECT_EQ(notes, (SettingsNotes{"Count = 500 is out of range; 100 is used",
                                    "NAME: a value of 12 bytes is left out",
                                    "Font: a value of 6 bytes is cut"}));
}

TEST(SettingsSchema, WritesInTableOrderWithLayoutAndSingleLineValues) {
    Sample sample;
    sample.count = 3;
    sample.size = 16;
    // Only "first" is written, so the embedded "Count = 99" can never turn into its own line.
    sample.name = "first\r\nCount = 99";
    sample.font = "mono";
    sample.folders = {"inc", "lib"};
    sample.doubled = 10;
    const std::string text = WriteSample(sample);
    EXPECT_EQ(text, "; sample\r\n\r\nCount = 3\r\nSize = 16\r\nName = first\r\nFont = mono\r\n"
                    "\r\nFolder = inc\r\nFolder = lib\r\nDoubled = 5\r\n");

    Sample back = ReadSample(text, nullptr);
    back.doubled = sample.doubled;
    // Reading the text back and writing it again gives the same text, layout lines included.
    EXPECT_EQ(WriteSample(back), text);
}

TEST(SettingsSchema, DefaultsAndResetKeepWhatIsKeptByReset) {
    Sample sample;
    // A full apply sets every default; Font has none, so it becomes empty.
    ApplySettingsDefaults(std::span<const Key>(kSampleKeys), sample, false);
    EXPECT_EQ(sample.count, 12);
    EXPECT_EQ(sample.size, 4);
    EXPECT_EQ(sample.name, "none");
    EXPECT_EQ(sample.font, "");

    sample.count = 1;
    sample.size = 2;
    // A reset restores Count but keeps Size, which is marked KeptByReset.
    ApplySettingsDefaults(std::span<const Key>(kSampleKeys), sample, true);
    EXPECT_EQ(sample.count, 12);
    EXPECT_EQ(sample.size, 2);
}

} // namespace
} // namespace zelt
