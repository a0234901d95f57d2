// The object grid's curve column with the change-curve dialog plugged in as
// the main window plugs it: the chosen curve goes to every selected object
// and their strengths are computed again.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cmath>

#include "app/ModalAnswers.h"
#include "data/ProjectFile.h"
#include "gui/dialogs/curves/ChangeConvCurveDlg.h"
#include "views/GridPageFixture.h"

namespace {

using apptest::ModalAnswers;
using testsupport::RecordBuilder;

// Adds a helper that stores named curves in the fixture's document, so the grid page built later
// can offer them in the chooser.
class CurveColumnTest : public viewtest::GridPageFixture {
protected:
    // Every stored curve gets the range 2000..6000. The ASSERT_TRUE leaves only this helper on
    // failure, so the calling test carries on and fails at its own checks.
    void StoreCurve(const char16_t* name, std::uint8_t kind, std::array<const char16_t*, 4> coef)
    {
        SCurveInput in;
        in.name = name;
        in.kind = kind;
        for (std::size_t k = 0; k < 4; ++k) in.coef[k] = coef[k];
        in.vMin = u"2000";
        in.vMax = u"6000";
        ASSERT_TRUE(doc.CreateCurve(in));
    }
};

TEST_F(CurveColumnTest, ChosenCurveGoesToTheSelectedObjectsWithTheirStrength)
{
    StoreCurve(u"Poly", ctPolynomial, {u"0", u"0", u"0.01", u"0"});
    StoreCurve(u"Expo", ctExponential, {u"1.5", u"0.0007", u"0", u"0"});
    // All records start on the Poly curve. Each record's stamp differs by its id, so the three
    // objects stay distinct.
    const auto record = [](std::uint32_t id, std::uint32_t velocity) {
        return RecordBuilder().Version(0x21).Id(id).Stamp(1'600'000'000 + id).Velocity(velocity).CurveByte(0, 0x21)
            .CurveByte(1, ctPolynomial).CurveName("Poly").Build();
    };
    doc.SetDataVersion(ExtendedDataVersion());
    Add({record(1, 400000), record(2, 350000), record(3, 300000)});
    MakePage();
    // The page asks this chooser for a curve, the same way the main window plugs in the
    // change-curve dialog.
    page->SetCurveChooser([this](const TConvCurve& current) { return ChooseConvCurve(page.get(), doc, current); });

    Click(1, colName);
    // The shift-click extends the selection from the first click. The checks below expect objects
    // 0 and 1 to change and object 2 to keep Poly.
    Click(3, colName, Qt::ShiftModifier);
    ModalAnswers answers;
    QString startedOn;
    // The answer runs once the modal dialog opens. It records the preselected curve, switches the
    // list to Expo and presses the control the test uses to accept.
    answers.Then([&](QWidget* d) {
        auto* list = d->findChild<QComboBox*>(QStringLiteral("c40200"));
        ASSERT_NE(list, nullptr);
        startedOn = list->currentText();
        list->setCurrentIndex(list->findText(QStringLiteral("Expo")));
        ModalAnswers::Click(d, QStringLiteral("c1"));
    });
    RightClick(3, colCurve);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(startedOn, QStringLiteral("Poly"));

    for (int k = 0; k < 2; ++k) {
        const TObject& o = doc.Objects().At(k);
        EXPECT_EQ(o.curve.name, u"Expo") << k;
        EXPECT_EQ(o.curve.type, ctExponential) << k;
        const double v = o.velocity / 100.0;
        // Worked example: velocity 400000 gives v = 4000. Then 1.5·e^(0.0007·4000) = 1.5·16.445 ≈
        // 24.667, times 10 is 246.67, and adding 0.5 before truncation gives 247.
        EXPECT_EQ(o.compressiveStrength, std::uint32_t(1.5 * std::exp(0.0007 * v) * 10 + 0.5)) << k;
        EXPECT_EQ(Text(k, colCurve), QStringLiteral("Expo")) << k;
    }
    EXPECT_EQ(doc.Objects().At(2).curve.name, u"Poly");  // not selected
}

}  // namespace
