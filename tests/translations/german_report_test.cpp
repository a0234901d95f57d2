// The project report in German, as a German engineer hands it on: every
// part in German (the pack's texts, German dates), and no word crosses the
// page's margins, where the longer German words and labels must wrap.
// Checked on the PDF's own text boxes (pdftotext -bbox); the pages land in
// build/test/screenshots/report_de-N.png for people to look at.
#include <gtest/gtest.h>

#include <QDir>

#include "gui/shell/ActiveLanguage.h"
#include "gui/shell/ProgramPlaces.h"
#include "views/ReportFixture.h"

namespace {

using namespace reporttest;

class GermanReportTest : public ReportFixture {};

TEST_F(GermanReportTest, EveryTextStaysOnThePage)
{
    CFileVersionInfo program;
    program.ReadProgram();
    CActiveLanguage language(program);
    ASSERT_TRUE(language.Apply(QDir(LanguagePackFolder()).filePath(QStringLiteral("Sonarklink_de.qm"))));
    Project(24);
    grading = true;
    details.structure = u"Stützenreihe C, Tiefgaragengeschoss 2 (Nordseite), Achsen 3 bis 17";
    details.testedBy = u"Dipl.-Ing. Maximiliane Oberhuber-Schwarzenbacher";
    const fs::path pdf = dir.Path() / "bericht.pdf";
    const SReportResult result = Write(pdf, {0, 6, 10});
    ASSERT_TRUE(result.written) << result.error.toStdString();

    std::string all;
    for (int p = 1; p <= result.pages; ++p) all += PageText(pdf, p);
    for (const char* text : {"Projektbericht", "Auftraggeber", "Bauwerk / Bauteil", "Geprüft von", "Angewandte Norm",
                             "Unterschrift", "Übersicht: Laufzeit 1", "Übersicht: Geschwindigkeit", "Messart",
                             "halbdirekt", "Halbdirekt", "indirekt", "Signalverläufe",
                             "Seite 1 von"})
        EXPECT_NE(all.find(text), std::string::npos) << text;

    const double margin = 15.0 / 25.4 * 72.0 - 1.0;
    const std::vector<SWordBox> words = WordBoxes(pdf);
    ASSERT_GT(words.size(), 100u);
    for (const SWordBox& w : words) {
        EXPECT_GE(w.xMin, margin) << w.text << " on page " << w.page;
        EXPECT_LE(w.xMax, w.pageWidth - margin) << w.text << " on page " << w.page;
        EXPECT_GE(w.yMin, margin) << w.text << " on page " << w.page;
        EXPECT_LE(w.yMax, w.pageHeight - margin) << w.text << " on page " << w.page;
    }

    const QString folder = QStringLiteral(SONARK_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    Shell("pdftoppm -r 70 -png " + Quoted(pdf) + " '" + folder.toStdString() + "/report_de'");
}

}  // namespace
