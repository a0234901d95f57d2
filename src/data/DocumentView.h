#pragma once
// What the project document tells its views: one typed change per event.
// Views are told synchronously on the user-interface thread and may read the
// document while they handle a change.

#include "data/ObjectValues.h"

/// The kinds of change.
enum class NDocChange {
    objectChanged,    // object `index` of the working list changed
    rowsRebuilt,      // the working list changed as a whole (open, close, sort, delete, restore)
    appended,         // objects were added at the end (their `changed` flag is set)
    collapse,         // close the detail rows: a live reading is about to replace the first object
    summaryChanged,   // summary membership, statistics or choices changed
    modifiedChanged,  // the modified flag flipped (read it from the document)
    curvesChanged,    // the curve library changed; strengths and curve names were refreshed
    objectsChanged,   // several working objects changed in one operation (test points laid out,
                      // imported or cleared): `values` holds every value that changed on any of them
};

struct SDocChange {
    NDocChange kind;
    int index = -1;  // the object of objectChanged; -1 otherwise
    // objectChanged: every value of the object that changed, the edited one
    // and those recomputed from it (empty when the edit changed nothing);
    // objectsChanged: the same over all the objects changed.
    SObjectValues values{};

    friend bool operator==(const SDocChange&, const SDocChange&) = default;
};

/// A window that shows the document.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    virtual void OnDocumentChanged(const SDocChange& change) = 0;
};
