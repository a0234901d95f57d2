/*
 * Passes the document's change notices on as Qt signals: the object registers as a view for its
 * whole lifetime and emits one specific signal per change kind, followed by changed.
 */
#include "gui/kit/DocumentSignals.h"

#include "data/SonarkDoc.h"

CDocumentSignals::CDocumentSignals(CSonarkDoc& doc, QObject* parent) : QObject(parent), doc_(doc)
{
    // Registration here and unregistration in the destructor keep the document from calling this
    // object after it is destroyed.
    doc_.RegisterView(this);
}

CDocumentSignals::~CDocumentSignals()
{
    doc_.UnregisterView(this);
}

void CDocumentSignals::OnDocumentChanged(const SDocChange& change)
{
    switch (change.kind) {
    case NDocChange::objectChanged: Q_EMIT objectChanged(change.index); break;
    case NDocChange::rowsRebuilt: Q_EMIT rowsRebuilt(); break;
    case NDocChange::appended: Q_EMIT appended(); break;
    case NDocChange::collapse: Q_EMIT collapse(); break;
    case NDocChange::summaryChanged: Q_EMIT summaryChanged(); break;
    case NDocChange::modifiedChanged: Q_EMIT modifiedChanged(); break;
    case NDocChange::curvesChanged: Q_EMIT curvesChanged(); break;
    case NDocChange::objectsChanged: Q_EMIT objectsChanged(change.values); break;
    }
    // changed follows every notice, including any kind the switch does not list.
    Q_EMIT changed();
}
