/*
 * Builds the Find or Replace dialog, whose fields mirror the program-wide CFindState. The
 * constructor seeds the check boxes from that state, and every later edit of a field, box or scope
 * calls ReadOptions, which writes the whole dialog back into it. Each button first refreshes the
 * state and pushes the current texts into their combo-box histories. It then hands the search to
 * CFindState with the view that the activeView callback gives at that moment. The Replace widgets
 * exist only in Replace mode; in Find mode their pointers stay null and every use checks them.
 */
#include "ide/editor/CFindDialog.h"

#include "common/StringTable.h"
#include "ide/editor/CFindState.h"
#include "ide/editor/CSView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelt {
namespace {

// Most entries a find or replacement history keeps; Remember drops the oldest beyond this.
constexpr int kHistoryLength = 16;

// An editable combo box whose typed text is not added to the list on Enter, so Remember alone
// decides the history and its order.
QComboBox* MakeTextBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(260);
    return box;
}

} // namespace

CFindDialog::CFindDialog(Mode mode, std::function<CSView*()> activeView, QWidget* parent)
    : QDialog(parent), mode_(mode), activeView_(std::move(activeView)) {
    setObjectName(mode == Mode::Find ? QStringLiteral("FindDialog")
                                     : QStringLiteral("ReplaceDialog"));
    setModal(false);
    findLabel_ = new QLabel(this);
    findEdit_ = MakeTextBox(this);
    findLabel_->setBuddy(findEdit_);
    // Only Replace mode gets a replacement field; replaceLabel_ and replaceEdit_ stay null
    // otherwise, which the layout, the signal connections and ReadOptions test.
    if (mode == Mode::Replace) {
        replaceLabel_ = new QLabel(this);
        replaceEdit_ = MakeTextBox(this);
        replaceLabel_->setBuddy(replaceEdit_);
    }
    scopeLabel_ = new QLabel(this);
    scope_ = new QComboBox(this);
    // Two empty entries, index 0 the current document and index 1 all open documents as in
    // CFindState::Scope; RetranslateUi gives them their text.
    scope_->addItems({QString(), QString()});
    scopeLabel_->setBuddy(scope_);
    optionsLabel_ = new QLabel(this);
    wholeWord_ = new QCheckBox(this);
    matchCase_ = new QCheckBox(this);
    regularExpression_ = new QCheckBox(this);
    searchUp_ = new QCheckBox(this);
    loop_ = new QCheckBox(this);
    findNext_ = new QPushButton(this);
    // Enter in the dialog runs Find Next.
    findNext_->setDefault(true);
    if (mode == Mode::Replace) {
        replace_ = new QPushButton(this);
        replaceAll_ = new QPushButton(this);
    }
    cancel_ = new QPushButton(this);
    status_ = new QLabel(this);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel_, 0, 0);
    fields->addWidget(findEdit_, 0, 1);
    if (replaceEdit_) {
        fields->addWidget(replaceLabel_, 1, 0);
        fields->addWidget(replaceEdit_, 1, 1);
    }
    fields->addWidget(scopeLabel_, 2, 0);
    fields->addWidget(scope_, 2, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(optionsLabel_);
    for (QCheckBox* box : {wholeWord_, matchCase_, regularExpression_, searchUp_, loop_})
        options->addWidget(box);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(status_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    if (replace_) {
        buttons->addWidget(replace_);
        buttons->addWidget(replaceAll_);
    }
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The boxes are set from the state before their toggled signals are connected; connected
    // first, the first change would run ReadOptions and overwrite the saved find text with the
    // still empty edit field.
    const CFindState& state = CFindState::Current();
    wholeWord_->setChecked(state.wholeWord);
    matchCase_->setChecked(state.matchCase);
    regularExpression_->setChecked(state.regularExpression);
    searchUp_->setChecked(state.searchUp);
    loop_->setChecked(state.loop);
    for (QCheckBox* box : {wholeWord_, matchCase_, regularExpression_, searchUp_, loop_})
        connect(box, &QCheckBox::toggled, this, &CFindDialog::ReadOptions);
    connect(scope_, &QComboBox::currentIndexChanged, this, &CFindDialog::ReadOptions);
    connect(findEdit_, &QComboBox::editTextChanged, this, &CFindDialog::ReadOptions);
    if (replaceEdit_)
        connect(replaceEdit_, &QComboBox::editTextChanged, this, &CFindDialog::ReadOptions);
    connect(findNext_, &QPushButton::clicked, this, &CFindDialog::OnFindNext);
    if (replace_) {
        connect(replace_, &QPushButton::clicked, this, &CFindDialog::OnReplace);
        connect(replaceAll_, &QPushButton::clicked, this, &CFindDialog::OnReplaceAll);
    }
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    RetranslateUi();
}

void CFindDialog::RetranslateUi() {
    const bool replace = mode_ == Mode::Replace;
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    findLabel_->setText(replace ? tr("Fi&nd what:") : tr("Find What:"));
    if (replaceLabel_)
        replaceLabel_->setText(tr("Re&place with:"));
    scopeLabel_->setText(tr("Lookup range:"));
    // The scope names are read from the program's string table, not from tr.
    scope_->setItemText(0, QString::fromUtf8(LoadText(text::ScopeCurrentDocument)));
    scope_->setItemText(1, QString::fromUtf8(LoadText(text::ScopeAllOpenDocuments)));
    optionsLabel_->setText(tr("Find options:"));
    wholeWord_->setText(tr("Match &whole word only(&W)"));
    matchCase_->setText(tr("Match &case(&C)"));
    regularExpression_->setText(tr("Regular &expression(&E)"));
    searchUp_->setText(tr("Search up(&U)"));
    loop_->setText(tr("Loop lookup(&D)"));
    findNext_->setText(tr("&Find Next(&F)"));
    if (replace_) {
        replace_->setText(tr("&Replace(&R)"));
        replaceAll_->setText(tr("Replace &All(&A)"));
    }
    cancel_->setText(tr("Cancel(&X)"));

    findEdit_->setAccessibleName(tr("Text to find"));
    if (replaceEdit_)
        replaceEdit_->setAccessibleName(tr("Replacement text"));
    scope_->setAccessibleName(tr("Lookup range"));
    status_->setAccessibleName(tr("Search status"));
    // Accessible names are the visible labels without mnemonic marks, e.g. "Match &case(&C)"
    // becomes "Match case(C)".
    for (QCheckBox* box : {wholeWord_, matchCase_, regularExpression_, searchUp_, loop_})
        box->setAccessibleName(box->text().remove(QLatin1Char('&')));
    // replace_ and replaceAll_ are null in Find mode, hence the check.
    for (QPushButton* button : {findNext_, replace_, replaceAll_, cancel_})
        if (button)
            button->setAccessibleName(button->text().remove(QLatin1Char('&')));
}

void CFindDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

// A selection is taken only when it is non-empty and on one line; otherwise the field keeps what
// it shows, and only an empty field gets the last find text from the state.
void CFindDialog::Start(const QString& text) {
    if (!text.isEmpty() && !text.contains(QLatin1Char('\n')))
        findEdit_->setEditText(text);
    else if (findEdit_->currentText().isEmpty())
        findEdit_->setEditText(CFindState::Current().findText);
    // Each start resets the scope to the current document, whatever was chosen before.
    scope_->setCurrentIndex(CFindState::kCurrentDocument);
    status_->clear();
    // Called directly because setting an unchanged index or text emits no change signal, so the
    // state could otherwise miss the reset values.
    ReadOptions();
    show();
    raise();
    activateWindow();
    findEdit_->setFocus();
    // The whole text is selected so that typing replaces it.
    findEdit_->lineEdit()->selectAll();
}

// Copies every field, the scope index included, into the shared state; the replacement text only
// in Replace mode.
void CFindDialog::ReadOptions() {
    CFindState& state = CFindState::Current();
    state.findText = findEdit_->currentText();
    if (replaceEdit_)
        state.replaceText = replaceEdit_->currentText();
    state.wholeWord = wholeWord_->isChecked();
    state.matchCase = matchCase_->isChecked();
    state.regularExpression = regularExpression_->isChecked();
    state.searchUp = searchUp_->isChecked();
    state.loop = loop_->isChecked();
    state.scope = scope_->currentIndex();
}

// Moves the current text to the front of the box's history. Empty text is ignored, text already
// first changes nothing, text further down is moved up, and the list is cut to kHistoryLength.
// With items a, b, c and text b the list becomes b, a, c.
void CFindDialog::Remember(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const int existing = box->findText(text);
    if (existing == 0)
        return;
    if (existing > 0)
        box->removeItem(existing);
    box->insertItem(0, text);
    while (box->count() > kHistoryLength)
        box->removeItem(box->count() - 1);
    box->setCurrentIndex(0);
}

void CFindDialog::OnFindNext() {
    // Reads the fields again so the search uses exactly what is shown, then records the text.
    ReadOptions();
    Remember(findEdit_);
    status_->clear();
    // Without a callback the view is null, and FindNext returns false without showing a message.
    CFindState::Current().FindNext(activeView_ ? activeView_() : nullptr);
}

void CFindDialog::OnReplace() {
    ReadOptions();
    Remember(findEdit_);
    Remember(replaceEdit_);
    status_->clear();
    CFindState::Current().Replace(activeView_ ? activeView_() : nullptr);
}

void CFindDialog::OnReplaceAll() {
    ReadOptions();
    Remember(findEdit_);
    Remember(replaceEdit_);
    // The count covers every view in the scope; the status line shows it in a plural-aware
    // translated message.
    const int count = CFindState::Current().ReplaceAll(activeView_ ? activeView_() : nullptr);
    status_->setText(tr("%n occurrence(s) replaced.", nullptr, count));
}

} // namespace zelt
