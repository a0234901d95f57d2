#pragma once
// A project with its curve folder in a fresh folder and scripted answers,
// for the curve dialogs; curves are stored as the editor stores them.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <string>

#include "data/SonarkDoc.h"
#include "resources/StringTable.h"
#include "session/Runtime.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace curvetest {

template <class T>
T* Control(const QWidget& dialog, int id)
{
    T* w = dialog.findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

class CurveDialogFixture : public ::testing::Test {
protected:
    /// Stores a curve through the library's validation; fails the test when refused.
    void Store(const char16_t* name, std::uint8_t kind, std::array<const char16_t*, 4> coef, const char16_t* vMin = u"2000",
               const char16_t* vMax = u"6000")
    {
        SCurveInput in;
        in.name = name;
        in.kind = kind;
        for (std::size_t k = 0; k < 4; ++k) in.coef[k] = coef[k];
        in.vMin = vMin;
        in.vMax = vMax;
        ASSERT_TRUE(doc.CreateCurve(in)) << (ui.messages.empty() ? "" : std::string(ui.messages.back().begin(), ui.messages.back().end()));
        ui.messages.clear();
    }
    /// The usual three: a polynomial, an exponential and a SONREB curve.
    void StoreThree()
    {
        Store(u"Poly", ctPolynomial, {u"0", u"0", u"0.01", u"-10"});
        Store(u"Expo", ctExponential, {u"1.5", u"0.0007", u"0", u"0"});
        Store(u"Sonreb", ctSonReb, {u"0.0000000012", u"2.446", u"1.058", u"0"}, u"3000", u"5000");
    }
    int Index(const char16_t* name) const
    {
        const auto& curves = doc.Curves().GetCurves();
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (curves[i].name == name) return static_cast<int>(i);
        return -1;
    }
    bool Told(int stringId) const
    {
        for (const auto& m : ui.messages)
            if (m == Strings::Load(stringId)) return true;
        return false;
    }

    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    CSonarkDoc doc{dir.Path() / "curves", ui};
};

}  // namespace curvetest
