#include "archive/ArchiveProject.h"

#include <algorithm>

namespace Archive {

void MakeProjectImage(CSonarkData& objects, SProjectImage& image)
{
    image.original.RemoveAll();
    image.objects.RemoveAll();
    image.curves.clear();
    image.extras = {};
    image.extrasUnread = false;
    image.writerVersion = ProgramVersion();
    image.hasOriginal = false;
    image.hasObjects = true;
    bool extended = false;
    for (int i = 0; i < objects.GetCount(); ++i) {
        const TObject& o = objects.At(i);
        extended = extended || o.version >= ExtendedDataVersion();
        if (o.curve.type == ctNone) continue;
        const bool named = std::any_of(image.curves.begin(), image.curves.end(),
                                       [&](const TConvCurve& c) { return c.name == o.curve.name; });
        if (!named) image.curves.push_back(o.curve);
    }
    image.kind = extended ? pkExtended : pkBasic;
    if (!extended) image.curves.clear();
    image.objects.TakeObjectsFrom(objects);
    // Revisions of one measurement share its GUID; in a project each object
    // needs its own (the first keeps it).
    ReplaceGuidClashes(image.objects);
}

}  // namespace Archive
