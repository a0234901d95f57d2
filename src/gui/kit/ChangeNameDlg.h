#pragma once
// CChangeNameDlg: a new name for the selected objects, optionally numbered
// from a start number. It only collects the values; the caller renames.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;

class CChangeNameDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40158;
    static constexpr int kNameEdit = 40238;
    static constexpr int kAutoIncrementBox = 40239;
    static constexpr int kStartEdit = 40301;

    /// Shows `name`, numbering off, start number 1.
    explicit CChangeNameDlg(const QString& name, QWidget* parent = nullptr);

    /// After OK: the name as typed (not trimmed, may be empty).
    const QString& Name() const { return name_; }
    /// After OK: whether the objects are numbered.
    bool AutoIncrement() const { return autoIncrement_; }
    /// After OK: the first number, never below 0; read even when numbering is off.
    std::int32_t StartNumber() const { return startNumber_; }

    /// The start edit's text as a number: leading white space and a sign
    /// allowed, reading stops at the first other character, no digits give
    /// 0, a negative number gives 0, a number beyond the range its largest value.
    static std::int32_t ParseStartNumber(const QString& text);

    void accept() override;

private:
    void BuildControls();
    void UpdateStartEnabled();

    QString name_;
    bool autoIncrement_ = false;
    std::int32_t startNumber_ = 1;
    QLineEdit* nameEdit_;
    QCheckBox* autoIncrementBox_;
    QLabel* startLabel_;
    QLineEdit* startEdit_;
};
