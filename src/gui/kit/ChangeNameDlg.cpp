/*
 * Collects a new name and optional numbering for the caller: the constructor builds the controls,
 * the numbering check box enables or disables the start-number row, and accept copies the name,
 * the check state and the parsed start number into the fields the getters read. Nothing is stored
 * while the dialog runs, so Cancel leaves the constructor's values in place.
 */
#include "gui/kit/ChangeNameDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Space and the control characters from tab through carriage return (tab, line feed, vertical tab,
// form feed, carriage return) count as leading white space.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

}  // namespace

CChangeNameDlg::CChangeNameDlg(const QString& name, QWidget* parent) : QDialog(parent), name_(name)
{
    setWindowTitle(LoadString(StringId::changeNameCaption));
    NameWindow(this, kResourceId);
    BuildControls();
}

void CChangeNameDlg::BuildControls()
{
    nameEdit_ = new QLineEdit(name_, this);
    nameEdit_->selectAll();
    NameControl(nameEdit_, kNameEdit, windowTitle());
    autoIncrementBox_ = new QCheckBox(LoadString(StringId::autoIncrement), this);
    NameControl(autoIncrementBox_, kAutoIncrementBox, autoIncrementBox_->text());
    startLabel_ = new QLabel(LoadString(StringId::startAt), this);
    startEdit_ = new QLineEdit(QString::number(startNumber_), this);
    startLabel_->setBuddy(startEdit_);
    NameControl(startEdit_, kStartEdit, startLabel_->text());

    auto* numbering = new QGridLayout;
    numbering->addWidget(autoIncrementBox_, 0, 0, 1, 2);
    numbering->addWidget(startLabel_, 1, 0);
    numbering->addWidget(startEdit_, 1, 1);
    numbering->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameEdit_);
    layout->addLayout(numbering);
    layout->addWidget(MakeOkCancel(*this, StringId::editDialogOk));
    setMinimumWidth(320);

    connect(autoIncrementBox_, &QCheckBox::toggled, this, &CChangeNameDlg::UpdateStartEnabled);
    // toggled fires only on a change and the box starts unchecked, so this call is what disables
    // the start label and edit at first.
    UpdateStartEnabled();
    nameEdit_->setFocus();
}

void CChangeNameDlg::UpdateStartEnabled()
{
    const bool on = autoIncrementBox_->isChecked();
    startLabel_->setEnabled(on);
    startEdit_->setEnabled(on);
}

std::int32_t CChangeNameDlg::ParseStartNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int64_t number = 0;
    // Each digit is added with the total capped at the int32 maximum, so the int64 never
    // overflows: "  +42x" stops at x and gives 42, "99999999999" gives 2147483647, and "-5" gives
    // 0.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        number = std::min(kLargest, number * 10 + (text[i].unicode() - u'0'));
    return negative ? 0 : static_cast<std::int32_t>(number);
}

void CChangeNameDlg::accept()
{
    name_ = nameEdit_->text();
    autoIncrement_ = autoIncrementBox_->isChecked();
    startNumber_ = ParseStartNumber(startEdit_->text());
    QDialog::accept();
}
