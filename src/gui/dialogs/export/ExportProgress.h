#pragma once
// CExportProgress: the small window of a running export: a text and a bar
// from 0 to 1000. The export runs on the user-interface thread, so each
// change is painted at once; at the end the full bar stays for 300 ms
// before the window goes (a timer, the caller does not wait).

#include <QDialog>

class QLabel;
class QProgressBar;

class CExportProgress : public QDialog {
    Q_OBJECT
public:
    explicit CExportProgress(QWidget* parent);

    void SetText(const QString& text);
    void SetPosition(int permille);
    QString Text() const;
    int Position() const;
    /// The bar full, then the window closes itself after 300 ms (and is deleted).
    void Finish();

private:
    QLabel* text_;
    QProgressBar* bar_;
};
