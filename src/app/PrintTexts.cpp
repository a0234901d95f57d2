/*
 * Fills the print header and footer with the maker and object titles, the program version when
 * there is one, and the document name. It also sets the string ids for the page, date and time
 * formats.
 */
#include "app/PrintTexts.h"

#include "app/DateTimeFormats.h"
#include "app/FileVersionInfo.h"
#include "app/QtText.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"

namespace {

enum : int {
    txtMaker = 1143,
    txtObjects = 1141,
    txtVersion = 1172,
    txtPageFormat = 1021,
    txtFirstDate = 1022,
    txtFirstTime = 1030,
};

}  // namespace

TPrintHeaderFooter MakePrintTexts(const CSonarkDoc& doc, const ISettingsStore& settings)
{
    TPrintHeaderFooter texts;
    texts.headerLeft = LoadString(txtMaker);
    texts.headerCenter = LoadString(txtObjects);
    CFileVersionInfo info;
    info.ReadProgram();
    if (info.HasVersion()) {
        const CVersion& v = info.Fixed().productVersion;
        texts.headerRight = ToQString(Text::Format(FromQString(LoadString(txtVersion)),
                                                   {int(v.GetPart(0)), int(v.GetPart(1)), int(v.GetPart(2)), int(v.GetPart(3))}));
    }
    texts.pageFormatId = txtPageFormat;
    texts.documentName = GridPrint::FooterDocumentName(ToQString(doc.GetName(false)));
    // DTFormat holds one code for both formats, and a missing or non-numeric value gives 0. Its
    // date and time indexes are added to the first format ids, 1022 and 1030.
    const int code = ToQString(settings.ReadString("DTFormat").value_or(u"0")).toInt();
    texts.dateFormatId = txtFirstDate + DateFormatIndex(code);
    texts.timeFormatId = txtFirstTime + TimeFormatIndex(code);
    return texts;
}
