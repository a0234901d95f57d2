/*
 * Shows the instrument's curve slots and lets the user upload library curves into them or delete
 * them. The first show queues a read of the slots. Each read or write task calls back into the
 * dialog through a queued invocation of FinishRead or FinishWrite. StartRead and StartWrite do
 * nothing while IsBusy is true. The slot buttons stay disabled while the dialog is busy and until
 * the first successful read has filled the combo boxes. A finished write is followed by a new
 * read, unless a close was asked for meanwhile. Closing while busy cancels the flows, and the
 * pending close then happens when the task reports back.
 */
#include "gui/dialogs/curves/CustomCurvesUploadDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

CCustomCurvesUploadDlg::CCustomCurvesUploadDlg(CSonarkDoc& doc, CInstrumentFlows& flows, QWidget* parent)
    : QDialog(parent), doc_(doc), flows_(flows)
{
    setWindowTitle(LoadString(StringId::uploadCaption));
    NameWindow(this, kResourceId);
    BuildControls();
    // The lists are not filled yet, so this disables every slot button.
    ShowBusy();
}

// A flow still waiting would resume into a dialog that is gone: it is
// stopped, and its task (with the job it waits for) ends with the dialog.
CCustomCurvesUploadDlg::~CCustomCurvesUploadDlg()
{
    if (IsBusy()) flows_.Cancel();
}

void CCustomCurvesUploadDlg::BuildControls()
{
    auto* grid = new QGridLayout;
    auto makeButton = [this](int id, int textId) {
        auto* b = new QPushButton(LoadString(textId), this);
        NameControl(b, id, b->text());
        b->setAutoDefault(false);
        // Collected so that ShowBusy can enable and disable them together. Done is not among them
        // and stays usable while busy.
        buttons_.push_back(b);
        return b;
    };
    for (int i = 0; i < kCurveSlots; ++i) {
        const QString slot = ToQString(Text::Format(Strings::Load(StringId::uploadSlot), {i + 1}));
        labels_[i] = new QLabel(this);
        labels_[i]->setMinimumWidth(110);
        labels_[i]->setFrameShape(QFrame::StyledPanel);
        NameControl(labels_[i], kSlotLabels[i], slot);
        lists_[i] = new QComboBox(this);
        lists_[i]->setMinimumWidth(140);
        NameControl(lists_[i], kLists[i], slot);
        QPushButton* remove = makeButton(kDeleteButtons[i], StringId::curvesDelete);
        QPushButton* upload = makeButton(kUploadButtons[i], StringId::uploadButton);
        // Each lambda captures its own slot index by value.
        connect(remove, &QPushButton::clicked, this, [this, i] { StartWrite(DeleteOne(i)); });
        connect(upload, &QPushButton::clicked, this, [this, i] {
            // A slot whose combo box names no library curve starts no upload.
            if (const std::optional<TConvCurve> c = Chosen(i)) StartWrite(UploadOne(i, *c));
        });
        grid->addWidget(new QLabel(slot, this), i, 0);
        grid->addWidget(labels_[i], i, 1);
        grid->addWidget(remove, i, 2);
        grid->addWidget(lists_[i], i, 3);
        grid->addWidget(upload, i, 4);
    }
    QPushButton* deleteAll = makeButton(kDeleteAll, StringId::deleteAllSlots);
    QPushButton* uploadAll = makeButton(kUploadAll, StringId::uploadAll);
    connect(deleteAll, &QPushButton::clicked, this, [this] { StartWrite(DeleteAll()); });
    connect(uploadAll, &QPushButton::clicked, this, [this] {
        std::vector<std::optional<TConvCurve>> chosen;
        // Slots without a found curve become nullopt, and UploadAll turns them into empty records.
        for (int i = 0; i < kCurveSlots; ++i) chosen.push_back(Chosen(i));
        StartWrite(UploadAll(chosen));
    });
    grid->addWidget(deleteAll, kCurveSlots, 2);
    grid->addWidget(uploadAll, kCurveSlots, 4);

    auto* done = new QPushButton(LoadString(StringId::curvesDone), this);
    NameControl(done, kDone, done->text());
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &CCustomCurvesUploadDlg::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(bottom);
}

QString CCustomCurvesUploadDlg::SlotText(int slot) const
{
    // Out-of-range slots give an empty string.
    return slot >= 0 && slot < kCurveSlots ? labels_[slot]->text() : QString();
}

void CCustomCurvesUploadDlg::FillLists()
{
    for (QComboBox* list : lists_) {
        list->clear();
        for (const TConvCurve& c : doc_.Curves().GetCurves()) list->addItem(ToQString(c.name));
        if (list->count() > 0) list->setCurrentIndex(0);
    }
    // Set once, so a later read does not reset the user's choices.
    listsFilled_ = true;
}

std::optional<TConvCurve> CCustomCurvesUploadDlg::Chosen(int slot) const
{
    const QComboBox* list = lists_[slot];
    // An empty combo box has index -1.
    if (list->currentIndex() < 0) return std::nullopt;
    const TConvCurve curve = doc_.FindCurve(FromQString(list->currentText()));
    // A name the library no longer holds comes back as type ctNone and counts as no choice.
    if (curve.type == ctNone) return std::nullopt;
    return curve;
}

void CCustomCurvesUploadDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts a read. The queued call lets the dialog appear before the read
    // begins.
    if (started_) return;
    started_ = true;
    // Runs StartRead once control returns to the event loop.
    QMetaObject::invokeMethod(this, &CCustomCurvesUploadDlg::StartRead, Qt::QueuedConnection);
}

void CCustomCurvesUploadDlg::StartRead()
{
    if (IsBusy()) return;
    read_.emplace(flows_.ReadCurveSlots());
    ShowBusy();
    // The task calls back from its last step; it is taken apart afterwards.
    read_->Start([this] { QMetaObject::invokeMethod(this, &CCustomCurvesUploadDlg::FinishRead, Qt::QueuedConnection); });
}

void CCustomCurvesUploadDlg::FinishRead()
{
    // Ignores calls without a finished task, for example a second queued call.
    if (!read_ || !read_->IsDone()) return;
    SSlotsResult read;
    try {
        read = read_->Result();
    } catch (const std::exception&) {
        read.result = NFlowResult::failed;
    }
    // Dropping the task clears the busy state before the dialog closes or updates its buttons.
    read_.reset();
    // Without the slots there is nothing to show (the flow told why).
    if (closePending_ || read.result != NFlowResult::done || read.curves.size() < kCurveSlots) {
        QDialog::reject();
        return;
    }
    for (int i = 0; i < kCurveSlots; ++i) {
        const TConvCurve& c = read.curves[static_cast<std::size_t>(i)];
        // A slot record of type ctNone is shown with the empty-slot text.
        labels_[i]->setText(c.type == ctNone ? LoadString(StringId::emptySlot) : ToQString(c.name));
    }
    if (!listsFilled_) FillLists();
    // Called again now that the task has ended and the lists are filled, so the buttons come back.
    ShowBusy();
    Q_EMIT slotsRead();
}

void CCustomCurvesUploadDlg::StartWrite(SSlotWrite write)
{
    if (IsBusy()) return;
    // The curve list is moved into the flow.
    write_.emplace(flows_.WriteCurveSlots(write.start, std::move(write.curves), write.all, write.deleting));
    // Disables the buttons while the write runs.
    ShowBusy();
    write_->Start([this] { QMetaObject::invokeMethod(this, &CCustomCurvesUploadDlg::FinishWrite, Qt::QueuedConnection); });
}

void CCustomCurvesUploadDlg::FinishWrite()
{
    // Ignores calls without a finished task.
    if (!write_ || !write_->IsDone()) return;
    try {
        (void)write_->Result();
    } catch (const std::exception&) {
        // The flow told the user; the slots are read again either way.
    }
    write_.reset();
    if (closePending_) {
        QDialog::reject();
        return;
    }
    // Reads the slots again so that the labels show what the write left on the instrument, even
    // after a failure.
    StartRead();
}

void CCustomCurvesUploadDlg::ShowBusy()
{
    // Buttons stay off before the first fill even when no task runs; the busy cursor reflects only
    // a running task.
    const bool busy = IsBusy() || !listsFilled_;
    for (QPushButton* b : buttons_) b->setEnabled(!busy);
    if (IsBusy()) setCursor(Qt::BusyCursor);
    else unsetCursor();
}

void CCustomCurvesUploadDlg::reject()
{
    // With no task running, the dialog closes at once. Otherwise the close waits for the cancelled
    // task, and FinishRead or FinishWrite performs it.
    if (!IsBusy()) {
        QDialog::reject();
        return;
    }
    closePending_ = true;
    flows_.Cancel();
}
