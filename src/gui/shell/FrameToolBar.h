#pragma once
// CFrameToolBar: toolbar 10 of the main window in its fixed order, with our
// own icons, and the logo button at its right end. A double-click on a
// button counts as one click: a download must not start twice.

#include <QToolBar>

class CFrameMenus;
class CLogo;

class CFrameToolBar : public QToolBar {
    Q_OBJECT
public:
    CFrameToolBar(QWidget* parent, const CFrameMenus& menus);

    CLogo* Logo() const { return logo_; }
    /// Texts again after a change of language.
    void Retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CLogo* logo_;
};
