// Pictures of the object page for people to look at: the basic and the
// extended project, with a selection, an open detail row and a sorted
// column, written into <build>/screenshots.
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;

class GridScreenshots : public GridPageFixture {};

TEST_F(GridScreenshots, BasicAndExtendedProjects)
{
    for (const char* name : {"basic", "current_extended"}) {
        ASSERT_TRUE(doc.Open(Golden((std::string(name) + ".zvl").c_str())));
        MakePage({1250, 300});
        Click(1, colName);
        QTest::qWait(50);
        testsupport::SaveScreenshot(*page, QStringLiteral("grid_%1").arg(QLatin1String(name)));
        page.reset();
    }
}

}  // namespace
