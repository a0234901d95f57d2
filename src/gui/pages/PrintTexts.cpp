/*
 * Fills a printed page's header and footer texts. The maker and the title go on the left and in
 * the centre. The program's four-part version goes on the right only when one can be read. The
 * footer gets the document name, and date and time picture ids are picked from the stored DTFormat
 * code.
 */
#include "gui/pages/PrintTexts.h"

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/kit/FileVersionInfo.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

TPrintHeaderFooter MakePrintTexts(const CSonarkDoc& doc, const ISettingsStore& settings)
{
    TPrintHeaderFooter texts;
    texts.headerLeft = LoadString(StringId::makerName);
    texts.headerCenter = LoadString(StringId::measurementObjects);
    CFileVersionInfo info;
    info.ReadProgram();
    if (info.HasVersion()) {
        const CVersion& v = info.Fixed().productVersion;
        texts.headerRight =
            ToQString(Text::Format(FromQString(LoadString(StringId::programVersion)),
                                   {int(v.GetPart(0)), int(v.GetPart(1)), int(v.GetPart(2)), int(v.GetPart(3))}));
    }
    texts.pageFormatId = StringId::pageOfPages;
    texts.documentName = GridPrint::FooterDocumentName(ToQString(doc.GetName(false)));
    // A missing DTFormat setting falls back to "0". Text that is not a number also gives 0,
    // because toInt returns 0 on failure.
    const int code = ToQString(settings.ReadString("DTFormat").value_or(u"0")).toInt();
    // The picture ids are offsets from the first id: a date index of 2 gives datePictureFirst + 2.
    texts.dateFormatId = StringId::datePictureFirst + DateFormatIndex(code);
    texts.timeFormatId = StringId::timePictureFirst + TimeFormatIndex(code);
    return texts;
}
