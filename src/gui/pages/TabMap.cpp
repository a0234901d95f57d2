/*
 * Shows the document's test points as a map of one element and one quantity, or a text page when
 * no element has points. The constructor builds both pages in a stacked layout and links the two
 * choosers, the export buttons, the view's point clicks and every document signal to the page.
 * Document changes run Refresh, which rebuilds the element list only when the names differ and
 * then redraws through ShowMap. Export asks for a path (AskSavePath, or a plugged-in chooser) and
 * writes the view's current scene as SVG or PNG, reporting failures through the document UI.
 */
#include "gui/pages/TabMap.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/pages/MapView.h"
#include "gui/paint/MapPainter.h"
#include "gui/paint/QtPicture.h"
#include "gui/paint/QtText.h"
#include "map/MapSvg.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ErrorCodes.h"

namespace {

// Gives the caption string id for a quantity; a value outside the three listed cases falls through
// to 0.
int QuantityTextId(Map::NMapQuantity q)
{
    switch (q) {
    case Map::NMapQuantity::velocity: return StringId::columnVelocity;
    case Map::NMapQuantity::strength: return StringId::columnStrength;
    case Map::NMapQuantity::grade: return StringId::reportGrade;
    }
    return 0;
}

}  // namespace

CTabMap::CTabMap(CSonarkDoc& doc, IDocumentUi& ui, QWidget* parent) : QWidget(parent), doc_(doc), ui_(ui)
{
    setObjectName(QStringLiteral("mapPage"));
    // The text page is added first and the map page second; ShowMap switches between them.
    stack_ = new QStackedLayout(this);
    empty_ = new QLabel(LoadString(StringId::mapNoPoints), this);
    empty_->setObjectName(QStringLiteral("mapNoPoints"));
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMargin(40);
    stack_->addWidget(empty_);

    mapPage_ = new QWidget(this);
    auto* column = new QVBoxLayout(mapPage_);
    column->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto* elementLabel = new QLabel(LoadString(StringId::mapElementLabel), mapPage_);
    elements_ = new QComboBox(mapPage_);
    elements_->setObjectName(QStringLiteral("mapElement"));
    elements_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    elementLabel->setBuddy(elements_);
    auto* quantityLabel = new QLabel(LoadString(StringId::mapQuantityLabel), mapPage_);
    quantities_ = new QComboBox(mapPage_);
    quantities_->setObjectName(QStringLiteral("mapQuantity"));
    // Each item stores its quantity as an int, which CurrentQuantity and ShowElement read back
    // through the item data.
    for (const Map::NMapQuantity q : Map::kMapQuantities)
        quantities_->addItem(LoadString(QuantityTextId(q)), static_cast<int>(q));
    quantityLabel->setBuddy(quantities_);
    exportPng_ = new QPushButton(LoadString(StringId::mapExportPng), mapPage_);
    exportPng_->setObjectName(QStringLiteral("mapExportPng"));
    exportSvg_ = new QPushButton(LoadString(StringId::mapExportSvg), mapPage_);
    exportSvg_->setObjectName(QStringLiteral("mapExportSvg"));
    bar->addWidget(elementLabel);
    bar->addWidget(elements_);
    bar->addSpacing(16);
    bar->addWidget(quantityLabel);
    bar->addWidget(quantities_);
    bar->addStretch(1);
    bar->addWidget(exportPng_);
    bar->addWidget(exportSvg_);
    column->addLayout(bar);
    view_ = new CMapView(mapPage_);
    view_->setObjectName(QStringLiteral("mapView"));
    column->addWidget(view_, 1);
    stack_->addWidget(mapPage_);

    // Both choosers redraw on any index change, so a user's pick shows at once.
    connect(elements_, &QComboBox::currentIndexChanged, this, &CTabMap::ShowMap);
    connect(quantities_, &QComboBox::currentIndexChanged, this, &CTabMap::ShowMap);
    connect(exportPng_, &QPushButton::clicked, this, [this] { ExportAs(NFormat::png); });
    connect(exportSvg_, &QPushButton::clicked, this, [this] { ExportAs(NFormat::svg); });
    // Runs the plugged-in selector, if any, then marks points again so the map reflects whatever
    // selection the selector left behind.
    connect(view_, &CMapView::pointClicked, this, [this](int index) {
        if (select_) select_(index);
        RefreshSelection();
    });
    // Every change of the document reaches the map: values, points, the list as a whole.
    signals_ = std::make_unique<CDocumentSignals>(doc_);
    for (auto signal : {&CDocumentSignals::rowsRebuilt, &CDocumentSignals::appended, &CDocumentSignals::curvesChanged})
        connect(signals_.get(), signal, this, &CTabMap::Refresh);
    // These signals carry arguments that Refresh does not take, so lambdas drop them.
    connect(signals_.get(), &CDocumentSignals::objectChanged, this, [this](int) { Refresh(); });
    connect(signals_.get(), &CDocumentSignals::objectsChanged, this, [this](SObjectValues) { Refresh(); });
    // Fills the elements and picks the text or map page before the page is first shown.
    Refresh();
}

CTabMap::~CTabMap() = default;

bool CTabMap::IsCommandEnabled(int commandId) const
{
    // Export is offered only while there is at least one element to draw.
    return commandId == cmdExportGraphic && HasMap();
}

void CTabMap::RunCommand(int commandId)
{
    // The frame's export command always writes PNG; SVG is reached only through its button.
    if (commandId == cmdExportGraphic) ExportAs(NFormat::png);
}

void CTabMap::SetGrading(const TGradingTable& grading)
{
    grading_ = grading;
    ShowMap();
}

bool CTabMap::HasMap() const
{
    return elements_->count() > 0;
}

std::u16string CTabMap::CurrentElement() const
{
    const int k = elements_->currentIndex();
    // Item data holds the raw element name, while the visible text is its title; with no current
    // item the result is empty.
    return k < 0 ? std::u16string() : FromQString(elements_->itemData(k).toString());
}

Map::NMapQuantity CTabMap::CurrentQuantity() const
{
    return static_cast<Map::NMapQuantity>(quantities_->currentData().toInt());
}

void CTabMap::ShowElement(const std::u16string& element, Map::NMapQuantity quantity)
{
    const int e = elements_->findData(ToQString(element));
    // An element or quantity not in its chooser leaves that choice unchanged. Changing an index
    // already redraws through the signal, but the explicit ShowMap below also draws when neither
    // index moved.
    if (e >= 0) elements_->setCurrentIndex(e);
    const int q = quantities_->findData(static_cast<int>(quantity));
    if (q >= 0) quantities_->setCurrentIndex(q);
    ShowMap();
}

void CTabMap::Refresh()
{
    FillElements();
    ShowMap();
}

void CTabMap::FillElements()
{
    const std::vector<std::u16string> names = Map::SurveyElementNames(doc_.Objects());
    // Comparing against the item data avoids clearing the combo box when nothing changed, so the
    // user's choice and the combo's signals are left alone.
    bool same = static_cast<int>(names.size()) == elements_->count();
    for (int k = 0; same && k < elements_->count(); ++k)
        same = elements_->itemData(k).toString() == ToQString(names[static_cast<std::size_t>(k)]);
    if (same) return;
    const QString current = elements_->currentData().toString();
    // Blocked so that clearing and refilling do not redraw from a half-built list; Refresh calls
    // ShowMap itself afterwards.
    const QSignalBlocker quiet(elements_);
    elements_->clear();
    for (const std::u16string& name : names) elements_->addItem(ToQString(Map::ElementTitle(name)), ToQString(name));
    const int keep = elements_->findData(current);
    // Keeps the previous element when it still has points, else takes the first, or -1 when the
    // list is empty. For example, with names {A, B} and B current before, B stays current.
    elements_->setCurrentIndex(keep >= 0 ? keep : (names.empty() ? -1 : 0));
}

void CTabMap::ShowMap()
{
    // The page switches before the early return, so losing every element shows the text page.
    stack_->setCurrentWidget(HasMap() ? mapPage_ : empty_);
    if (!HasMap()) return;
    view_->SetElement(Map::CollectSurveyPoints(doc_.Objects(), CurrentElement(), CurrentQuantity(), grading_),
                      grading_);
}

void CTabMap::RefreshSelection()
{
    const CSonarkData& list = doc_.Objects();
    // One flag per object, in the document's order, matching the indexes the view reports on
    // clicks.
    std::vector<bool> selected(static_cast<std::size_t>(list.GetCount()));
    for (int k = 0; k < list.GetCount(); ++k) selected[static_cast<std::size_t>(k)] = list.At(k).selected != 0;
    view_->SetSelection(selected);
}

bool CTabMap::Export(const QString& path, NFormat format)
{
    const Map::SMapScene& scene = view_->Scene();
    QString error;
    if (format == NFormat::svg) {
        const int code = Map::WriteMapSvg(scene, FromQString(path));
        // A nonzero code is turned into its stream error description for the message.
        if (code != StreamIO::errNone) error = ToQString(Text::FromUtf8(StreamIO::ErrorDescription(code)));
    } else {
        const Pictures::SPictureResult result = WriteImageFile(RenderMapImage(scene), path, Pictures::NPictureFormat::png);
        // A file error reports the stream description of its file code; any other failure reports
        // that encoding failed.
        if (result.error == Pictures::NPictureError::file)
            error = ToQString(Text::FromUtf8(StreamIO::ErrorDescription(result.fileError)));
        else if (!result.Ok())
            error = LoadString(StringId::encodingFailed);
    }
    if (error.isEmpty()) return true;
    // The message names the path and the reason; the caller only learns false.
    ui_.ShowMessage(Text::Format(Strings::Load(StringId::mapWriteFailed), {FromQString(path), FromQString(error)}),
                    NMessageKind::Error);
    return false;
}

QString CTabMap::AskSavePath(NFormat format)
{
    // A plugged-in chooser replaces the dialog entirely.
    if (chooseSavePath_) return chooseSavePath_(format);
    const bool svg = format == NFormat::svg;
    QFileDialog dialog(this, QString(), folders_.StartFolder(NFolderKind::exports));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(svg ? QStringLiteral("svg") : QStringLiteral("png"));
    dialog.setNameFilters({svg ? LoadString(StringId::svgFileFilter) + QStringLiteral(" (*.svg)")
                               : LoadString(StringId::pngFileFilter) + QStringLiteral(" (*.png)"),
                           LoadString(StringId::allFilesFilter) + QStringLiteral(" (*.*)")});
    // Suggests a file name made of the map's default name, " - ", and the shown element title.
    dialog.selectFile(LoadString(StringId::mapDefaultName) + QStringLiteral(" - ") + elements_->currentText());
    // A cancelled dialog yields an empty string, which ExportAs treats as "do nothing".
    return folders_.Run(dialog, NFolderKind::exports).value_or(QString());
}

void CTabMap::ExportAs(NFormat format)
{
    if (!HasMap()) return;
    const QString path = AskSavePath(format);
    if (!path.isEmpty()) Export(path, format);
}
