// The curve editor in its three modes, the curve list dialog and the
// change-curve dialog, on a project with its own curve folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string_view>

#include "app/ModalAnswers.h"
#include "base/Text.h"
#include "curves_ui/CurveDialogFixture.h"
#include "gui/dialogs/curves/ChangeConvCurveDlg.h"
#include "gui/dialogs/curves/CurveEquationPicture.h"
#include "gui/dialogs/curves/CustomCurveEditDlg.h"
#include "gui/dialogs/curves/CustomCurvesDlg.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "support/Screenshot.h"

namespace {

using apptest::ModalAnswers;
using curvetest::Control;
using curvetest::CurveDialogFixture;
using Dlg = CCustomCurveEditDlg;

// Opens the curve editor on the fixture's document and counts its warning beeps instead of playing
// them.
class CurveEditTest : public CurveDialogFixture {
protected:
    // Index -1 opens a blank curve. Any other index opens the curve at that position in the
    // library. The window is made active so focus checks and key clicks reach it.
    std::unique_ptr<Dlg> Open(int index, NCurveEditMode mode)
    {
        auto d = std::make_unique<Dlg>(doc, index, mode);
        d->SetWarningSound([this] { ++beeps; });
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // Looks up the k-th coefficient edit through the dialog's control id table.
    static QLineEdit* Coef(const Dlg& d, int k) { return Control<QLineEdit>(d, Dlg::kCoefEdits[k]); }
    // Selecting all first makes the typed text replace the field instead of being inserted at the
    // caret.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    int beeps = 0;
};

// The filter allows ten characters at most. In "Ab c#1%-._xyz" the first ten are allowed
// characters, so x, y and z are each refused past the limit. The caret ends after the last kept
// character.
TEST_F(CurveEditTest, NameIsFilteredAsTypedWithBeepAndCaretAtTheEnd)
{
    auto d = Open(-1, NCurveEditMode::create);
    auto* name = Control<QLineEdit>(*d, Dlg::kNameEdit);
    EXPECT_EQ(d->focusWidget(), name);
    QTest::keyClicks(name, "Ab c#1%-._xyz");
    EXPECT_EQ(name->text(), QStringLiteral("Ab c#1%-._"));
    EXPECT_EQ(beeps, 3);  // x, y and z were each refused
    EXPECT_EQ(name->cursorPosition(), 10);

    name->clear();
    beeps = 0;
    // A comma is not an allowed character, so it alone is refused: one beep, three characters
    // kept.
    QTest::keyClicks(name, "C2,5");
    EXPECT_EQ(name->text(), QStringLiteral("C25"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(name->cursorPosition(), 3);
}

// Checks which controls each mode enables, shows and focuses, using the three stored curves.
TEST_F(CurveEditTest, ModesEnableWhatTheyMayChange)
{
    StoreThree();
    {
        // View mode locks everything and gives Done the focus. An exponential hides coefficient c.
        // Its a is shown in the fixed ten-digit scientific format.
        auto d = Open(Index(u"Expo"), NCurveEditMode::view);
        EXPECT_FALSE(Control<QLineEdit>(*d, Dlg::kNameEdit)->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(*d, Dlg::kNameEdit)->text(), QStringLiteral("Expo"));
        EXPECT_TRUE(Control<QRadioButton>(*d, Dlg::kExponential)->isChecked());
        EXPECT_FALSE(Coef(*d, 0)->isEnabled());
        EXPECT_FALSE(Coef(*d, 2)->isVisible());
        EXPECT_FALSE(Control<QPushButton>(*d, Dlg::kCreate)->isEnabled());
        EXPECT_EQ(d->focusWidget(), Control<QPushButton>(*d, Dlg::kDone));
        EXPECT_TRUE(Control<QLabel>(*d, Dlg::kNameHint)->text().isEmpty());
        EXPECT_EQ(Coef(*d, 0)->text(), QStringLiteral("1.5000000000e+00"));
        testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_view_exponential"));
    }
    {
        // Edit mode locks the name and kind but opens the values. The store button reads Save, and
        // the hint lists the allowed name characters.
        auto d = Open(Index(u"Poly"), NCurveEditMode::edit);
        EXPECT_FALSE(Control<QLineEdit>(*d, Dlg::kNameEdit)->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(*d, Dlg::kSonReb)->isEnabled());
        EXPECT_TRUE(Coef(*d, 3)->isEnabled());
        EXPECT_EQ(Control<QPushButton>(*d, Dlg::kCreate)->text(), QStringLiteral("Save"));
        EXPECT_EQ(Control<QLabel>(*d, Dlg::kNameHint)->text(),
                  QStringLiteral("10 characters at maximum\n(A..Z, a..z, 0..9, _#%-.)"));
        testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_edit_polynomial"));
    }
    {
        // A copy: the values, an empty name, everything open.
        auto d = Open(Index(u"Sonreb"), NCurveEditMode::create);
        // Create mode on an existing index copies that curve's kind, values and range but not its
        // name.
        EXPECT_TRUE(Control<QLineEdit>(*d, Dlg::kNameEdit)->text().isEmpty());
        EXPECT_TRUE(Control<QRadioButton>(*d, Dlg::kSonReb)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(*d, Dlg::kPolynomial)->isEnabled());
        EXPECT_TRUE(Coef(*d, 2)->isEnabled());
        EXPECT_FALSE(Coef(*d, 3)->isVisible());
        EXPECT_EQ(Control<QLineEdit>(*d, Dlg::kMinEdit)->text(), QStringLiteral("3000"));
        EXPECT_EQ(Control<QPushButton>(*d, Dlg::kCreate)->text(), QStringLiteral("Create"));
        testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_copy_sonreb"));
        // Switching the kind follows the rules.
        Control<QRadioButton>(*d, Dlg::kExponential)->click();
        // Switching to exponential hides c; switching back to polynomial shows and enables d.
        EXPECT_FALSE(Coef(*d, 2)->isVisible());
        Control<QRadioButton>(*d, Dlg::kPolynomial)->click();
        EXPECT_TRUE(Coef(*d, 3)->isVisible() && Coef(*d, 3)->isEnabled());
    }
    {
        // A blank new curve starts as a polynomial with all four coefficients zero and a maximum
        // of 6000.
        auto d = Open(-1, NCurveEditMode::create);
        EXPECT_TRUE(Control<QRadioButton>(*d, Dlg::kPolynomial)->isChecked());
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Coef(*d, k)->text(), QStringLiteral("0.0000000000e+00")) << k;
        EXPECT_EQ(Control<QLineEdit>(*d, Dlg::kMaxEdit)->text(), QStringLiteral("6000"));
        testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_create_new"));
    }
}

// Every way of checking a radio button must produce the same state: kind, plot, visible fields and
// equation picture.
TEST_F(CurveEditTest, EveryWayOfChoosingTheKindUpdatesPictureFieldsAndPlot)
{
    // Assistive technology checks a radio button through its toggle action
    // (no click at all) or presses it (a click that comes 100 ms later);
    // both must change the kind as the mouse and the keyboard do.
    const auto accessible = [](const QString& action) {
        // Builds a chooser that runs the given accessible action on the radio button. The button
        // must expose an accessible action interface.
        return [action](QRadioButton* radio) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(radio);
            ASSERT_NE(face, nullptr);
            ASSERT_NE(face->actionInterface(), nullptr);
            face->actionInterface()->doAction(action);
        };
    };
    struct Way {
        const char* name;
        std::function<void(QRadioButton*)> choose;
    };
    // The "program" way sets the checked state directly, so the dialog has to react to the toggle
    // itself and not only to clicks.
    const Way ways[] = {
        {"mouse",
         [](QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(6, r->height() / 2)); }},
        {"space key", [](QRadioButton* r) { QTest::keyClick(r, Qt::Key_Space); }},
        {"accessible toggle", accessible(QAccessibleActionInterface::toggleAction())},
        {"accessible press", accessible(QAccessibleActionInterface::pressAction())},
        {"program", [](QRadioButton* r) { r->setChecked(true); }},
    };
    struct Target {
        int control;
        std::uint8_t kind;
        bool cShown, dShown;
    };
    // From the polynomial a new curve starts with, through the other two and back.
    const Target targets[] = {{Dlg::kSonReb, ctSonReb, true, false},
                              {Dlg::kExponential, ctExponential, false, false},
                              {Dlg::kPolynomial, ctPolynomial, true, true}};
    // A fresh dialog per way, so each run starts from the polynomial a new curve has.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto d = Open(-1, NCurveEditMode::create);
        auto* equation = Control<QLabel>(*d, Dlg::kEquation);
        for (const Target& t : targets) {
            SCOPED_TRACE(int(t.kind));
            way.choose(Control<QRadioButton>(*d, t.control));
            // Waits up to one second, because an accessible press reaches the button later than
            // the call returns.
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->Kind() == t.kind; }, 1000));
            EXPECT_EQ(d->Plot().Content().kind, t.kind);
            EXPECT_EQ(Coef(*d, 2)->isVisible(), t.cShown);
            EXPECT_EQ(Control<QLabel>(*d, Dlg::kCoefLabels[2])->isVisible(), t.cShown);
            EXPECT_EQ(Coef(*d, 3)->isVisible(), t.dShown);
            // The picture is rendered again at the dialog's device pixel ratio and compared pixel
            // by pixel. Both images are converted to ARGB32 first, so a format difference alone
            // does not fail the check.
            const QImage expected = RenderCurveEquation(t.kind, d->devicePixelRatioF());
            EXPECT_EQ(equation->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                      expected.convertToFormat(QImage::Format_ARGB32));
            if (std::string_view(way.name) == "accessible toggle" && t.kind == ctExponential)
                testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_kind_by_accessibility"));
        }
    }
}

TEST_F(CurveEditTest, UnitCyclingConvertsAndStoresInNewtonPerSquareMillimetre)
{
    struct Case {
        const char* what;
        int kindControl;
        std::uint8_t kind;
        const char* coef[4];
        double stored[4];
    };
    // k is 1/145.037, the reciprocal of 10.197 × 14.2234971…, the factor the test's own
    // expectations use for psi to N/mm2.
    const double k = 0.006894792363327978;
    // The polynomial scales every coefficient, so c = 1 psi is stored as k. The exponential scales
    // only a (100 becomes 100·k) and keeps b = 0.0007.
    const Case cases[] = {
        {"polynomial", Dlg::kPolynomial, ctPolynomial, {"0", "0", "1", "0"}, {0, 0, k, 0}},
        {"exponential", Dlg::kExponential, ctExponential, {"100", "0.0007", "0", "0"}, {100 * k, 0.0007, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Open(-1, NCurveEditMode::create);
        // The name is the case label cut to ten characters: "polynomial" fits as is, "exponential"
        // becomes "exponentia".
        Type(Control<QLineEdit>(*d, Dlg::kNameEdit), QString::fromLatin1(c.what).left(10));
        Control<QRadioButton>(*d, c.kindControl)->click();
        for (int i = 0; i < 4; ++i)
            if (Coef(*d, i)->isVisible()) Type(Coef(*d, i), QString::fromLatin1(c.coef[i]));
        d->RefreshPlot();
        d->Plot().grab();  // painted once: the unit label has its place
        // MPa -> N/mm2 -> Kg/cm2 -> psi: a (and for a polynomial b-d) follow.
        const QRect label = d->Plot().UnitLabelRect();
        ASSERT_FALSE(label.isEmpty());
        // One click on the unit label steps MPa to N/mm2. Two calls to CycleUnit then go on
        // through Kg/cm2 to psi.
        QTest::mouseClick(&d->Plot(), Qt::LeftButton, Qt::NoModifier, label.center());
        EXPECT_EQ(d->DisplayUnit(), suNmm2);
        d->CycleUnit();
        d->CycleUnit();
        EXPECT_EQ(d->DisplayUnit(), suPsi);
        const double a = Text::ToNumber(FromQString(Coef(*d, 0)->text()));
        // The shown a is the value typed in MPa times 10.197 times 14.2235, i.e. ×145.037. For the
        // exponential, 100 becomes about 14503.7. The tolerance is relative, with a floor of 1 so
        // a zero a still passes.
        EXPECT_NEAR(a, std::stod(c.coef[0]) * 10.197 * 14.223497106992255, 1e-6 * std::max(1.0, a));
        if (c.kind == ctExponential) {
            // b is an exponent on velocity, so the unit change leaves it alone.
            EXPECT_EQ(Coef(*d, 1)->text(), QStringLiteral("7.0000000000e-04"));
        }
        testsupport::SaveScreenshot(*d, QStringLiteral("curve_edit_psi_") + QString::fromLatin1(c.what));

        // Typed in psi, stored in N/mm2.
        for (int i = 0; i < 4; ++i)
            if (Coef(*d, i)->isVisible()) Type(Coef(*d, i), QString::fromLatin1(c.coef[i]));
        Control<QPushButton>(*d, Dlg::kCreate)->click();
        EXPECT_TRUE(Told(StringId::curveCreated));
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // The curve is stored under the truncated name.
        const TConvCurve stored = doc.FindCurve(Text::FromUtf8(std::string(c.what).substr(0, 10)));
        ASSERT_EQ(stored.type, c.kind);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(stored.coef[i], c.stored[i], 1e-12) << i;
        // Clearing the messages means the next case's Told check sees only its own message.
        ui.messages.clear();
    }
}

TEST_F(CurveEditTest, RangeRulesApplyWhenAnEditIsLeftAndEnterActsAsTab)
{
    auto d = Open(-1, NCurveEditMode::create);
    auto* vMin = Control<QLineEdit>(*d, Dlg::kMinEdit);
    auto* vMax = Control<QLineEdit>(*d, Dlg::kMaxEdit);
    vMax->setFocus();
    Type(vMax, QStringLiteral("20000"));
    QTest::keyClick(d.get(), Qt::Key_Return);  // Tab: the edit is left
    EXPECT_NE(d->focusWidget(), vMax);
    EXPECT_TRUE(d->isVisible());
    // Leaving the maximum clamps 20000 to the 10000 ceiling.
    EXPECT_EQ(vMax->text(), QStringLiteral("10000"));
    vMin->setFocus();
    Type(vMin, QStringLiteral("7000"));
    Type(vMax, QStringLiteral("5000"));
    // Refreshing the plot applies the rules to the pair. A maximum of 5000 below the minimum of
    // 7000 becomes the minimum plus 100, which is 7100.
    d->RefreshPlot();
    EXPECT_EQ(vMin->text(), QStringLiteral("7000"));
    EXPECT_EQ(vMax->text(), QStringLiteral("7100"));

    // Enter on Create stores (here: refused, the name is empty).
    auto* create = Control<QPushButton>(*d, Dlg::kCreate);
    create->setFocus();
    // Here Enter presses the focused button instead of moving on. Create with an empty name
    // reports the invalid name.
    QTest::keyClick(create, Qt::Key_Return);
    EXPECT_TRUE(Told(StringId::curveNameInvalid));
}

TEST_F(CurveEditTest, SaveOverwritesTheCurveAndRefusalsKeepTheDialogOpen)
{
    StoreThree();
    auto d = Open(Index(u"Poly"), NCurveEditMode::edit);
    Type(Coef(*d, 2), QStringLiteral("0.02"));
    // In edit mode Save overwrites the existing curve: the library still holds three.
    Control<QPushButton>(*d, Dlg::kCreate)->click();
    EXPECT_TRUE(Told(StringId::curveCreated));
    EXPECT_DOUBLE_EQ(doc.FindCurve(u"Poly").coef[2], 0.02);
    EXPECT_EQ(doc.Curves().GetCurves().size(), 3u);

    // A new curve with a taken name is refused.
    ui.messages.clear();
    // Create mode from Poly's index copies its values. The name typed is taken, so the store is
    // refused and the dialog stays visible.
    auto c = Open(Index(u"Poly"), NCurveEditMode::create);
    Type(Control<QLineEdit>(*c, Dlg::kNameEdit), QStringLiteral("Expo"));
    Control<QPushButton>(*c, Dlg::kCreate)->click();
    EXPECT_TRUE(Told(StringId::curveNameTaken));
    EXPECT_TRUE(c->isVisible());
}

// --- the list dialog -------------------------------------------------------------

TEST_F(CurveDialogFixture, CurveListRefillsAfterEverySubDialog)
{
    StoreThree();
    // The list shows the library in order, with the first row selected on opening.
    CCustomCurvesDlg dialog(doc, nullptr);
    auto* list = Control<QListWidget>(dialog, CCustomCurvesDlg::kList);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->item(i)->text(), QString::fromStdU16String(doc.Curves().GetCurves()[std::size_t(i)].name));
    dialog.show();
    testsupport::SaveScreenshot(dialog, QStringLiteral("curve_list"));

    // The sub-dialogs' modes and indexes, and a refill afterwards.
    std::vector<std::pair<QString, bool>> opened;
    // The runner takes the place of running each sub-dialog modally. It records the name shown and
    // whether it is editable. Only an editable one gets a new curve, named Fresh, with c = 0.05,
    // which it then creates. The sub-dialog's result is returned.
    dialog.SetDialogRunner([&](QDialog& sub) {
        auto* name = Control<QLineEdit>(sub, Dlg::kNameEdit);
        opened.emplace_back(name->text(), name->isEnabled());
        if (name->isEnabled()) {
            name->setText(QStringLiteral("Fresh"));
            Control<QLineEdit>(sub, Dlg::kCoefEdits[2])->setText(QStringLiteral("0.05"));
            Control<QPushButton>(sub, Dlg::kCreate)->click();
        }
        return sub.result();
    });
    list->setCurrentRow(1);
    const QString second = list->item(1)->text();
    // After View the list is refilled, so the selection must be set to row 1 again before Edit.
    Control<QPushButton>(dialog, CCustomCurvesDlg::kView)->click();
    EXPECT_EQ(list->currentRow(), 0);  // refilled: the first is selected again
    list->setCurrentRow(1);
    Control<QPushButton>(dialog, CCustomCurvesDlg::kEdit)->click();
    Control<QPushButton>(dialog, CCustomCurvesDlg::kCreate)->click();
    ASSERT_EQ(opened.size(), 3u);
    // View and Edit both show the selected curve with its name locked; Create shows an empty, open
    // name.
    EXPECT_EQ(opened[0], std::make_pair(second, false));
    EXPECT_EQ(opened[1], std::make_pair(second, false));
    EXPECT_EQ(opened[2], std::make_pair(QString(), true));
    ASSERT_EQ(list->count(), 4);  // refilled with the new curve
    EXPECT_EQ(list->currentRow(), 0);

    // Delete asks first; No keeps the curve, Yes deletes the selected one.
    std::vector<QString> asked;
    bool answer = false;
    // The question hook records each question and answers with the current value of answer, so the
    // first Delete gets No.
    dialog.SetQuestion([&](const QString& text) {
        asked.push_back(text);
        return answer;
    });
    list->setCurrentRow(2);
    const std::u16string doomed = list->item(2)->text().toStdU16String();
    Control<QPushButton>(dialog, CCustomCurvesDlg::kDelete)->click();
    EXPECT_EQ(list->count(), 4);
    answer = true;
    list->setCurrentRow(2);
    Control<QPushButton>(dialog, CCustomCurvesDlg::kDelete)->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QString::fromStdU16String(Strings::Load(StringId::deleteCurveQuestion)));
    EXPECT_EQ(list->count(), 3);
    EXPECT_FALSE(doc.Curves().GetCurves().empty());
    EXPECT_EQ(doc.FindCurve(doomed).type, ctNone);
    // Deleting also removes the curve's file from the project's curves folder, where it is named
    // after the curve with ".zvc" added.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "curves" / (Text::ToUtf8(doomed) + ".zvc")));
}

// Without a selected row, Copy opens a blank new curve; with one, it copies that curve's values.
TEST_F(CurveDialogFixture, CreateCopyWithoutSelectionIsCreateCurve)
{
    StoreThree();
    CCustomCurvesDlg dialog(doc, nullptr);
    auto* list = Control<QListWidget>(dialog, CCustomCurvesDlg::kList);
    list->clearSelection();
    list->setCurrentRow(-1);
    QString coefC;
    dialog.SetDialogRunner([&](QDialog& sub) {
        coefC = Control<QLineEdit>(sub, Dlg::kCoefEdits[2])->text();
        // Returning 0 ends the sub-dialog without storing anything.
        return 0;
    });
    Control<QPushButton>(dialog, CCustomCurvesDlg::kCopy)->click();
    EXPECT_EQ(coefC, QStringLiteral("0.0000000000e+00"));
    // With a selection it copies.
    list->setCurrentRow(Index(u"Poly"));
    Control<QPushButton>(dialog, CCustomCurvesDlg::kCopy)->click();
    EXPECT_EQ(coefC, QStringLiteral("1.0000000000e-02"));
}

TEST_F(CurveDialogFixture, ChangeCurveFindsByPrefixElseTakesTheFirst)
{
    StoreThree();
    struct Case {
        const char16_t* given;
        const char16_t* shown;
    };
    const std::u16string first = doc.Curves().GetCurves().front().name;
    // "exp" finds Expo, so the prefix match ignores case. A name with no match, and an empty name,
    // fall back to the first curve in the library.
    const Case cases[] = {{u"Sonreb", u"Sonreb"}, {u"exp", u"Expo"}, {u"Nothing", first.c_str()}, {u"", first.c_str()}};
    for (const Case& c : cases) {
        CChangeConvCurveDlg dialog(doc, c.given);
        auto* list = Control<QComboBox>(dialog, CChangeConvCurveDlg::kCurveList);
        EXPECT_EQ(list->currentText(), QString::fromStdU16String(c.shown)) << Text::ToUtf8(c.given);
        // Accepting makes Name() report the curve the list shows.
        dialog.accept();
        EXPECT_EQ(dialog.Name(), std::u16string(c.shown));
    }
    CChangeConvCurveDlg cancelled(doc, u"Sonreb");
    Control<QComboBox>(cancelled, CChangeConvCurveDlg::kCurveList)->setCurrentIndex(Index(u"Poly"));
    // Rejecting keeps the name given at construction, even after the list was changed.
    cancelled.reject();
    EXPECT_EQ(cancelled.Name(), u"Sonreb");

    ModalAnswers answers;
    answers.Then([this](QWidget* d) {
        Control<QComboBox>(*d, CChangeConvCurveDlg::kCurveList)->setCurrentIndex(Index(u"Expo"));
        testsupport::SaveScreenshot(*d, QStringLiteral("change_curve"));
        ModalAnswers::Click(d, QStringLiteral("c1"));
    });
    // ChooseConvCurve runs the dialog modally; the answer picks Expo and presses the accepting
    // control. The result carries the library curve's name and kind.
    const std::optional<TConvCurve> chosen = ChooseConvCurve(nullptr, doc, doc.FindCurve(u"Poly"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, u"Expo");
    EXPECT_EQ(chosen->type, ctExponential);
}

}  // namespace
