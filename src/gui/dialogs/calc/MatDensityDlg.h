#pragma once
// CMatDensityDlg: the density of one object's material. It starts from the
// object's density, or from the density last stored when the object has
// none, and stores a non-zero result as "MaterialDensity".

#include <QDialog>

class CSonarkDoc;
class ISettingsStore;
class QLineEdit;

class CMatDensityDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40301;
    static constexpr int kDensityEdit = 40302;

    CMatDensityDlg(ISettingsStore& settings, double density, QWidget* parent = nullptr);

    /// After OK: the typed density (text that is no number reads as 0).
    double Density() const { return density_; }

    void accept() override;

private:
    ISettingsStore& settings_;
    double density_ = 0.0;
    QLineEdit* edit_;
};

/// Runs the dialog for working object `index` and on OK sets the object's
/// density (the document redraws its row and is modified). The waveform
/// cell's density field calls this. False when cancelled or no such object.
bool EditObjectDensity(QWidget* parent, CSonarkDoc& doc, ISettingsStore& settings, int index);
