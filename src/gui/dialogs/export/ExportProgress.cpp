/*
 * Shows a running export in a frameless window with a label and a bar scaled 0 to 1000. The
 * setters skip unchanged values and paint at once while the window is visible. Finish fills the
 * bar and closes the window kStayMs later; the window is then deleted.
 */
#include "gui/dialogs/export/ExportProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kStayMs = 300;
}

CExportProgress::CExportProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), text_(new QLabel(this)), bar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("exportProgress"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    text_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
}

void CExportProgress::SetText(const QString& text)
{
    if (text_->text() == text) return;
    text_->setText(text);
    // repaint draws now, while update would wait for the event loop, which the export keeps busy.
    if (isVisible()) text_->repaint();
}

void CExportProgress::SetPosition(int permille)
{
    if (bar_->value() == permille) return;
    bar_->setValue(permille);
    if (isVisible()) bar_->repaint();
}

QString CExportProgress::Text() const
{
    return text_->text();
}

int CExportProgress::Position() const
{
    return bar_->value();
}

void CExportProgress::Finish()
{
    SetPosition(1000);
    setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(kStayMs, this, &QWidget::close);
}
