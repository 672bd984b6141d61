/*
 * Modal dialog that edits the project's assembler options. The constructor loads the include list,
 * defines, output name, message level and memory-dump flag from the project. accept refuses an
 * output name the project file could not keep. Otherwise it writes all five values back and
 * closes; Cancel leaves the project untouched. Include and Define appear as ";"-joined text and
 * are split back into lists with SplitList. Select Path appends a chosen folder after the same
 * storability check.
 */
#include "ide/project/ui/CBuildSettings.h"

#include "common/StringTable.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/ui/CMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelt {
namespace {

QString LocalText(int id) {
    return QString::fromUtf8(LoadText(id));
}

// Why `value` cannot be kept in the project file, in the interface
// language; "" when it can.
QString ValueRefusal(const QString& value) {
    // A problem other than a semicolon or a line break is reported with the edge-blank reason.
    const StoredTextProblem problem = SettingsValueProblem(value.toStdString());
    if (problem == StoredTextProblem::None)
        return QString();
    const int reasonId = problem == StoredTextProblem::Semicolon   ? text::NameHoldsSemicolon
                         : problem == StoredTextProblem::LineBreak ? text::NameHoldsLineBreak
                                                                   : text::NameHasEdgeBlank;
    QString text = LocalText(text::NameNotStorable);
    // The first "%s" takes the refused value, and the next "%s" takes the reason text.
    text.replace(text.indexOf(QStringLiteral("%s")), 2, value);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, LocalText(reasonId));
    return text;
}

} // namespace

CBuildSettings::CBuildSettings(CProjectMan& project, QWidget* parent)
    : QDialog(parent), project_(project), include_(new QLineEdit), macro_(new QLineEdit),
      output_(new QLineEdit), level_(new QComboBox), memDump_(new QCheckBox(tr("&Memory Dump"))) {
    setWindowTitle(tr("Assembly Setting"));
    level_->addItems({QStringLiteral("w0"), QStringLiteral("w1"), QStringLiteral("w2")});
    // A stored level outside 0..2 is clamped for display, so 5 shows as "w2". Pressing OK then
    // writes 2 back to the project.
    level_->setCurrentIndex(qBound(0, project.MessageLevel, 2));
    output_->setMaxLength(kMaxOutputNameLength);
    output_->setText(QString::fromStdString(project.OutputName()));
    memDump_->setChecked(project.MemDump != 0);
    include_->setText(JoinList(project.Include));
    macro_->setText(JoinList(project.Define));
    // textEdited fires only for user edits, not for setText, so the setText below does not trigger
    // this handler again. Typing "out\x" leaves "outx", with the cursor moved to the end.
    connect(output_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.contains(QLatin1Char('\\')))
            return;
        output_->setText(QString(text).remove(QLatin1Char('\\')));
        output_->setCursorPosition(output_->text().size());
    });

    auto* select = new QPushButton(tr("Select Path(&S)..."));
    connect(select, &QPushButton::clicked, this, &CBuildSettings::SelectPath);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->addWidget(
        new QLabel(tr("Include Path(Multiple paths between intervals with a semicolon):")), 0, 0);
    grid->addWidget(select, 0, 1);
    grid->addWidget(include_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Macro(Multiple Macro between intervals with a semicolon):")), 2,
                    0, 1, 2);
    grid->addWidget(macro_, 3, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Output File Name(If not specify,default ):")), 4, 0, 1, 2);
    grid->addWidget(output_, 5, 0, 1, 2);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(tr("Assembly message level:")));
    levelRow->addWidget(level_);
    levelRow->addSpacing(24);
    levelRow->addWidget(memDump_);
    levelRow->addStretch();
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(tr("OK(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBuildSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(levelRow);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

std::vector<std::string> CBuildSettings::SplitList(const QString& text) {
    std::vector<std::string> items;
    // The appended ";" makes the last item end in a separator too. For "a ; b;;c " the items are
    // "a", "b" and "c": blanks at each end are dropped, and the empty item between ";;" is
    // skipped. Empty text gives an empty list.
    QString rest = text + QLatin1Char(';');
    int separator;
    while ((separator = rest.indexOf(QLatin1Char(';'))) >= 0) {
        QString item = rest.left(separator);
        while (!item.isEmpty() && item.back().isSpace())
            item.chop(1);
        if (!item.isEmpty())
            items.push_back(item.toStdString());
        rest = rest.mid(separator + 1);
        int start = 0;
        while (start < rest.size() && rest[start].isSpace())
            ++start;
        rest = rest.mid(start);
    }
    return items;
}

// Each item is followed by ";", so {"a","b"} gives "a;b;". SplitList reads this back as the same
// list because the empty item after the final ";" is skipped.
QString CBuildSettings::JoinList(const std::vector<std::string>& items) {
    QString text;
    for (const std::string& item : items)
        text += QString::fromStdString(item) + QLatin1Char(';');
    return text;
}

void CBuildSettings::AppendIncludeFolder(const QString& folder) {
    // The list is ";"-separated: such a folder would come back as two.
    if (const QString refusal = ValueRefusal(folder); !refusal.isEmpty()) {
        CMessageBox::Show(this, refusal, QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    QString text = include_->text();
    // A separator is added only when the field holds text that does not already end in ";". This
    // avoids an empty item and also avoids gluing the new folder onto the previous one.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    include_->setText(text + folder);
}

void CBuildSettings::SelectPath() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QString::fromUtf8(LoadText(text::SelectPath)),
                                          QString::fromStdString(project_.ProjectDirectory()));
    // An empty result means the user cancelled, so nothing is appended.
    if (!folder.isEmpty())
        AppendIncludeFolder(folder);
}

void CBuildSettings::accept() {
    // The name is trimmed before the check, so blanks at its ends are removed rather than refused.
    const QString output = output_->text().trimmed();
    // A name the project file would cut is refused here, while the user can
    // still mend it, rather than lost at the next opening.
    if (const QString refusal = ValueRefusal(output); !refusal.isEmpty()) {
        CMessageBox::Show(this, refusal, QString(), QMessageBox::Ok, QMessageBox::Warning);
        output_->setFocus();
        return;
    }
    // No project value is changed until the output name passes the check, so a refusal leaves
    // every field of the project as it was.
    project_.SetOutputName(output.toStdString());
    project_.MessageLevel = level_->currentIndex();
    project_.MemDump = memDump_->isChecked() ? 1 : 0;
    project_.Include = SplitList(include_->text());
    project_.Define = SplitList(macro_->text());
    QDialog::accept();
}

} // namespace zelt
