#pragma once
// The object page on its own, for tests: a runtime (streams), a document
// with its curve folder in a fresh folder, scripted answers for the
// document's questions, a small application shell and the page, shown at
// a fixed size on the offscreen platform. Objects come from golden project
// files or from instrument records built field by field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "base/SettingsStore.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "session/Runtime.h"
#include "support/QuietShell.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

/// QStrings in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace viewtest {

using FakeShell = testsupport::CQuietShell;

/// Instrument records with ids first..last, one minute apart.
inline std::vector<TSonarkObject> Records(std::uint32_t first, std::uint32_t last)
{
    std::vector<TSonarkObject> r;
    for (std::uint32_t id = first; id <= last; ++id)
        r.push_back(testsupport::RecordBuilder().Id(id).Type(4).Time1(20000 + id * 100).Stamp(1'600'000'000 + id * 60).Build());
    return r;
}

/// Opens the next popup menu's entry whose action is named `action` (for
/// example "cmd40105"), or closes the menu when `action` is empty; the
/// entries seen are kept.
class PopupAnswer {
public:
    /// The entry of the action named after `actionId`: a command's id, or the
    /// string id of its text in menus whose actions are named after their texts.
    explicit PopupAnswer(int actionId) : PopupAnswer(QStringLiteral("cmd%1").arg(actionId)) {}
    explicit PopupAnswer(QString action) : action_(std::move(action))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Answered() const { return answered_; }
    /// The texts of the menu's entries (separators as empty texts).
    QStringList texts;
    /// Whether each entry had an icon.
    std::vector<bool> icons;
    /// Whether each entry could be chosen.
    std::vector<bool> enabled;

private:
    void Poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || answered_) return;
        answered_ = true;
        timer_.stop();
        for (QAction* a : menu->actions()) {
            texts << a->text();
            icons.push_back(!a->icon().isNull());
            enabled.push_back(a->isEnabled());
        }
        QAction* chosen = action_.isEmpty() ? nullptr : menu->findChild<QAction*>(action_);
        if (!action_.isEmpty() && !chosen) ADD_FAILURE() << "no entry " << action_.toStdString();
        // As a user picks it: the entry highlighted, then Enter.
        QMetaObject::invokeMethod(menu, [menu, chosen] {
            // A disabled entry cannot be chosen: the user gives up.
            if (!chosen || !chosen->isEnabled()) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        }, Qt::QueuedConnection);
    }

    QString action_;
    QTimer timer_;
    bool answered_ = false;
};

class GridPageFixture : public ::testing::Test {
protected:
    GridPageFixture() = default;
    ~GridPageFixture() override { page.reset(); }

    /// The page, shown at `size`.
    CTabGrid& MakePage(QSize size = {1200, 420})
    {
        page = std::make_unique<CTabGrid>(doc, shell, ui);
        page->resize(size);
        page->show();
        return *page;
    }

    static std::u16string Golden(const char* name)
    {
        return Text::FromUtf8(std::string(SONARK_TEST_DATA "/golden/") + name);
    }

    /// Replaces the project's objects by records `first`..`last`.
    void Download(std::uint32_t first, std::uint32_t last, int mode = amReplace)
    {
        bool refresh = false;
        ASSERT_TRUE(doc.AddObjects(Records(first, last), mode, false, false, refresh));
    }
    void Add(const std::vector<TSonarkObject>& records, int mode = amReplace)
    {
        bool refresh = false;
        ASSERT_TRUE(doc.AddObjects(records, mode, false, false, refresh));
    }

    CGridCtrl& Grid() const { return page->Grid(); }
    /// Main-row text of object k.
    QString Text(int k, int col) const { return Grid().ItemText(2 * k + 1, col); }
    /// The object a row carries.
    const TObject* RowObject(int row) const { return static_cast<const TObject*>(Grid().ItemData(row)); }
    /// The object ids of the main rows, top to bottom.
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int row = 1; row < Grid().GetRowCount(); row += 2) ids.push_back(Text((row - 1) / 2, colId).toInt());
        return ids;
    }
    /// Every pair of rows carries its own object, in the document's order.
    void ExpectRowsBound() const
    {
        ASSERT_EQ(Grid().GetRowCount(), 2 * doc.Objects().GetCount() + 1);
        for (int k = 0; k < doc.Objects().GetCount(); ++k) {
            EXPECT_EQ(RowObject(2 * k + 1), &doc.Objects().At(k)) << k;
            EXPECT_EQ(RowObject(2 * k + 2), &doc.Objects().At(k)) << k;
            const CGridCellDetail* detail = page->DetailCell(k);
            ASSERT_NE(detail, nullptr) << k;
            EXPECT_EQ(detail->ObjectIndex(), k);
            EXPECT_EQ(Text(k, colId), QString::number(doc.Objects().At(k).objectId)) << k;
        }
    }
    /// A click on a cell as the user makes it.
    void Click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers, Grid().CellRect(row, col).center());
    }
    void RightClick(int row, int col)
    {
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, Qt::NoModifier, Grid().CellRect(row, col).center());
    }

    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    FakeShell shell;
    CSonarkDoc doc{dir.Path() / "curves", ui};
    std::unique_ptr<CTabGrid> page;
};

}  // namespace viewtest
