/*
 * Builds the report options dialog from the document's report details, its summary quantities and
 * the count of selected objects. The five text fields are tied to SReportDetails members through
 * member pointers kept in fields_. Because of this, Choice writes each edit back into the same
 * member, and Field finds an edit by its member. Choice reads the controls whenever it is called;
 * the details that the dialog does not show are carried through unchanged.
 */
#include "gui/dialogs/export/ReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/ReportContent.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// The standards engineers name most; any other may be typed.
const char* const kStandards[] = {"EN 12504-4", "ASTM C597", "IS 13311 (Part 1)", "BS 1881-203"};

// Label text for a form row: the loaded string followed by a colon.
QString FieldLabel(int id)
{
    return LoadString(id) + QLatin1Char(':');
}

}  // namespace

CReportDialog::CReportDialog(const CSonarkDoc& doc, int selected, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoadString(StringId::reportDialogTitle));
    setObjectName(QStringLiteral("reportDialog"));
    const SReportDetails& details = doc.ReportDetails();
    // Kept aside so that Choice hands these back unchanged, although no control shows them.
    others_ = details.others;

    auto* detailsBox = new QGroupBox(LoadString(StringId::reportDetailsTitle), this);
    auto* form = new QFormLayout;
    // Each row pairs a label id with the details member its edit reads from and writes to. Adding
    // a row here is enough for Choice to fill it.
    const std::pair<int, std::u16string SReportDetails::*> rows[] = {
        {StringId::reportClient, &SReportDetails::client},     {StringId::reportStructure, &SReportDetails::structure},
        {StringId::reportLocation, &SReportDetails::location}, {StringId::reportTestedBy, &SReportDetails::testedBy},
        {StringId::reportTestDate, &SReportDetails::testDate},
    };
    for (const auto& [label, member] : rows) {
        auto* edit = new QLineEdit(ToQString(details.*member), detailsBox);
        NameControl(edit, label, LoadString(label));
        form->addRow(FieldLabel(label), edit);
        // The member pointer is stored beside the edit, so Choice and Field need no second list.
        fields_.emplace_back(member, edit);
    }
    standard_ = new QComboBox(detailsBox);
    // Editable, so a standard that is not in kStandards can be typed. The current text is set
    // after the items are added, so a stored value that is not in the list still shows.
    standard_->setEditable(true);
    for (const char* standard : kStandards) standard_->addItem(QString::fromLatin1(standard));
    standard_->setCurrentText(ToQString(details.standard));
    NameControl(standard_, StringId::reportStandard, LoadString(StringId::reportStandard));
    form->addRow(FieldLabel(StringId::reportStandard), standard_);
    auto* hint = new QLabel(LoadString(StringId::reportDetailsHint), detailsBox);
    hint->setWordWrap(true);
    auto* detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->addLayout(form);
    detailsLayout->addWidget(hint);

    auto* pagesBox = new QGroupBox(LoadString(StringId::reportSummaryPages), this);
    auto* pagesLayout = new QVBoxLayout(pagesBox);
    const std::vector<int> possible = SummaryQuantities(doc.Summary(), doc.IsExtended());
    // With no summary quantity, a note stands in the group instead of check boxes, and Choice
    // returns no quantities.
    if (possible.empty()) {
        auto* empty = new QLabel(LoadString(StringId::reportNoSummaryPages), pagesBox);
        empty->setWordWrap(true);
        pagesLayout->addWidget(empty);
    }
    for (const int quantity : possible) {
        auto* check = new QCheckBox(ToQString(QuantityName(quantity)), pagesBox);
        // Only the summary's own quantity starts checked.
        check->setChecked(quantity == doc.Summary().GetQuantity());
        pagesLayout->addWidget(check);
        quantities_.emplace_back(quantity, check);
    }

    waveforms_ = new QCheckBox(ToQString(Text::Format(FromQString(LoadString(StringId::reportWaveformsOption)),
                                                      {selected})),
                               this);
    // With no selected object the check is both disabled and unchecked. Choice also requires it to
    // be enabled, so waveforms stay false.
    waveforms_->setEnabled(selected > 0);
    waveforms_->setChecked(selected > 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Fixed object names for the two buttons, so tests can find them.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(detailsBox);
    layout->addWidget(pagesBox);
    layout->addWidget(waveforms_);
    layout->addWidget(buttons);
}

SReportChoice CReportDialog::Choice() const
{
    SReportChoice choice;
    // Each value is trimmed, so a field of blanks gives an empty value.
    for (const auto& [member, edit] : fields_) choice.details.*member = FromQString(edit->text().trimmed());
    choice.details.standard = FromQString(standard_->currentText().trimmed());
    choice.details.others = others_;
    // Quantities come in the order of quantities_, which is the order of SummaryQuantities.
    for (const auto& [quantity, check] : quantities_)
        if (check->isChecked()) choice.quantities.push_back(quantity);
    choice.waveforms = waveforms_->isEnabled() && waveforms_->isChecked();
    return choice;
}

// Returns null for a member that has no field.
QLineEdit* CReportDialog::Field(std::u16string SReportDetails::*member) const
{
    for (const auto& [m, edit] : fields_)
        if (m == member) return edit;
    return nullptr;
}
