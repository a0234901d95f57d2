#pragma once
// CTabMap: the "Map" page of the tab sheet. An element chooser (the
// elements that have test points, in the order of their first point), a
// quantity chooser (velocity, strength, grade), the map (CMapView) and
// buttons to export the map as shown as a PNG picture or an SVG drawing.
// A project without test points shows a short text saying how to get a
// map instead. The map follows every change of the document at once (a
// moved Time 1 recolours its point); a click on a point selects its object
// on the objects page (SetObjectSelector), and the objects page's
// selection shows on the map (RefreshSelection). User-interface thread.

#include <QWidget>
#include <functional>

#include "data/Grading.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/pages/SheetPage.h"
#include "map/SurveyPoints.h"

class CDocumentSignals;
class CMapView;
class CSonarkDoc;
class IDocumentUi;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

class CTabMap : public QWidget, public ISheetPage {
    Q_OBJECT
public:
    /// The kinds of file the map is exported as.
    enum class NFormat { png, svg };

    /// `doc` and `ui` (messages) must outlive the page.
    CTabMap(CSonarkDoc& doc, IDocumentUi& ui, QWidget* parent = nullptr);
    ~CTabMap() override;

    bool IsCommandEnabled(int commandId) const override;
    void RunCommand(int commandId) override;

    /// The grading table (contour levels, grade colours); the map is drawn again.
    void SetGrading(const TGradingTable& grading);
    /// Where the save dialogs start and what they remember (exports).
    void SetFolders(const CFileDialogFolders& folders) { folders_ = folders; }
    /// What a click on a point does with its object (the frame selects it on the objects page).
    void SetObjectSelector(std::function<void(int index)> select) { select_ = std::move(select); }
    /// The save dialog for a format: the chosen path, or empty when cancelled (tests plug in their own).
    void SetSavePathChooser(std::function<QString(NFormat)> chooser) { chooseSavePath_ = std::move(chooser); }

    /// Shows `element` (when it has test points) as `quantity`.
    void ShowElement(const std::u16string& element, Map::NMapQuantity quantity);
    std::u16string CurrentElement() const;
    Map::NMapQuantity CurrentQuantity() const;
    CMapView& View() const { return *view_; }
    /// Whether the page shows a map (the project has test points).
    bool HasMap() const;

    /// Writes the map as shown to `path`; false (with a message) when it could not be written.
    bool Export(const QString& path, NFormat format);

public Q_SLOTS:
    /// The elements and the map again from the document.
    void Refresh();
    /// The selected objects' points marked again (the objects' selection flags).
    void RefreshSelection();

private:
    void FillElements();
    void ShowMap();
    void ExportAs(NFormat format);
    QString AskSavePath(NFormat format);

    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    TGradingTable grading_ = Grading::DefaultTable();
    CFileDialogFolders folders_;
    std::unique_ptr<CDocumentSignals> signals_;
    QStackedLayout* stack_;
    QLabel* empty_;
    QWidget* mapPage_;
    QComboBox* elements_;
    QComboBox* quantities_;
    QPushButton* exportPng_;
    QPushButton* exportSvg_;
    CMapView* view_;
    std::function<void(int)> select_;
    std::function<QString(NFormat)> chooseSavePath_;
};
