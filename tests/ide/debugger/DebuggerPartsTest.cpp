// The debugger's parts on their own: value texts in the four bases, typed
// values read back, the watch file, ASC data lines, and the Breakpoints
// dialog on a project's maps.
#include "ide/debugger/CBreakpointsDialog.h"
#include "ide/debugger/MemoryTransfer.h"
#include "ide/debugger/ValueFormat.h"
#include "ide/debugger/WatchFile.h"
#include "ide/project/model/CProjectMan.h"
#include "tests/FileWitness.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Each case is value, bit width, base and the expected text; the width cuts and signs the value,
// so 0xA5 in 8 bits reads in decimal as 165 - 256 = -91, and 0x1A5 in 8 bits loses its ninth bit
// and shows "A5".
TEST(ValueFormatTest, BytesInTheFourBases) {
    struct Case {
        uint32_t value;
        int width;
        DisplayBase base;
        const char* text;
    };
    // Width 0 keeps every bit and pads hex to at least four digits: 0x21 gives "0021", while
    // 0x12345 keeps its five. Binary and octal pad to cover the width, so 0x3 in 8 bits shows as
    // "003".
    const Case cases[] = {
        {0xA5, 8, kBaseBinary, "10100101"}, {0xA5, 8, kBaseDecimal, "-91"},
        {0xA5, 8, kBaseHex, "A5"},          {0xA5, 8, kBaseOctal, "245"},
        {0x05, 8, kBaseBinary, "00000101"}, {0x7F, 8, kBaseDecimal, "127"},
        {0x1A5, 8, kBaseHex, "A5"},         {0x21, 0, kBaseHex, "0021"},
        {0x12345, 0, kBaseHex, "12345"},    {0x3, 8, kBaseOctal, "003"},
    };
    // The streamed value and base name the failing case, since the cases share one loop.
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.width, c.base), QLatin1String(c.text))
            << c.value << " base " << c.base;
}

// Reading stops at the first character outside the base, as strtoul does: "12G" gives 0x12 and
// binary "1012" gives 5. Without allowed prefixes, "0x5a" reads only its leading "0". Empty text
// gives 0.
TEST(ValueFormatTest, TypedValuesReadLikeStrtoul) {
    struct Case {
        const char* text;
        DisplayBase base;
        ValuePrefixes prefixes;
        int64_t value;
    };
    const Case cases[] = {
        {"1FF", kBaseHex, ValuePrefixes::None, 0x1FF},
        {"0x5a", kBaseHex, ValuePrefixes::Allowed, 0x5A},
        {"0x5a", kBaseHex, ValuePrefixes::None, 0},
        {"b101", kBaseBinary, ValuePrefixes::Allowed, 5},
        {"1012", kBaseBinary, ValuePrefixes::None, 5},
        {"O17", kBaseOctal, ValuePrefixes::Allowed, 15},
        {"-91", kBaseDecimal, ValuePrefixes::None, -91},
        {"", kBaseHex, ValuePrefixes::None, 0},
        {"12G", kBaseHex, ValuePrefixes::None, 0x12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseValue(QLatin1String(c.text), c.base, c.prefixes), c.value) << c.text;
    // Masking the parsed -91 to 8 bits gives back 0xA5, so typing the decimal text shown for a
    // byte stores the same byte.
    EXPECT_EQ(ParseValue(QStringLiteral("-91"), kBaseDecimal, ValuePrefixes::None) & 0xFF, 0xA5);
    // The minus sign is accepted only as a decimal value character here; digits beyond the base
    // are refused.
    EXPECT_TRUE(IsValueCharacter(QLatin1Char('-'), kBaseDecimal));
    EXPECT_FALSE(IsValueCharacter(QLatin1Char('8'), kBaseOctal));
    EXPECT_FALSE(IsValueCharacter(QLatin1Char('2'), kBaseBinary));
    EXPECT_TRUE(IsValueCharacter(QLatin1Char('f'), kBaseHex));
}

// The signature line leads; CRLF endings are read, blank lines skipped and spaces around a name
// trimmed. A signature with an extra ';' still counts, and a later line with a foreign signature
// ends the list.
TEST(WatchFileTest, NamesUntilAForeignSignature) {
    EXPECT_EQ(ParseWatchText(";ZELTMicroWatch\r\nCOUNT\r\n\r\n  COUNT + 2 \nWREG\n"),
              (std::vector<std::string>{"COUNT", "COUNT + 2", "WREG"}));
    EXPECT_EQ(ParseWatchText(";;ZELTMicroWatch\nA\n;Other\nB\n"), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(ParseWatchText("").empty());

    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/ZELTMicroWatch.ini";
    // The written file is the signature line, then one name per line, each ending in a bare
    // newline.
    ASSERT_TRUE(WriteWatchFile(path, {"TICKS", "SECONDS"}, nullptr));
    EXPECT_EQ(test::ReadText(QString::fromStdString(path)),
              QByteArray(";ZELTMicroWatch\nTICKS\nSECONDS\n"));
    ASSERT_TRUE(WriteWatchFile(path, {}, nullptr)); // an empty list keeps the old file
    EXPECT_EQ(ReadWatchFile(path), (std::vector<std::string>{"TICKS", "SECONDS"}));
    // With write permission removed, writing in place would fail; the witness, taken before the
    // write, lets ReplacedWhole check that the file was swapped as a whole.
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner);
    const zelt::test::FileWitness witness(path);
    ASSERT_TRUE(WriteWatchFile(path, {"PATTERN"}, nullptr)) << "a read-only file is replaced";
    EXPECT_EQ(ReadWatchFile(path), (std::vector<std::string>{"PATTERN"}));
    EXPECT_TRUE(witness.ReplacedWhole());
    // A list no one typed is not read, and an empty pane leaves it as it is.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path), 100 << 20));
    // 100 << 20 is 104857600 bytes, far beyond any typed list. /dev/zero, which never ends, also
    // reads as no names.
    EXPECT_TRUE(ReadWatchFile(path).empty());
    EXPECT_TRUE(ReadWatchFile("/dev/zero").empty());
}

// Comments after "//" or ";" are dropped, text is trimmed and empty lines are skipped, so "@0020 ;
// start" becomes "@0020".
TEST(MemoryTransferTest, AscDataLinesAndDumpAppends) {
    EXPECT_EQ(AscDataLines("// head\r\n@0020 ; start\r\n  A5 //x\r\n\r\n;only\n7f"),
              (std::vector<std::string>{"@0020", "A5", "7f"}));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/dump.txt");
    // Each call appends a block: a blank CRLF line, a "//Begin address=" header, the address as
    // four hex digits after '@', then one uppercase byte per line. The second call adds a block
    // and keeps the first.
    ASSERT_TRUE(AppendMemoryDump(path, 0x100, {0x01, 0xAB}));
    ASSERT_TRUE(AppendMemoryDump(path, 0x100, {0x02}));
    EXPECT_EQ(test::ReadText(path), QByteArray("\r\n//Begin address=0x100.\r\n@0100\r\n01\r\nAB\r\n"
                                               "\r\n//Begin address=0x100.\r\n@0100\r\n02\r\n"));
    EXPECT_FALSE(AppendMemoryDump(dir.path() + QStringLiteral("/no/such/folder/dump.txt"), 0, {1}));
}

class BreakpointsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        for (const char* name : {"/a.asm", "/b.asm"}) {
            ProjectFile* file = project_.AddFile(dir_.path().toStdString() + name);
            for (int line : {3, 9}) {
                BreakpointRecord record;
                record.line = line;
                record.enabled = 1;
                project_.Breakpoints().Put(file->Path, record);
            }
        }
    }
    // The breakpoint map of the project's i-th file, keyed by 0-based line.
    const CBreakpointModel::Lines& File(int i) {
        return project_.Breakpoints().Of(project_.Files()[i]->Path);
    }

    QTemporaryDir dir_;
    CProjectMan project_;
};

TEST_F(BreakpointsDialogTest, ListsEditsAndDeletes) {
    CBreakpointsDialog dialog(project_);
    QTreeWidget* tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    ASSERT_EQ(first->childCount(), 2);
    // The number after "Breakpoint Number=" is the hit count: a new record has 1, and after
    // SetHitCount("3") the same item reads 3.
    EXPECT_EQ(first->child(0)->text(0), QStringLiteral("Line Number: 4,  Breakpoint Number=1"));
    EXPECT_FALSE(dialog.Button(QStringLiteral("Delete"))->isEnabled()) << "nothing selected";
    EXPECT_FALSE(dialog.HitCountEdit()->isEnabled());

    // Hit count: 0 is refused, 3 is stored and shown.
    tree->setCurrentItem(first->child(1));
    EXPECT_TRUE(dialog.HitCountEdit()->isEnabled());
    EXPECT_FALSE(dialog.SetHitCount(QStringLiteral("0")));
    EXPECT_EQ(File(0).at(9).hitCount, 1);
    EXPECT_TRUE(dialog.SetHitCount(QStringLiteral("3")));
    EXPECT_EQ(File(0).at(9).hitCount, 3);
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("Line Number: 10,  Breakpoint Number=3"));
    // The upper limit is checked as well: a count of a million is refused.
    EXPECT_FALSE(dialog.SetHitCount(QStringLiteral("1000000")));

    // Unchecking a file item disables every breakpoint under it.
    first->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(File(0).at(3).enabled, 0);
    EXPECT_EQ(File(0).at(9).enabled, 0);
    dialog.EnableAll(true);
    EXPECT_EQ(File(0).at(9).enabled, 1);

    // Deleting a file item empties that file's map.
    tree->setCurrentItem(tree->topLevelItem(1));
    dialog.DeleteSelected();
    EXPECT_TRUE(File(1).empty());
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(dialog.Changed());

    // Remove All asks first.
    test::AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(dialog.RemoveAll());
    EXPECT_EQ(File(0).size(), 2u);
    test::AnswerNextMessageBox(QMessageBox::Ok);
    EXPECT_TRUE(dialog.RemoveAll());
    EXPECT_TRUE(File(0).empty());
}

TEST_F(BreakpointsDialogTest, FollowsChangesMadeElsewhereKeepingTheSelection) {
    CBreakpointsDialog dialog(project_);
    QTreeWidget* tree = dialog.Tree();
    tree->setCurrentItem(tree->topLevelItem(1)->child(1));
    const std::string second = project_.Files()[1]->Path;
    project_.Breakpoints().Toggle(second, 9); // an editor disables it
    project_.Breakpoints().Toggle(second, 5); // and sets another
    QTreeWidgetItem* file = tree->topLevelItem(1);
    ASSERT_EQ(file->childCount(), 3);
    EXPECT_EQ(file->child(1)->text(0), QStringLiteral("Line Number: 6,  Breakpoint Number=1"));
    EXPECT_EQ(file->child(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree->currentItem(), file->child(2));
    project_.Breakpoints().RemoveAll(project_.Files()[0]->Path);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // The item keeps its 0-based line under Qt::UserRole + 2, so after the first file's item goes
    // away the selection is still the line-9 breakpoint.
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole + 2).toInt(), 9);
}

} // namespace
} // namespace zelt
