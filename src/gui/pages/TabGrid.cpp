/*
 * Builds the Objects page and routes its commands. The constructor lays the grid control over the
 * whole widget with no margins and gives it the gripper image list, a default detail-cell factory,
 * the grading read from the shell's settings and its signal connections, then fills the rows with
 * a first rebuild. IsCommandEnabled combines the page's own rules with the handlers plugged in
 * through SetCommandHandler, and RunCommand runs the page's own actions or those handlers. Ctrl+C
 * and Ctrl+V take the same path, queued. Resizing and showing the page apply the column widening
 * again.
 */
#include "gui/pages/TabGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/GradeColours.h"
#include "gui/paint/QtText.h"
#include "gui/waveform/GridCellSeries.h"
#include "resources/StringIds.h"

// Resources of a static library are linked only when asked for by name.
static void InitViewResources()
{
    Q_INIT_RESOURCE(ViewIcons);
}

namespace {

// Size of each gripper image; the list is built at the widget's device pixel ratio.
const QSize kGripperImageSize(22, 19);

// Four images in a fixed order: the collapsed and expanded gripper, then the two summary markers.
QStringList GripperImages()
{
    return {QStringLiteral(":/views/icons/gripper-collapsed.svg"), QStringLiteral(":/views/icons/gripper-expanded.svg"),
            QStringLiteral(":/views/icons/summary-in.svg"), QStringLiteral(":/views/icons/summary-out.svg")};
}

}  // namespace

CTabGrid::CTabGrid(CSonarkDoc& doc, IAppShell& shell, IDocumentUi& ui, QWidget* parent)
    : QWidget(parent), doc_(doc), shell_(shell), ui_(ui)
{
    // Runs before the image list below loads its icons from the ViewIcons resource.
    InitViewResources();
    setObjectName(QStringLiteral("d%1").arg(kResourceId));
    setAccessibleName(LoadString(StringId::objectsTab));
    grid_ = new CGridCtrl(this);
    NameControl(grid_, kGridId, LoadString(StringId::objectsTab));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // The grid keeps the address of this member, not a copy.
    images_ = CGridImageList(kGripperImageSize, GripperImages(), devicePixelRatioF());
    grid_->SetImageList(&images_);
    // The hooks are made once and shared by every cell this factory makes; the lambda captures
    // this, so the factory is only usable while the page lives.
    detailFactory_ = [this, hooks = std::make_shared<const SSeriesHooks>(SeriesHooks())] {
        return std::make_unique<CGridCellSeries>(doc_, hooks);
    };

    // Later calls to SetGrading compare against this table.
    grading_ = Grading::Load(shell_.Settings());
    grid_->SetToolTipProvider([this](int row, int col) { return CellToolTip(row, col); });
    connect(grid_, &CGridCtrl::cellClicked, this, &CTabGrid::OnCellClicked);
    connect(grid_, &CGridCtrl::cellRightClicked, this, &CTabGrid::OnRightClick);
    connect(grid_, &CGridCtrl::selectionChanging, this, &CTabGrid::OnSelectionChanging);
    connect(grid_, &CGridCtrl::selectionChanged, this, &CTabGrid::OnSelectionChanged);
    connect(grid_, &CGridCtrl::editEnded, this, &CTabGrid::OnEditEnded);
    connect(grid_, &CGridCtrl::keyReported, this, &CTabGrid::OnKey);
    signals_ = std::make_unique<CDocumentSignals>(doc_);
    ConnectDocument();
    Rebuild();
}

CTabGrid::~CTabGrid() = default;

void CTabGrid::SetCommandHandler(int commandId, std::function<void()> handler, std::function<bool()> enabled)
{
    // An empty handler removes the command instead of storing it; either way listeners are told,
    // since the enable state may have changed.
    if (handler) handlers_[commandId] = {std::move(handler), std::move(enabled)};
    else handlers_.erase(commandId);
    Q_EMIT commandStateChanged();
}

void CTabGrid::SetGrading(const TGradingTable& grading)
{
    // An equal table changes nothing, so the values are not refreshed.
    if (grading == grading_) return;
    grading_ = grading;
    RefreshValues();
}

QString CTabGrid::CellToolTip(int row, int /*col*/) const
{
    // Main rows are odd; the detail row below belongs to the waveform cell.
    const int k = (row - 1) / 2;
    // Example: row 5 gives k = 2. The header row 0, the even detail rows and a k at or past the
    // object count give no tip.
    if (!grading_.enabled || row < 1 || row % 2 == 0 || k >= doc_.Objects().GetCount()) return {};
    return GradeToolTip(grading_, doc_.Objects().At(k));
}

void CTabGrid::SetDetailCellFactory(FDetailCellFactory factory)
{
    detailFactory_ = std::move(factory);
    Rebuild();
}

bool CTabGrid::HasHandler(int commandId) const
{
    const auto it = handlers_.find(commandId);
    // True only when a handler is stored and it has no rule of its own or that rule returns true.
    return it != handlers_.end() && (!it->second.enabled || it->second.enabled());
}

bool CTabGrid::IsCommandEnabled(int commandId) const
{
    const bool objects = doc_.Objects().GetCount() > 0;
    const bool selection = grid_->SelectedRowCount() > 0;
    switch (commandId) {
    case cmdSelectAll: return objects;
    case cmdDelete: return selection;
    case cmdCopy: return selection && HasHandler(commandId);
    case cmdExportCsv:
    case cmdExportGraphic:
    case cmdPrint: return objects && HasHandler(commandId);
    case cmdPoisson: {
        // The calculation takes a pair of objects, or none for the empty
        // dialog; not while the live view shows.
        const std::size_t chosen = ActionObjects().size();
        const bool live = liveViewVisible_ && liveViewVisible_();
        // Example: one chosen object, or three, disables the command; so does a missing
        // calculation.
        return pairCalculation_ && !live && (chosen == 0 || chosen == 2);
    }
    default: return HasHandler(commandId);
    }
}

void CTabGrid::RunCommand(int commandId)
{
    switch (commandId) {
    case cmdSelectAll: SelectAll(); return;
    // Delete runs once the command has returned, as the Delete key does.
    case cmdDelete: QMetaObject::invokeMethod(this, &CTabGrid::DeleteSelected, Qt::QueuedConnection); return;
    case cmdPoisson: PairCalculation(); return;
    default:
        if (const auto it = handlers_.find(commandId); it != handlers_.end()) it->second.run();
        return;
    }
}

void CTabGrid::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Only Ctrl+C and Ctrl+V map to commands; every other key goes to QWidget's handling.
    const int command = !ctrl ? 0 : event->key() == Qt::Key_C ? cmdCopy : event->key() == Qt::Key_V ? cmdPaste : 0;
    if (command == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the command is disabled, so the key stops here.
    event->accept();
    // Checked now and again when the queued call runs, because the state can change before the
    // event loop gets to it.
    if (IsCommandEnabled(command))
        QMetaObject::invokeMethod(this, [this, command] { if (IsCommandEnabled(command)) RunCommand(command); },
                                  Qt::QueuedConnection);
}

void CTabGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page's width changed, so the widening is applied to the new width.
    ApplyWidening();
}

void CTabGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ApplyWidening();
}

QString CTabGrid::StatusText() const
{
    // The two texts are joined with nothing in between.
    return selectionText_ + progressText_;
}
