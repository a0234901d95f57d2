/*
 * Client area built on a stacked layout. A placeholder page showing the project's name and object
 * count is shown until a tab sheet is added; then the sheet is shown. Refresh rebuilds the
 * placeholder's texts from the document. ActivateObjectsPage forwards to the sheet's command
 * target when one has been set.
 */
#include "gui/pages/ChildView.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "data/SonarkDoc.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CChildView::CChildView(CSonarkDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    stack_ = new QStackedLayout(this);
    placeholder_ = new QWidget(this);
    placeholder_->setBackgroundRole(QPalette::Base);
    placeholder_->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(placeholder_);
    layout->addStretch(1);
    name_ = new QLabel(placeholder_);
    name_->setAlignment(Qt::AlignCenter);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = name_->font();
    // 1.6 times the label font, in bold: a 9 pt font becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name_->setFont(big);
    layout->addWidget(name_);
    count_ = new QLabel(placeholder_);
    count_->setAlignment(Qt::AlignCenter);
    layout->addWidget(count_);
    layout->addStretch(1);

    stack_->addWidget(placeholder_);
    // The labels must exist before Refresh fills them.
    Refresh();
}

void CChildView::SetTabSheet(QWidget* sheet, ICommandTarget* target)
{
    // The view takes ownership of the sheet. The placeholder stays in the stack but is no longer
    // the current page.
    sheet->setParent(this);
    stack_->addWidget(sheet);
    stack_->setCurrentWidget(sheet);
    target_ = target;
}

void CChildView::ActivateObjectsPage()
{
    if (target_) target_->ActivateObjectsPage();
}

void CChildView::Refresh()
{
    QString name = ToQString(doc_.GetName(true));
    // With no name, a document that has no path and no objects shows the main window title; any
    // other unnamed document shows the unnamed-project text.
    if (name.isEmpty())
        name = doc_.GetPath().empty() && doc_.Objects().GetCount() == 0 ? LoadString(StringId::mainWindowTitle)
                                                                        : LoadString(StringId::unnamedProject);
    name_->setText(name);
    count_->setText(LoadString(StringId::totalObjectsLabel) + QLatin1Char(' ') +
                    QString::number(doc_.Objects().GetCount()));
}
