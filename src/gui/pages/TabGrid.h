#pragma once
// CTabGrid: the "Objects" page. It lists every object of the document in
// the grid control (child 101): object k has main row 2k+1 with its values
// and detail row 2k+2, collapsed until the object is expanded. The page
// follows the document's changes (a full rebuild, rows inserted for
// appended objects, one object's rows refreshed, the first objects
// collapsed, the gripper icons, the curve names), keeps the objects'
// `selected` flags in step with the grid's selection, shows the selection
// and progress texts, sorts by header clicks, deletes, selects all and
// carries out the right-click actions of each column. The survey's test
// point columns (Element, X, Y; editable) follow the project's own columns
// while any object has a test point, or while the header's column menu
// switches them on.
//
// Parts that come later plug in: command handlers (print, exports, copy,
// paste), the curve chooser, the pair calculation and the detail row's
// cell (the waveform cell).
//
// User-interface thread only.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "curves/ConvCurve.h"
#include "data/Grading.h"
#include "data/ObjectValues.h"
#include "gui/grid/GridImageList.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/SheetPage.h"

class CDocumentSignals;
class CGridCellDetail;
struct SSeriesHooks;
class CGridCtrl;
class CSonarkDoc;
class IAppShell;
class IDocumentUi;

class CTabGrid : public QWidget, public ISheetPage {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1034;
    static constexpr int kGridId = 101;
    /// Above this many grid rows the selection is not counted while it changes.
    static constexpr int kCountLimit = 40000;

    /// `doc`, `shell` and `ui` must outlive the page.
    CTabGrid(CSonarkDoc& doc, IAppShell& shell, IDocumentUi& ui, QWidget* parent = nullptr);
    ~CTabGrid() override;

    CGridCtrl& Grid() const { return *grid_; }
    const CGridImageList& Images() const { return images_; }

    bool IsCommandEnabled(int commandId) const override;
    void RunCommand(int commandId) override;

    // --- what later parts plug in -------------------------------------------------
    /// The command runs `handler`; a command without one stays disabled.
    /// `enabled` adds a rule of the handler's own to the page's (for
    /// example: the clipboard offers objects); none: the page's rule alone.
    void SetCommandHandler(int commandId, std::function<void()> handler, std::function<bool()> enabled = {});
    /// The change-curve dialog: the curve chosen for objects that carry `current`, or nullopt.
    using FCurveChooser = std::function<std::optional<TConvCurve>(const TConvCurve& current)>;
    void SetCurveChooser(FCurveChooser chooser) { curveChooser_ = std::move(chooser); }
    /// The pair calculation on objects first and second; (-1, -1): the dialog opens empty.
    using FPairCalculation = std::function<void(int first, int second)>;
    void SetPairCalculation(FPairCalculation calculation) { pairCalculation_ = std::move(calculation); }
    /// Makes the merged cell of each detail row (the waveform cell); the
    /// default is an empty detail cell.
    using FDetailCellFactory = std::function<std::unique_ptr<CGridCellDetail>()>;
    void SetDetailCellFactory(FDetailCellFactory factory);
    /// What the waveform cells of this page ask of it (dialogs, selection,
    /// the density click as densityClicked); the default factory's hooks.
    SSeriesHooks SeriesHooks();
    /// The quality grading: when on, each graded object's velocity cell is
    /// tinted with its band's colour and its row's tool tip names the grade.
    /// The page starts with the grading of the shell's settings.
    void SetGrading(const TGradingTable& grading);
    const TGradingTable& GradingTable() const { return grading_; }
    /// The tool tip of a grid cell (empty: none).
    QString CellToolTip(int row, int col) const;
    /// Whether the live view window shows (right clicks are ignored then).
    void SetLiveViewVisible(std::function<bool()> visible) { liveViewVisible_ = std::move(visible); }
    /// Whether a live run measures now: it holds the objects (no sorting, no deleting).
    void SetLiveRunning(std::function<bool()> running) { liveRunning_ = std::move(running); }
    /// Whether the waveform cells suggest a first arrival (AIC); none: they do.
    void SetSuggestFirstArrival(std::function<bool()> shown) { suggestFirstArrival_ = std::move(shown); }

    // --- operations ----------------------------------------------------------------
    /// The Time 1 bars again when the largest Time 1 changed.
    void RescaleBars();
    /// Expands or collapses every object's detail row.
    void ExpandAll(bool expand);
    /// Deletes the selected objects after asking.
    void DeleteSelected();
    void SelectAll();
    /// Selects object k alone, as a click on its row does, and scrolls to it.
    void SelectObject(int k);
    /// The rows again after a change of language or of the date and time formats.
    void Retranslate();
    /// Opens or closes object k's detail row (animated when opening).
    void SetObjectExpanded(int k, bool expand);
    /// The test point columns show even while no object has a test point
    /// (the column menu's switch); they always show while one has.
    void SetTestPointColumns(bool on);
    bool TestPointColumnsShown() const { return pointColumns_; }
    /// The field grid column `col` shows; nullopt outside the columns.
    std::optional<NObjectField> ColumnField(int col) const;
    /// The grid column that shows `field`; -1 when none does now.
    int ColumnOf(NObjectField field) const;

    // --- what the page shows ---------------------------------------------------------
    /// Selection text and progress text together (the status bar's).
    QString StatusText() const;
    /// The objects a right click, delete and the pair calculation take: the
    /// column-4 cell of the main row selected or focused; in row order.
    std::vector<int> ActionObjects() const;
    /// The detail cell of object k, or null.
    CGridCellDetail* DetailCell(int k) const;

Q_SIGNALS:
    /// The status bar's text changed.
    void statusTextChanged(const QString& text);
    /// A command may have changed its enable state.
    void commandStateChanged();
    /// The density value of object k's waveform cell was clicked.
    void densityClicked(int k);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class CQuiet;

    /// A handler for the command is plugged in and its own rule allows it.
    bool HasHandler(int commandId) const;

    // Rows (TabGridRows.cpp).
    void Initialise();
    void Rebuild();
    void BuildObjectRows(int k);
    void BuildDetailRow(int k);
    void FillMainRow(int k);
    void FillBar(int k);
    void RebindDetails();
    void FitColumns();
    void NoteText(int col, const QString& text);
    bool RowsMatch() const;
    /// The columns the grid has for the project as it is shown now.
    int ColumnCount() const;
    bool LiveRunning() const { return liveRunning_ && liveRunning_(); }

    // Changes of the document (TabGridUpdate.cpp).
    void ConnectDocument();
    void OnObjectChanged(int k);
    void OnRowsRebuilt();
    void InsertChanged();
    void CollapseFirst();
    void RefreshGrippers();
    void RefreshValues();
    void OnObjectsChanged(SObjectValues values);
    void AfterUpdate(bool widen);
    /// Widens the columns to the page's width (once the page has one).
    void ApplyWidening();
    bool UpdateBarScale();

    // Selection and status (TabGridSelection.cpp).
    void OnSelectionChanging(int row, int col);
    void OnSelectionChanged(int row, int col);
    void CountSelection();
    void SelectOnly(int row, int col);
    void SetProgress(const QString& text);
    void ShowStatus();
    std::vector<bool> SortSelection() const;

    // Mouse and keys (TabGridEdit.cpp).
    void OnCellClicked(int row, int col);
    void OnEditEnded(int row, int col);
    void OnKey(int key, int code);
    void SortByHeader(int col);
    void SortRowsByPosition();
    void PairCalculation();

    // Right clicks (TabGridActions.cpp).
    void OnRightClick(int row, int col, QPoint globalPos);
    void ShowIdMenu(QPoint globalPos);
    void RenameObjects(const std::vector<int>& objects);
    void MoveTimes(int clicked, const std::vector<int>& objects);
    void ChooseType(const std::vector<int>& objects, QPoint at);
    void ChooseLengthUnit(const std::vector<int>& objects, QPoint at);
    void ChooseStrengthUnit(const std::vector<int>& objects, QPoint at);
    void ChangeCorrection(int clicked, const std::vector<int>& objects);
    void ChangeCurve(const std::vector<int>& objects);
    void ChangeRebound(const std::vector<int>& objects);
    QPoint PopupAt(int row, int col, QPoint globalPos) const;
    /// A right click on an open detail row: the waveform's menu in its curve area (TabGridSeries.cpp).
    void SeriesContextMenu(int row, int col, QPoint globalPos);

    // Test points (TabGridPoints.cpp).
    /// Whether the test point columns should show: switched on, or an object has a point.
    bool WantsTestPointColumns() const;
    void ShowColumnMenu(QPoint at);
    void ShowTestPointMenu(const std::vector<int>& objects, QPoint at);
    void ClearTestPoints(const std::vector<int>& objects);
    /// The text typed into object k's test point cell `field`; refused with a message when it is no value.
    void EditTestPoint(int k, NObjectField field, const QString& text);

    CSonarkDoc& doc_;
    IAppShell& shell_;
    IDocumentUi& ui_;
    CGridCtrl* grid_;
    std::unique_ptr<CDocumentSignals> signals_;
    CGridImageList images_;
    struct SHandler {
        std::function<void()> run;
        std::function<bool()> enabled;
    };
    std::map<int, SHandler> handlers_;
    FCurveChooser curveChooser_;
    FPairCalculation pairCalculation_;
    FDetailCellFactory detailFactory_;
    std::function<bool()> liveViewVisible_;
    std::function<bool()> liveRunning_;
    std::function<bool()> suggestFirstArrival_;

    TGradingTable grading_;
    int barScale_ = 1;
    QString selectionText_;
    QString progressText_;
    QElapsedTimer progressClock_;  // since the last progress text shown; invalid: none shown in this loop
    int quiet_ = 0;   // the page changes the document itself: its notifications are not followed
    int batch_ = 0;   // several edits in a row: the selection is counted once at the end
    bool widenPending_ = false;  // rows were built before the page had its size
    bool pointColumnsOn_ = false;  // the column menu's switch
    bool pointColumns_ = false;    // the test point columns show
    // The longest texts of each column seen while building rows, for the column widths.
    std::array<QString, kMostColumns> longest_;
};
