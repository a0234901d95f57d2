#pragma once
// The document's notifications as Qt signals: one object registers with
// the document as its view and turns each typed change into a signal that
// widgets connect to. User-interface thread, like the document.

#include <QObject>

#include "data/DocumentView.h"

class CSonarkDoc;

class CDocumentSignals : public QObject, public IDocumentView {
    Q_OBJECT
public:
    /// Registers with `doc`, which must outlive this object.
    explicit CDocumentSignals(CSonarkDoc& doc, QObject* parent = nullptr);
    ~CDocumentSignals() override;

    void OnDocumentChanged(const SDocChange& change) override;

Q_SIGNALS:
    void objectChanged(int index);
    void rowsRebuilt();
    void appended();
    void collapse();
    void summaryChanged();
    void modifiedChanged();
    void curvesChanged();
    /// Several objects changed at once; `values` names what changed on any of them.
    void objectsChanged(SObjectValues values);
    /// Every change, for those that only redraw.
    void changed();

private:
    CSonarkDoc& doc_;
};
