#pragma once
// CShowEquationInfoDlg: a borderless window that shows one equation beside
// its owner (right edges and tops lined up) and closes (cancel) at the
// first mouse click outside it.

#include <QDialog>
#include <QImage>

class CShowEquationInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40166;

    /// `owner` is the window it lines up with (also its parent).
    CShowEquationInfoDlg(const QImage& picture, QWidget* owner);

    /// Where the window goes: its right edge on the owner's right edge, its
    /// top on the owner's top (global coordinates).
    static QPoint AlignedPosition(const QRect& ownerFrame, QSize size);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
