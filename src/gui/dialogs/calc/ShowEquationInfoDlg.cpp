#include "gui/dialogs/calc/ShowEquationInfoDlg.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/kit/ObjectNames.h"

CShowEquationInfoDlg::CShowEquationInfoDlg(const QImage& picture, QWidget* owner)
    : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint), picture_(picture)
{
    NameWindow(this, kResourceId);
    setFixedSize(picture_.deviceIndependentSize().toSize());
}

QPoint CShowEquationInfoDlg::AlignedPosition(const QRect& ownerFrame, QSize size)
{
    return {ownerFrame.right() + 1 - size.width(), ownerFrame.top()};
}

void CShowEquationInfoDlg::showEvent(QShowEvent* event)
{
    if (const QWidget* owner = parentWidget()) move(AlignedPosition(owner->window()->frameGeometry(), size()));
    QDialog::showEvent(event);
}

void CShowEquationInfoDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

// A popup sees the clicks outside it as its own; one outside ends it. Qt
// closes a popup on such a click by itself, this makes the result Cancel.
void CShowEquationInfoDlg::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}
