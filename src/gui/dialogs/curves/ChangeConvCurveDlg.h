#pragma once
// CChangeConvCurveDlg: picks one curve of the library by name. It starts on
// the first name that begins with the given one (ignoring case), else on
// the first entry.

#include <QDialog>

#include <optional>
#include <string>

#include "curves/ConvCurve.h"

class CSonarkDoc;
class QComboBox;

class CChangeConvCurveDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40156;
    static constexpr int kCurveList = 40200;

    CChangeConvCurveDlg(const CSonarkDoc& doc, std::u16string name, QWidget* parent = nullptr);

    /// After OK: the chosen name (the given one when nothing was chosen).
    const std::u16string& Name() const { return name_; }

    void accept() override;

private:
    std::u16string name_;
    QComboBox* list_;
};

/// The grid's curve chooser: the library curve chosen for objects that carry
/// `current`, or nullopt when cancelled.
std::optional<TConvCurve> ChooseConvCurve(QWidget* parent, const CSonarkDoc& doc, const TConvCurve& current);
