#pragma once
// CGradingEditor: the settings dialog's part for quality grading: grading
// on or off, and the bands (up to six) as rows of name, lower bound in km/s
// and colour, with "Add", "Remove" and "Default" (the default bands). The
// rows are read and checked by ReadGradingRows; the dialog decides what a
// fault means. User-interface thread only.

#include <QColor>
#include <QGroupBox>

#include <functional>
#include <optional>
#include <vector>

#include "gui/dialogs/settings/GradingRows.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

class CGradingEditor : public QGroupBox {
    Q_OBJECT
public:
    // Control ids (named after their texts' ids).
    static constexpr int kEnabledCheck = 60931;
    static constexpr int kAllTypesCheck = 61061;
    static constexpr int kBandTable = 60932;
    static constexpr int kAddButton = 60935;
    static constexpr int kRemoveButton = 60936;
    static constexpr int kDefaultButton = 60937;
    /// Table columns.
    static constexpr int kNameColumn = 0;
    static constexpr int kBoundColumn = 1;
    static constexpr int kColourColumn = 2;

    /// Asks for a band's colour; nullopt when the user cancels.
    using FColourChooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit CGradingEditor(QWidget* parent = nullptr);

    void SetTable(const TGradingTable& table);
    /// The rows as typed, read and checked.
    SGradingRowsResult Read() const;
    /// Puts the focus into a row's cell (a fault's place).
    void FocusCell(int row, int column);

    /// Replaces the colour dialog (tests).
    void SetColourChooser(FColourChooser chooser) { chooseColour_ = std::move(chooser); }
    /// Opens the colour choice of `row`, as its colour button does.
    void ChooseColour(int row);

    QCheckBox* EnabledCheck() const { return enabled_; }
    QCheckBox* AllTypesCheck() const { return allTypes_; }
    QTableWidget* Table() const { return table_; }
    /// The controls in keyboard order, for the dialog's tab chain.
    std::vector<QWidget*> TabChain() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRows(const std::vector<SGradingRowText>& rows);
    void AddRow(int at, const SGradingRowText& row);
    void SetRowColour(int row, const QColor& colour);
    QColor RowColour(int row) const;
    void AddBand();
    void RemoveBand();
    void RefreshButtons();

    QCheckBox* enabled_ = nullptr;
    QCheckBox* allTypes_ = nullptr;  // the bands are made for direct transmission
    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* default_ = nullptr;
    FColourChooser chooseColour_;
};
